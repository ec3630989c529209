#include "board/RackAnchors.hpp"

#include <algorithm>

namespace kq::lib::rack {

RackDimensions RackAnchors::CalculateRackDimensions(const qb::bubbleshooter::BubbleShooterConfiguration& configuration,
                                                    int columns, int rows) {
    const float w = configuration.HexCellSize().x;
    const float h = configuration.HexCellSize().y;
    const int rowsOnScreen = configuration.RowsOnScreen();
    RackDimensions result;
    result.RackWidth = w * static_cast<float>(columns);
    result.RackHeight = h * 0.75f * static_cast<float>(std::max(rows, rowsOnScreen) - 1);
    result.RackPosition.x = w * 0.5f - result.RackWidth * 0.5f;
    result.RackPosition.y = result.RackHeight +
                            (configuration.GameplayFieldSize().y + h * -0.75f * static_cast<float>(rowsOnScreen)) -
                            h * 0.5f;
    result.RackPosition.z = 0.0f;
    return result;
}

RackDimensions RackAnchors::PlaceRack(const qb::bubbleshooter::BubbleShooterConfiguration& configuration, int columns,
                                      int rows) {
    const RackDimensions dimensions = CalculateRackDimensions(configuration, columns, rows);
    RackPosition = dimensions.RackPosition;
    return dimensions;
}

}  // namespace kq::lib::rack

/*
 * Works out where a hexagonal board stands in the world and where its collision borders lie, from
 * cell size, field height and row counts. Placement and the fault check share one calculation, but
 * only PlaceRack writes the static RackPosition. Borders takes the position as an argument and
 * returns offsets from cell (0, 0), so it does not depend on that static value.
 */
#include "board/RackAnchors.hpp"

#include <algorithm>

#include "foundation/text/Format.hpp"

namespace kq::lib::rack {

RackDimensions RackAnchors::CalculateRackDimensions(const qb::bubbleshooter::BubbleShooterConfiguration& configuration,
                                                    int columns, int rows) {
    const float w = configuration.HexCellSize().x;
    const float h = configuration.HexCellSize().y;
    const int rowsOnScreen = configuration.RowsOnScreen();
    RackDimensions result;
    result.RackWidth = w * static_cast<float>(columns);
    // Rows of hexagons overlap, so their centres are 0.75 cell heights apart, and n rows span n -
    // 1 steps. A board shorter than the screen is measured as if it filled it, which keeps its
    // first row at the top.
    result.RackHeight = h * 0.75f * static_cast<float>(std::max(rows, rowsOnScreen) - 1);
    // Half a cell is added because the position is a cell's centre, not the board's edge: 11
    // columns of width 1 give 0.5 - 5.5 = -5, and the last centre lies at 5.
    result.RackPosition.x = w * 0.5f - result.RackWidth * 0.5f;
    // With cell height 1, field height 12, 10 rows on screen and 20 board rows: 14.25 + (12 - 7.5)
    // - 0.5 = 18.25. The lowest row is 14.25 further down, at 4, whatever the number of extra
    // rows.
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

std::array<RackBorder, 3> RackAnchors::Borders(const qb::bubbleshooter::BubbleShooterConfiguration& configuration,
                                               int columns, engine::Vector3 rackPosition) {
    const float w = configuration.HexCellSize().x;
    const float h = configuration.HexCellSize().y;
    const float rackWidth = w * static_cast<float>(columns);
    const float wallHeight = rackPosition.y;
    // For 11 columns of width 1 the left wall's inner face is at -0.625 + 0.125 = -0.5 and the
    // right wall's at 10.625 - 0.125 = 10.5, exactly the outer cell edges.
    return {{
        {"ColliderTop", {rackWidth + 0.5f, 0.25f}, {rackWidth / 2 - w / 2, h / 2}},
        {"ColliderLeft", {0.25f, wallHeight}, {-0.125f - w / 2, h / 2 - wallHeight / 2}},
        {"ColliderRight", {0.25f, wallHeight}, {rackWidth + 0.125f - w / 2, h / 2 - wallHeight / 2}},
    }};
}

std::optional<std::string> RackAnchors::PlacementFault(const qb::bubbleshooter::BubbleShooterConfiguration& configuration,
                                                       int columns, int rows) {
    const RackDimensions dimensions = CalculateRackDimensions(configuration, columns, rows);
    // Exactly 0 is a fault too. With cell height 1, 10 rows on screen and no more board rows than
    // that, a field height of 1 gives 6.75 - 6.5 - 0.5 = -0.25 and is refused.
    if (dimensions.RackPosition.y > 0.0f) return std::nullopt;
    return Format(
        "The board's cell (0, 0) would stand at y = {0} (not above 0): gameplay field height {1}, cell height {2}, "
        "rows on screen {3}, board rows {4}; its side walls would have no height.",
        dimensions.RackPosition.y, configuration.GameplayFieldSize().y, configuration.HexCellSize().y,
        configuration.RowsOnScreen(), rows);
}

}  // namespace kq::lib::rack

#pragma once
// The two process-wide anchor values of the board's views, kept here so that the grid (which cannot
// reach the view layer) and headless runs can read and set them: RackPosition is the world position of
// the centre of cell (0, 0), the origin of every cell-to-world conversion; LastRackImpact is where the
// last shot met the board. Both are the zero vector until first set and survive from level to level.
#include "board/config/BubbleShooterConfiguration.hpp"
#include "platform/engine/Math.hpp"

namespace kq::lib::rack {

struct RackDimensions {
    float RackWidth = 0.0f;
    float RackHeight = 0.0f;
    engine::Vector3 RackPosition{};
};

class RackAnchors {
public:
    static inline engine::Vector3 RackPosition{};
    static inline engine::Vector3 LastRackImpact{};

    // The board's size and the position of cell (0, 0) for a grid of columns x rows: the columns are
    // centred on x = 0 and the lowest row sits rowsOnScreen rows below the top of the playing field.
    static RackDimensions CalculateRackDimensions(const qb::bubbleshooter::BubbleShooterConfiguration& configuration,
                                                  int columns, int rows);

    // CalculateRackDimensions, then RackPosition takes the result; what building the board's views does,
    // for runs without views.
    static RackDimensions PlaceRack(const qb::bubbleshooter::BubbleShooterConfiguration& configuration, int columns,
                                    int rows);
};

}  // namespace kq::lib::rack

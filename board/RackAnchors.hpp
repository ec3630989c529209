#pragma once
// The two process-wide anchor values of the board's views, kept here so that the grid (which cannot
// reach the view layer) and headless runs can read and set them: RackPosition is the world position of
// the centre of cell (0, 0), the origin of every cell-to-world conversion; LastRackImpact is where the
// last shot met the board. Both are the zero vector until first set and survive from level to level.
#include <array>
#include <optional>
#include <string>

#include "board/config/BubbleShooterConfiguration.hpp"
#include "platform/engine/Math.hpp"

namespace kq::lib::rack {

struct RackDimensions {
    float RackWidth = 0.0f;
    float RackHeight = 0.0f;
    engine::Vector3 RackPosition{};
};

// One of the board's three collision borders: its box size and its centre relative to the centre of
// cell (0, 0).
struct RackBorder {
    const char* Name;
    engine::Vector2 Size;
    engine::Vector2 LocalPosition;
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

    // The ceiling ("ColliderTop", half a cell above row 0, the board's width plus 0.25 on each side)
    // and the side walls ("ColliderLeft", "ColliderRight", 0.25 wide, touching the outer edges of the
    // first and last column and reaching from half a cell above row 0 down to world height h/2).
    // The walls' height is rackPosition.y as it stands, so it is negative for a board below y = 0.
    static std::array<RackBorder, 3> Borders(const qb::bubbleshooter::BubbleShooterConfiguration& configuration,
                                             int columns, engine::Vector3 rackPosition);

    // Why a board of columns x rows cannot be placed: with cell (0, 0) at or below world height 0 the
    // side walls have no height and shots leave the board. None when it can.
    static std::optional<std::string> PlacementFault(const qb::bubbleshooter::BubbleShooterConfiguration& configuration,
                                                     int columns, int rows);

    // The grid's row count for a level of levelRows rows: room for the rows the board may grow by and
    // one more.
    static int GridRowsFor(const qb::bubbleshooter::BubbleShooterConfiguration& configuration, int levelRows) {
        return levelRows + configuration.MaxAdditionalRows() + 1;
    }
};

}  // namespace kq::lib::rack

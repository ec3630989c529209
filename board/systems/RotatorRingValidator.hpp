#pragma once
// The check the level load makes on a freshly built board: every rotator's ring must lie on the
// board (an entity turned off the board would be lost) and must hold at least one cell without a
// rotator (the turn starts from such a cell). Rotators never move and no rule creates one, so a
// board that passes cannot break these later.
#include <optional>
#include <string>

#include "board/grid/IGridManager.hpp"

namespace kq::lib::rack {

class RotatorRingValidator {
public:
    // Nothing when every rotator's ring is sound; otherwise the error for the first rotator (grid
    // order) that fails, naming its cell as (column, row).
    static std::optional<std::string> Validate(const IGridManager& grid);
};

}  // namespace kq::lib::rack

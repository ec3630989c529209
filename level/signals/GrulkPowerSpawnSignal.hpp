#pragma once
// Level bus: new character-power bubbles were placed on the board.
#include <vector>

#include "board/entities/HexCellEntity.hpp"

namespace kq::lib::bubbleshooter::signals {

struct GrulkPowerSpawnSignal {
    std::vector<lib::rack::HexCellEntityPtr> Entities{};
};

}  // namespace kq::lib::bubbleshooter::signals

#pragma once
// View signal: the entity's view re-reads the entity's colour.
#include "board/entities/HexCellEntity.hpp"

namespace kq::lib::bubbleshooter::signals {

struct EntityViewColorChangedSignal {
    lib::rack::HexCellEntityPtr Entity{};
};

}  // namespace kq::lib::bubbleshooter::signals

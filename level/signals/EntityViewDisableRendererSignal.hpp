#pragma once
// Level bus: the entity's view stays hidden until an effect reveals it.
#include "board/entities/HexCellEntity.hpp"

namespace kq::lib::bubbleshooter::signals {

struct EntityViewDisableRendererSignal {
    lib::rack::HexCellEntityPtr Entity;
};

}  // namespace kq::lib::bubbleshooter::signals

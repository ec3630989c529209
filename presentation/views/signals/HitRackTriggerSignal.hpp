#pragma once
// Level bus: the match and blast effects that spread from this entity start now (fired by the
// hit-rack animation step once per entity of its report; effect managers listen, no view).
#include "board/entities/HexCellEntity.hpp"

namespace kq::lib::bubbleshooter::signals {

struct HitRackTriggerSignal {
    lib::rack::HexCellEntityPtr Entity{};
};

}  // namespace kq::lib::bubbleshooter::signals

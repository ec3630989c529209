#pragma once
// Level bus: an entity's view has finished its removal (the end of its pop or drop); the view goes
// back to its pool.
#include "board/entities/HexCellEntity.hpp"

namespace kq::lib::bubbleshooter::signals {

struct DestroyViewSignal {
    rack::HexCellEntityPtr Entity{};
};

}  // namespace kq::lib::bubbleshooter::signals

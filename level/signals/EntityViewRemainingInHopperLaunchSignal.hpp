#pragma once
// View signal: the celebration launches this left-over launcher bubble's view.
#include "board/entities/HexCellEntity.hpp"

namespace kq::lib::bubbleshooter::signals {

struct EntityViewRemainingInHopperLaunchSignal {
    lib::rack::HexCellEntityPtr Entity{};
};

}  // namespace kq::lib::bubbleshooter::signals

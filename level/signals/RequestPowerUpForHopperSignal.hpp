#pragma once
// Project bus: the player asks for a power-up in the launcher.
#include "board/PowerUpType.hpp"

namespace kq::lib::bubbleshooter::signals {

struct RequestPowerUpForHopperSignal {
    lib::rack::PowerUpType powerUpType = lib::rack::PowerUpType::None;
};

}  // namespace kq::lib::bubbleshooter::signals

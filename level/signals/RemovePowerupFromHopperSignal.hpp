#pragma once
// Project bus: the player takes the loaded power-up back out of the launcher.
#include "board/PowerUpType.hpp"

namespace kq::lib::bubbleshooter::signals {

struct RemovePowerupFromHopperSignal {
    lib::rack::PowerUpType powerUpType = lib::rack::PowerUpType::None;
};

}  // namespace kq::lib::bubbleshooter::signals

#pragma once
// Project bus: the launcher's answer to a power-up request; NotEnoughPowerups tells that it
// failed for lack of owned power-ups.
#include "board/PowerUpType.hpp"

namespace kq::lib::bubbleshooter::signals {

struct PowerUpInsertedIntoHopperSignal {
    lib::rack::PowerUpType PowerUpType = lib::rack::PowerUpType::None;
    bool Success = false;
    bool NotEnoughPowerups = false;
};

}  // namespace kq::lib::bubbleshooter::signals

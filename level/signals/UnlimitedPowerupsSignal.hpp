#pragma once
// Project bus: one power-up type is unlimited for the current level (until the next scene load).
#include "board/PowerUpType.hpp"

namespace kq::lib::bubbleshooter::signals {

class UnlimitedPowerupsSignal {
public:
    explicit UnlimitedPowerupsSignal(lib::rack::PowerUpType powerUpType) : powerUpType_(powerUpType) {}
    lib::rack::PowerUpType PowerUpType() const { return powerUpType_; }

private:
    lib::rack::PowerUpType powerUpType_;
};

}  // namespace kq::lib::bubbleshooter::signals

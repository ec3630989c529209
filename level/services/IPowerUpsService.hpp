#pragma once
// What level play needs of the power-up inventory: how many uses are left, whether a power-up is
// unlimited, and using one up.
#include <cstdint>

#include "board/PowerUpType.hpp"

namespace kq::qb::bubbleshooter {

class IPowerUpsService {
public:
    virtual ~IPowerUpsService() = default;
    // Remaining uses of the power-up's inventory item.
    virtual std::int32_t GetPowerUpAmount(lib::rack::PowerUpType powerUpType) const = 0;
    // True while the power-up is in the unlimited set.
    virtual bool IsPowerupUnlimited(lib::rack::PowerUpType powerUpType) const = 0;
    // Nothing for an unlimited power-up; with no use left reports the failure; otherwise one use less.
    virtual void ConsumePowerUp(lib::rack::PowerUpType powerUpType) = 0;
};

}  // namespace kq::qb::bubbleshooter

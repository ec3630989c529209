/*
 * Keeps a count for each power-up type and, apart from it, a set of the types that are unlimited.
 * Consuming an unlimited type leaves its count alone, so the count is intact once the unlimited
 * state is switched off.
 */
#include "tests/level/InMemoryPowerUpsService.hpp"

#include <string>

#include "platform/engine/EnumNames.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

using lib::rack::PowerUpType;

void InMemoryPowerUpsService::SetPowerupUnlimited(PowerUpType powerUpType, bool unlimited) {
    if (unlimited) {
        unlimited_.insert(powerUpType);
    } else {
        unlimited_.erase(powerUpType);
    }
}

std::int32_t InMemoryPowerUpsService::GetPowerUpAmount(PowerUpType powerUpType) const {
    const auto it = amounts_.find(powerUpType);
    return it == amounts_.end() ? 0 : it->second;
}

bool InMemoryPowerUpsService::IsPowerupUnlimited(PowerUpType powerUpType) const {
    return unlimited_.contains(powerUpType);
}

void InMemoryPowerUpsService::ConsumePowerUp(PowerUpType powerUpType) {
    if (IsPowerupUnlimited(powerUpType)) return;
    // A type that never got an amount is entered here with 0 and so takes the error path.
    auto& amount = amounts_[powerUpType];
    if (amount <= 0) {
        engine::Log::Error("No " + std::string(engine::EnumNames<PowerUpType>::Name(powerUpType)) + " left to consume");
        return;
    }
    --amount;
}

}  // namespace kq::qb::bubbleshooter

/*
 * Guards the use of a power-up: a limited one with none left is logged and dropped, and the rest
 * go to the wrapped inventory.
 */
#include "apps/standins/LevelServiceStandIns.hpp"

#include <string>

#include "platform/engine/EnumNames.hpp"
#include "platform/engine/Log.hpp"

namespace kq::standins {

void PowerUpsInventory::ConsumePowerUp(lib::rack::PowerUpType powerUpType) {
    // Unlimited types pass even at an amount of 0.
    if (!inventory_.IsPowerupUnlimited(powerUpType) && inventory_.GetPowerUpAmount(powerUpType) <= 0) {
        engine::Log::Warning("No " + std::string(engine::EnumNames<lib::rack::PowerUpType>::Name(powerUpType)) +
                             " left to consume: the power-up inventory stands in empty");
        return;
    }
    inventory_.ConsumePowerUp(powerUpType);
}

}  // namespace kq::standins

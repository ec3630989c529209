/*
 * Finds a power-up's HUD record by linear scan and returns it by value, so callers hold no pointer
 * into powerUps.
 */
#include "level/config/PowerUpHudConfiguration.hpp"

#include <algorithm>

namespace kq::qb::bubbleshooter {

PowerUpHudInfo PowerUpHudConfiguration::GetHudInfoByPowerType(lib::rack::PowerUpType type) const {
    const auto it = std::find_if(powerUps.begin(), powerUps.end(), [type](const auto& info) { return info.type == type; });
    return it != powerUps.end() ? *it : PowerUpHudInfo{};
}

}  // namespace kq::qb::bubbleshooter

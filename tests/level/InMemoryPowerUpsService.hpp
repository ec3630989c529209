#pragma once
// Power-up counts held in memory and set by the level tests' fixtures (the game counts the
// player's power-ups through the backend's power-up service).
#include <map>
#include <set>

#include "level/services/IPowerUpsService.hpp"

namespace kq::qb::bubbleshooter {

class InMemoryPowerUpsService final : public IPowerUpsService {
public:
    void SetPowerUpAmount(lib::rack::PowerUpType powerUpType, std::int32_t amount) { amounts_[powerUpType] = amount; }
    void SetPowerupUnlimited(lib::rack::PowerUpType powerUpType, bool unlimited);

    std::int32_t GetPowerUpAmount(lib::rack::PowerUpType powerUpType) const override;
    bool IsPowerupUnlimited(lib::rack::PowerUpType powerUpType) const override;
    // With no use left logs an error and changes nothing.
    void ConsumePowerUp(lib::rack::PowerUpType powerUpType) override;

private:
    std::map<lib::rack::PowerUpType, std::int32_t> amounts_;
    std::set<lib::rack::PowerUpType> unlimited_;
};

}  // namespace kq::qb::bubbleshooter

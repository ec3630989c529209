#pragma once
// The level HUD's picture and texts of each power-up.
#include <string>
#include <vector>

#include "board/PowerUpType.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::bubbleshooter {

struct PowerUpHudInfo {
    lib::rack::PowerUpType type = lib::rack::PowerUpType::None;
    std::string icon;  // sprite asset name
    std::string name;
    std::string description;
};

QB_JSON_RECORD(PowerUpHudInfo, type, icon, name, description)

class PowerUpHudConfiguration {
public:
    std::vector<PowerUpHudInfo> powerUps;

    // The first entry of the type; an empty record (type None, no icon, no texts) when none.
    PowerUpHudInfo GetHudInfoByPowerType(lib::rack::PowerUpType type) const;
};

QB_JSON_RECORD(PowerUpHudConfiguration, powerUps)

}  // namespace kq::qb::bubbleshooter

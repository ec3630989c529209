#pragma once
// Per game mode: description key, icon, background choice and the board's camera framing.
#include <optional>
#include <string>
#include <vector>

#include "foundation/GameModeType.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::bubbleshooter {

class RackViewConfig {
public:
    float topRowHideAmount = 0.0f;           // rows
    float endOfRackAdditionalSpace = 0.0f;   // world units
    float rackScrollSpeedOverride = -1.0f;   // -1: the general scroll speed applies
    std::string rackEndGfx;                  // board-end graphic (template asset name)

    float TopRowHideAmount() const { return topRowHideAmount; }
    float EndOfRackAdditionalSpace() const { return endOfRackAdditionalSpace; }
    float RackScrollSpeedOverride() const { return rackScrollSpeedOverride; }
    const std::string& RackEndGfx() const { return rackEndGfx; }
};
QB_JSON_RECORD(RackViewConfig, topRowHideAmount, endOfRackAdditionalSpace, rackScrollSpeedOverride, rackEndGfx)

class GameModeConfiguration {
public:
    qb::GameModeType gameModeType = qb::GameModeType::None;
    std::string descriptionLocaKey;
    std::string icon;                      // sprite asset name
    int backgroundConfigIndex = -1;        // -1: a background at random
    bubbleshooter::RackViewConfig rackViewConfig;

    qb::GameModeType GameModeType() const { return gameModeType; }
    const std::string& DescriptionLocaKey() const { return descriptionLocaKey; }
    const std::string& Icon() const { return icon; }
    int BackgroundConfigIndex() const { return backgroundConfigIndex; }
    const bubbleshooter::RackViewConfig& RackViewConfig() const { return rackViewConfig; }
};
QB_JSON_RECORD(GameModeConfiguration, gameModeType, descriptionLocaKey, icon, backgroundConfigIndex, rackViewConfig)

class GameModesConfiguration {
public:
    std::vector<GameModeConfiguration> gameModeConfigurations;

    // The first entry of that mode, or nothing.
    std::optional<GameModeConfiguration> GetConfiguration(qb::GameModeType type) const {
        for (const auto& entry : gameModeConfigurations)
            if (entry.gameModeType == type) return entry;
        return std::nullopt;
    }
};
QB_JSON_RECORD(GameModesConfiguration, gameModeConfigurations)

}  // namespace kq::qb::bubbleshooter

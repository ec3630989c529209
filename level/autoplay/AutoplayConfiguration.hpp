#pragma once
// The simulated player's tuning: per skill level how finely it sweeps its aim, how many rows above
// the screen it sees and which band of scores below the best it picks from; per game mode how it
// scores what a shot does to the board.
#include <cstdint>
#include <vector>

#include "foundation/GameModeType.hpp"
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "level/autoplay/AutoplayEntityScoreConfiguration.hpp"
#include "level/autoplay/AutoplaySkillLevel.hpp"
#include "platform/engine/Math.hpp"

namespace kq::qb::bubbleshooter::autoplay {

class AutoplaySettings {
public:
    autoplay::AutoplaySkillLevel autoplaySkillLevel = autoplay::AutoplaySkillLevel::Casual;
    float shotAngleStep = 0.0f;
    std::int32_t additionalVisibleRows = 0;
    engine::Vector2 shotSelectionScorePercentRange;

    autoplay::AutoplaySkillLevel AutoplaySkillLevel() const { return autoplaySkillLevel; }
    float ShotAngleStep() const { return shotAngleStep; }
    std::int32_t AdditionalVisibleRows() const { return additionalVisibleRows; }
    engine::Vector2 ShotSelectionScorePercentRange() const { return shotSelectionScorePercentRange; }
};
QB_JSON_RECORD(AutoplaySettings, autoplaySkillLevel, shotAngleStep, additionalVisibleRows,
               shotSelectionScorePercentRange)

class AutoplayGameModeSettings {
public:
    qb::GameModeType gameMode = qb::GameModeType::None;
    AutoplayEntityScoreConfiguration entityScoreConfig;

    qb::GameModeType GameMode() const { return gameMode; }
    const AutoplayEntityScoreConfiguration& EntityScoreConfig() const { return entityScoreConfig; }
};
QB_JSON_RECORD(AutoplayGameModeSettings, gameMode, entityScoreConfig)

class AutoplayConfiguration final : public lib::configuration::IAssetConfiguration {
public:
    autoplay::AutoplaySkillLevel defaultAutoplaySkillLevel = autoplay::AutoplaySkillLevel::Casual;
    std::vector<AutoplaySettings> settings;
    std::vector<AutoplayGameModeSettings> gameModeSettings;

    // The first settings of that skill level. Without one: the warning "No autoplay settings for
    // {0} skill level found." and the first settings; null when there are none at all.
    const AutoplaySettings* Get(autoplay::AutoplaySkillLevel skillLevel) const;
    // The first settings of that game mode, with the same fallback and the warning "No autoplay
    // settings for {0} game mode found.".
    const AutoplayGameModeSettings* Get(qb::GameModeType gameMode) const;

    // Resolves the tag names of every game mode's scores (after a read).
    void OnAfterDeserialize(const lib::registry::ClassRegistry& classes);

    autoplay::AutoplaySkillLevel DefaultAutoplaySkillLevel() const { return defaultAutoplaySkillLevel; }
};
QB_JSON_RECORD(AutoplayConfiguration, defaultAutoplaySkillLevel, settings, gameModeSettings)

// Registers the two configuration assets and their records under "KQ.QB.BubbleShooter.Autoplay.<Class>",
// each asset with a binding that resolves its tag names after reading.
void RegisterAutoplayConfigurations(lib::registry::ClassRegistry& classes);

}  // namespace kq::qb::bubbleshooter::autoplay

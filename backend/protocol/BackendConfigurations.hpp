#pragma once
// The small configuration records of the backend features. All but InitializationDataConfiguration
// come from the title data, under their registered full names (the title-data keys):
//   "KQ.QB.PlayFab.LivesConfiguration", "KQ.QB.PlayFab.MetagameConfiguration",
//   "KQ.QB.PlayFab.PowerUpsConfiguration", "KQ.QB.PlayFab.RewardChestsConfiguration",
//   "KQ.QB.PlayFab.TeamsPlayfabConfiguration".
// A member missing from the title data stays at its blank value.
#include <optional>
#include <string_view>
#include <vector>

#include "board/PowerUpType.hpp"
#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::playfab {

// The server's initialisation data of the player, passed on to the daily bonus; not title data.
class InitializationDataConfiguration : public lib::configuration::IConfiguration {
public:
    int secondsToDailyBonus = -1;
    int SecondsToDailyBonus() const { return secondsToDailyBonus; }
    bool operator==(const InitializationDataConfiguration& other) const {
        return secondsToDailyBonus == other.secondsToDailyBonus;
    }
};
QB_JSON_RECORD(InitializationDataConfiguration, secondsToDailyBonus)

class LivesConfiguration : public lib::configuration::IConfiguration {
public:
    static constexpr const char* FullName = "KQ.QB.PlayFab.LivesConfiguration";
    int stickersToUse = 0;  // life stickers that make one life
    int StickersToUse() const { return stickersToUse; }
};
QB_JSON_RECORD(LivesConfiguration, stickersToUse)

class MetagameConfiguration : public lib::configuration::IConfiguration {
public:
    static constexpr const char* FullName = "KQ.QB.PlayFab.MetagameConfiguration";
    int applicationReloadTime = 0;  // seconds in the background after which the metagame reloads
    int ApplicationReloadTime() const { return applicationReloadTime; }
};
QB_JSON_RECORD(MetagameConfiguration, applicationReloadTime)

struct PowerUpsStickersToUse {
    int ColorBomb = 0;
    int ColorRemover = 0;
    int ClearVisibleRack = 0;
    int MultiMatcher = 0;
};
QB_JSON_RECORD(PowerUpsStickersToUse, ColorBomb, ColorRemover, ClearVisibleRack, MultiMatcher)

class PowerUpsConfiguration : public lib::configuration::IConfiguration {
public:
    static constexpr const char* FullName = "KQ.QB.PlayFab.PowerUpsConfiguration";
    using StickersToUse = PowerUpsStickersToUse;
    StickersToUse stickersToUse;

    // Stickers that make one power-up of the type; 0 with a warning for a type without a number.
    int GetStickersToConvert(lib::rack::PowerUpType type) const;
};
QB_JSON_RECORD(PowerUpsConfiguration, stickersToUse)

struct LevelChestConfiguration {
    int level = 0;
};
QB_JSON_RECORD(LevelChestConfiguration, level)

class RewardChestsConfiguration : public lib::configuration::IConfiguration {
public:
    static constexpr const char* FullName = "KQ.QB.PlayFab.RewardChestsConfiguration";
    int starsToOpenStarChest = 0;
    std::vector<LevelChestConfiguration> levelChests;

    int StarsToOpenStarChest() const { return starsToOpenStarChest; }
    const std::vector<LevelChestConfiguration>& LevelChests() const { return levelChests; }
    // The level of every chest, ascending, duplicates kept; rebuilt after every reading, and empty
    // (never missing) on a blank instance.
    const std::vector<int>& LevelsWithChests() const { return levelsWithChests_; }
    void RebuildLevelsWithChests();

    // Reads the record's JSON and builds the derived list; text that cannot be read gives none.
    static std::optional<RewardChestsConfiguration> FromJson(std::string_view text);

private:
    std::vector<int> levelsWithChests_;
};
QB_JSON_RECORD(RewardChestsConfiguration, starsToOpenStarChest, levelChests)

// The life requests of teams: how many a player may post, how long one stays open (seconds) and
// how many lives a donation rewards.
struct LifeRequestConfiguration {
    int limit = 0;
    int timeout = 0;
    int rewardAmount = 0;
    bool operator==(const LifeRequestConfiguration&) const = default;
};
QB_JSON_RECORD(LifeRequestConfiguration, limit, timeout, rewardAmount)

class TeamsPlayfabConfiguration : public lib::configuration::IConfiguration {
public:
    static constexpr const char* FullName = "KQ.QB.PlayFab.TeamsPlayfabConfiguration";
    int playerLimit = 0;
    playfab::LifeRequestConfiguration lifeRequestConfiguration;
    int PlayerLimit() const { return playerLimit; }
    const playfab::LifeRequestConfiguration& LifeRequestConfiguration() const { return lifeRequestConfiguration; }
};
QB_JSON_RECORD(TeamsPlayfabConfiguration, playerLimit, lifeRequestConfiguration)

// Registers the five title-data records under their full names.
void RegisterBackendConfigurations(lib::registry::ClassRegistry& registry);

}  // namespace kq::qb::playfab

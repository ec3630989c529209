/*
 * Supplies the logic behind the backend configuration records and registers them by full name so
 * they can be created from the class registry. Most of it is plain data; the reward chests also
 * carry a sorted level list derived from their chests. That list must be rebuilt after each read,
 * which both FromJson and the registration's hook take care of.
 */
#include "backend/protocol/BackendConfigurations.hpp"

#include <algorithm>

#include "foundation/configuration/ConfigurationRegistration.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::playfab {

int PowerUpsConfiguration::GetStickersToConvert(lib::rack::PowerUpType type) const {
    using lib::rack::PowerUpType;
    switch (type) {
        case PowerUpType::ColorBomb: return stickersToUse.ColorBomb;
        case PowerUpType::ColorRemover: return stickersToUse.ColorRemover;
        case PowerUpType::ClearVisibleRack: return stickersToUse.ClearVisibleRack;
        case PowerUpType::MultiMatcher: return stickersToUse.MultiMatcher;
        default: break;
    }
    // Reached for None and for values outside the enumeration. A value without a name is logged as
    // its number, so the warning still tells which one it was.
    const auto name = engine::EnumNames<PowerUpType>::Name(type);
    engine::Log::Warning("There is no stickers to use configuration for " +
                         (name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name)));
    return 0;
}

// Derives the ascending list of chest levels; chests at 30, 10 and 10 give 10, 10, 30, as
// duplicates are kept. Clearing first makes it repeatable. It must run again after any change to
// levelChests, or the list goes stale.
void RewardChestsConfiguration::RebuildLevelsWithChests() {
    levelsWithChests_.clear();
    levelsWithChests_.reserve(levelChests.size());
    for (const auto& chest : levelChests) levelsWithChests_.push_back(chest.level);
    std::sort(levelsWithChests_.begin(), levelsWithChests_.end());
}

std::optional<RewardChestsConfiguration> RewardChestsConfiguration::FromJson(std::string_view text) {
    auto read = lib::serialization::JsonRecord::FromJson<RewardChestsConfiguration>(text);
    if (read) read->RebuildLevelsWithChests();
    return read;
}

void RegisterBackendConfigurations(lib::registry::ClassRegistry& registry) {
    using lib::configuration::RecordConfigurationBinding;
    using lib::configuration::RegisterConfiguration;
    RegisterConfiguration<LivesConfiguration>(registry, LivesConfiguration::FullName);
    RegisterConfiguration<MetagameConfiguration>(registry, MetagameConfiguration::FullName);
    RegisterConfiguration<PowerUpsConfiguration>(registry, PowerUpsConfiguration::FullName);
    RegisterConfiguration<RewardChestsConfiguration>(
        registry, RewardChestsConfiguration::FullName,
        RecordConfigurationBinding<RewardChestsConfiguration>(
            [](RewardChestsConfiguration& config, const lib::registry::ClassRegistry&) {
                // Does for configurations bound through the registry what FromJson does for direct
                // reads; without it their level list would not match their chests.
                config.RebuildLevelsWithChests();
            }));
    RegisterConfiguration<TeamsPlayfabConfiguration>(registry, TeamsPlayfabConfiguration::FullName);
}

}  // namespace kq::qb::playfab

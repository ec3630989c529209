/*
 * Looks up autoplay tuning by skill level or game mode and registers the configuration classes for
 * loading. Both lookups share one search, which prefers the first match and falls back to the
 * first entry. After a read, the registered binding calls OnAfterDeserialize, which passes the
 * class registry down to each mode's scores so that their tag names become usable types.
 */
#include "level/autoplay/AutoplayConfiguration.hpp"

#include "foundation/configuration/ConfigurationRegistration.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter::autoplay {

namespace {

// The first entry that matches, else (with the warning) the first entry, else null.
template <class Entry, class Key, class KeyOf>
const Entry* FirstOrFallback(const std::vector<Entry>& entries, Key key, KeyOf keyOf, const char* warning) {
    // The result points into the caller's vector, so it is valid only until that vector is changed
    // or destroyed.
    for (const Entry& entry : entries) {
        if (keyOf(entry) == key) return &entry;
    }
    // Logged before the empty check, so an empty list also warns and then yields null.
    engine::Log::Warning(lib::Format(warning, key));
    return entries.empty() ? nullptr : &entries.front();
}

}  // namespace

const AutoplaySettings* AutoplayConfiguration::Get(autoplay::AutoplaySkillLevel skillLevel) const {
    // After a fallback the returned entry carries a different skill level from the one asked for,
    // so callers should not assume the two agree.
    return FirstOrFallback(
        settings, skillLevel, [](const AutoplaySettings& s) { return s.autoplaySkillLevel; },
        "No autoplay settings for {0} skill level found.");
}

const AutoplayGameModeSettings* AutoplayConfiguration::Get(qb::GameModeType gameMode) const {
    return FirstOrFallback(
        gameModeSettings, gameMode, [](const AutoplayGameModeSettings& s) { return s.gameMode; },
        "No autoplay settings for {0} game mode found.");
}

void AutoplayConfiguration::OnAfterDeserialize(const lib::registry::ClassRegistry& classes) {
    for (AutoplayGameModeSettings& mode : gameModeSettings) mode.entityScoreConfig.OnAfterDeserialize(classes);
}

void RegisterAutoplayConfigurations(lib::registry::ClassRegistry& classes) {
    using lib::configuration::RecordConfigurationBinding;
    using lib::configuration::RegisterConfiguration;
    // A generic lambda, so one hook serves both asset types; each needs an OnAfterDeserialize that
    // accepts the registry.
    const auto afterRead = [](auto& config, const lib::registry::ClassRegistry& registry) {
        config.OnAfterDeserialize(registry);
    };
    RegisterConfiguration<AutoplayConfiguration>(classes, "KQ.QB.BubbleShooter.Autoplay.AutoplayConfiguration",
                                                 RecordConfigurationBinding<AutoplayConfiguration>(afterRead));
    RegisterConfiguration<AutoplayEntityScoreConfiguration>(
        classes, "KQ.QB.BubbleShooter.Autoplay.AutoplayEntityScoreConfiguration",
        RecordConfigurationBinding<AutoplayEntityScoreConfiguration>(afterRead));
    // These three are registered by name alone, without a binding or an after-read hook. The names
    // are lookup keys and must stay in step with the data that uses them.
    classes.RegisterName<AutoplaySettings>("KQ.QB.BubbleShooter.Autoplay.AutoplaySettings");
    classes.RegisterName<AutoplayGameModeSettings>("KQ.QB.BubbleShooter.Autoplay.AutoplayGameModeSettings");
    classes.RegisterName<EntityTagScore>("KQ.QB.BubbleShooter.Autoplay.EntityTagScore");
}

}  // namespace kq::qb::bubbleshooter::autoplay

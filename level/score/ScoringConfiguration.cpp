/*
 * Turns the name-keyed arrays of the scoring record into enumeration-keyed maps, and registers the
 * record so that this happens as part of reading it. The map accessors see only the converted
 * data, so a change to an array has no effect on them until OnAfterDeserialize runs again.
 */
#include "level/score/ScoringConfiguration.hpp"

#include "foundation/configuration/ConfigurationRegistration.hpp"
#include "platform/engine/EnumNames.hpp"

namespace kq::qb::bubbleshooter::score {

namespace {
// Each entry whose name parses; a name seen again keeps its first value.
template <class E, class Map, class Entries, class NameOf, class ValueOf>
void Fill(Map& map, const Entries& entries, NameOf name, ValueOf value) {
    // Needed on a repeated read: emplace never replaces an existing key, so old values would
    // otherwise win over new ones.
    map.clear();
    for (const auto& entry : entries) {
        // With Good listed at 300 and again at 500, the map holds 300.
        if (const auto key = engine::EnumNames<E>::Parse(name(entry))) map.emplace(*key, value(entry));
    }
}
}  // namespace

void ScoringConfiguration::OnAfterDeserialize() {
    Fill<qb::GameModeType>(gameModeMultipliersMap_, gameModeMultipliers,
                           [](const GameModeMultiplier& e) { return e.GameMode(); },
                           [](const GameModeMultiplier& e) { return e.Multiplier(); });
    Fill<qb::level::LevelDifficultyTag>(difficultyMultipliersMap_, difficultyMultipliers,
                                        [](const DifficultyTagMultiplier& e) { return e.Difficulty(); },
                                        [](const DifficultyTagMultiplier& e) { return e.Multiplier(); });
    Fill<lib::rack::PowerUpType>(powerUpUsageScoresMap_, powerUpUsageScores,
                                 [](const PowerUpUsageScore& e) { return e.PowerUp(); },
                                 [](const PowerUpUsageScore& e) { return e.Score(); });
    Fill<lib::bubbleshooter::ShotResult>(shotResultThresholdsMap_, shotResultThresholds,
                                         [](const ShotResultThreshold& e) { return e.ShotResult(); },
                                         [](const ShotResultThreshold& e) { return e.Score(); });
}

void ScoringConfiguration::Register(lib::registry::ClassRegistry& registry) {
    // Without this hook a read would fill the arrays but leave the maps empty, and score lookups
    // would fall back to their defaults.
    auto binding = lib::configuration::RecordConfigurationBinding<ScoringConfiguration>(
        [](ScoringConfiguration& config, const lib::registry::ClassRegistry&) { config.OnAfterDeserialize(); });
    registry.Register<ScoringConfiguration, lib::configuration::IConfiguration>(
        "KQ.QB.BubbleShooter.Score.ScoringConfiguration", std::move(binding));
}

}  // namespace kq::qb::bubbleshooter::score

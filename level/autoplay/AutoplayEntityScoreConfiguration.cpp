/*
 * Converts tag scores between stored class names and runtime types, then scores entities by their
 * tag. GetScore reads only the dictionary built by OnAfterDeserialize, so edits to the list have
 * no effect until that runs again.
 */
#include "level/autoplay/AutoplayEntityScoreConfiguration.hpp"

#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter::autoplay {

void AutoplayEntityScoreConfiguration::OnBeforeSerialize(const lib::registry::ClassRegistry& classes) {
    for (EntityTagScore& entry : specialTagScores) {
        if (!entry.Tag) continue;
        // A tag whose class has no registered name keeps its previous serialized text.
        if (const std::string* name = classes.NameOf(*entry.Tag)) entry.tagSerialized = *name;
    }
}

void AutoplayEntityScoreConfiguration::OnAfterDeserialize(const lib::registry::ClassRegistry& classes) {
    // Cleared first so that a repeated read leaves no scores from the old list.
    specialTagScoresDict.clear();
    for (EntityTagScore& entry : specialTagScores) {
        if (!entry.tagSerialized.empty()) {
            entry.Tag = classes.Resolve(entry.tagSerialized);
            if (!entry.Tag) engine::Log::Warning("Autoplay scores: unknown tag class " + entry.tagSerialized);
        }
        // An unresolved name is left out after the warning, so entities with that tag get the
        // default score.
        if (entry.Tag) specialTagScoresDict.emplace(*entry.Tag, entry.score);
    }
}

std::int32_t AutoplayEntityScoreConfiguration::GetScore(const lib::rack::HexCellEntity& entity) const {
    const auto tag = entity.GetTagComponent();
    if (!tag) return defaultScore;
    const auto found = specialTagScoresDict.find(lib::registry::TypeIdOfObject(*tag));
    return found == specialTagScoresDict.end() ? defaultScore : found->second;
}

}  // namespace kq::qb::bubbleshooter::autoplay

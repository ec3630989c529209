/*
 * Connects the player's level statistic to the level selection and records level results from the
 * signal bus. The current level is read from the statistics on every call instead of being stored,
 * so the model and the funnel-end check follow a changed statistic at once. Construction hooks the
 * service into the selection and the bus, and destruction undoes both.
 */
#include "level/progress/PlayerProgressService.hpp"

namespace kq::qb::level {

PlayerProgressService::PlayerProgressService(di::SignalBus& signalBus,
                                             const lib::backend::IPlayerStatisticsService& playerStatistics,
                                             LevelSelectionService& levelSelection,
                                             std::optional<lib::registry::TypeId> challengeModifierType)
    : signalBus_(signalBus),
      playerStatistics_(playerStatistics),
      levelSelection_(levelSelection),
      challengeModifierType_(challengeModifierType) {
    levelSelection_.ProgressProvider(this);
    signalBus_.Subscribe<Results>(this, &PlayerProgressService::OnLevelResults);
}

// The provider is cleared only if it is still this service, so one that has since taken its place
// stays.
PlayerProgressService::~PlayerProgressService() {
    // The level selection was made before this service and ends after it.
    if (levelSelection_.ProgressProvider() == this) levelSelection_.ProgressProvider(nullptr);
    // A bus that has already ended is left alone.
    if (!signalBus_.IsEnded()) signalBus_.TryUnsubscribe<Results>(this, &PlayerProgressService::OnLevelResults);
}

int PlayerProgressService::CurrentLevel() const {
    return playerStatistics_.GetStatisticValue(lib::backend::PlayerStatistic::TitleLevelNumber);
}

std::shared_ptr<const LevelModel> PlayerProgressService::CurrentLevelModel() const {
    return levelSelection_.GetLevelModel(CurrentLevel());
}

// With a funnel of 40 levels, level 39 gives false and level 40 gives true.
bool PlayerProgressService::HasReachedFunnelEnd() const { return CurrentLevel() >= levelSelection_.GetFunnelSize(); }

IFunnelProgressProvider::Modifiers PlayerProgressService::GetLevelModifiers(const Modifiers& activeModifiers) const {
    Modifiers applying;
    if (!challengeModifierType_) return applying;
    for (const auto& modifier : activeModifiers) {
        // The null test must come before the dereference; empty entries are skipped.
        if (modifier && lib::registry::TypeIdOfObject(*modifier) == *challengeModifierType_) applying.push_back(modifier);
    }
    return applying;
}

}  // namespace kq::qb::level

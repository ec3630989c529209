#pragma once
// The main level sequence as a level provider: the current level is the player's TitleLevelNumber
// statistic, its model comes from the standard funnel (an index past the end wraps), and only the
// scheduled challenge's flow modifier applies to its levels. It also keeps the last level results
// for the metagame to show after a won level.
#include <optional>

#include "foundation/backend/IPlayerStatisticsService.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "level/selection/IFunnelProgressProvider.hpp"
#include "level/selection/LevelSelectionService.hpp"
#include "level/signals/LevelResultsSignal.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::level {

class PlayerProgressService final : public IFunnelProgressProvider {
public:
    using Results = lib::bubbleshooter::signals::LevelResultsSignal;

    // Becomes the level selection's progress provider and keeps every LevelResultsSignal of the
    // bus. challengeModifierType: the exact class of the scheduled challenge's modifier; none
    // while the game has no challenge, so that no modifier applies.
    PlayerProgressService(di::SignalBus& signalBus, const lib::backend::IPlayerStatisticsService& playerStatistics,
                          LevelSelectionService& levelSelection,
                          std::optional<lib::registry::TypeId> challengeModifierType = std::nullopt);
    ~PlayerProgressService() override;
    PlayerProgressService(const PlayerProgressService&) = delete;
    PlayerProgressService& operator=(const PlayerProgressService&) = delete;

    // TitleLevelNumber, 0 when the statistic is absent.
    int CurrentLevel() const override;
    std::shared_ptr<const LevelModel> CurrentLevelModel() const override;
    // True when CurrentLevel is not below the standard funnel's size (always for a missing funnel).
    bool HasReachedFunnelEnd() const override;
    // The modifiers whose exact class is the challenge's, in order; a derived class does not match.
    Modifiers GetLevelModifiers(const Modifiers& activeModifiers) const override;

    // The last level results seen, none before the first or after a reset.
    const std::optional<Results>& LevelResultsSignal() const { return levelResults_; }
    void LevelResultsSignal(std::optional<Results> results) { levelResults_ = std::move(results); }
    void ResetLevelResults() { levelResults_.reset(); }

private:
    void OnLevelResults(const Results& results) { levelResults_ = results; }

    di::SignalBus& signalBus_;
    const lib::backend::IPlayerStatisticsService& playerStatistics_;
    LevelSelectionService& levelSelection_;
    std::optional<lib::registry::TypeId> challengeModifierType_;
    std::optional<Results> levelResults_;
};

}  // namespace kq::qb::level

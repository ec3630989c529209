/*
 * Decides the timed mode's status by three tests in a fixed order: empty board, clock, launcher.
 * The first that applies settles the result, so at most one reason for losing is announced per
 * query.
 */
#include "level/gamemodes/TimeAttackGameplayStatusProvider.hpp"

#include "level/signals/GameModeTimeEndedSignal.hpp"

namespace kq::qb::bubbleshooter {

TimeAttackGameplayStatusProvider::TimeAttackGameplayStatusProvider(di::SignalBus& signalBus,
                                                                   lib::rack::IGridManager& gridManager,
                                                                   HopperManager& hopperManager,
                                                                   LevelTimeManager& levelTimeManager)
    : counter_(signalBus, gridManager), hopperManager_(hopperManager), levelTimeManager_(levelTimeManager) {}

GameplayStatus TimeAttackGameplayStatusProvider::GetCurrentStatus() {
    if (counter_.CountEntities() == 0) {
        return GameplayStatus::Win;
    }
    // Reached only with entities left on the board. Exactly 0 seconds already counts as time up,
    // and the signal fires again on each query made in that condition.
    if (levelTimeManager_.LevelTimeLeft() <= 0.0f) {
        counter_.SignalBus().Fire(lib::bubbleshooter::signals::GameModeTimeEndedSignal{});
        return GameplayStatus::Lose;
    }
    return counter_.LoseWhenOutOfBubbles(hopperManager_);
}

}  // namespace kq::qb::bubbleshooter

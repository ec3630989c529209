/*
 * Judges the board by counting its entities and, only while some remain, asking the counter about
 * the launcher.
 */
#include "level/gamemodes/PopAllGameplayStatusProvider.hpp"


namespace kq::qb::bubbleshooter {

PopAllGameplayStatusProvider::PopAllGameplayStatusProvider(di::SignalBus& signalBus,
                                                           lib::rack::IGridManager& gridManager,
                                                           HopperManager& hopperManager)
    : counter_(signalBus, gridManager), hopperManager_(hopperManager) {}

GameplayStatus PopAllGameplayStatusProvider::GetCurrentStatus() {
    // The count runs on every status query, and counting also announces the number through
    // EntitiesRemainingSignal.
    if (counter_.CountEntities() == 0) {
        return GameplayStatus::Win;
    }
    return counter_.LoseWhenOutOfBubbles(hopperManager_);
}

}  // namespace kq::qb::bubbleshooter

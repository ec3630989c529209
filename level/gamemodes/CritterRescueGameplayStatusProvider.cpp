/*
 * Judges a critter level by a fresh count at each evaluation. The count is published before the
 * result is chosen, so listeners also receive the final 0.
 */
#include "level/gamemodes/CritterRescueGameplayStatusProvider.hpp"

#include "level/signals/CritterRescueGameModeSignal.hpp"

namespace kq::qb::bubbleshooter {

CritterRescueGameplayStatusProvider::CritterRescueGameplayStatusProvider(di::SignalBus& signalBus,
                                                                         lib::rack::IGridManager& gridManager,
                                                                         HopperManager& hopperManager,
                                                                         IRackService& rackService)
    : counter_(signalBus, gridManager), hopperManager_(hopperManager), rackService_(rackService) {}

GameplayStatus CritterRescueGameplayStatusProvider::GetCurrentStatus() {
    const std::int32_t critters = counter_.CountCritters();
    // Zero doubles as "not latched yet". A first count of 8 latches 8, so a later count of 3 is
    // signalled as 3 of 8.
    if (totalCrittersToRescue_ == 0) {
        totalCrittersToRescue_ = critters;
    }
    counter_.SignalBus().Fire(lib::bubbleshooter::signals::CritterRescueGameModeSignal{critters, totalCrittersToRescue_});
    // Checked before the bubbles, so freeing the last critter with the last bubble wins.
    if (critters == 0) {
        counter_.DropAllEntities(rackService_);
        return GameplayStatus::Win;
    }
    return counter_.LoseWhenOutOfBubbles(hopperManager_);
}

}  // namespace kq::qb::bubbleshooter

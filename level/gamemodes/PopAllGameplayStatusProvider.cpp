#include "level/gamemodes/PopAllGameplayStatusProvider.hpp"

#include "level/signals/OutOfBubblesSignal.hpp"

namespace kq::qb::bubbleshooter {

PopAllGameplayStatusProvider::PopAllGameplayStatusProvider(di::SignalBus& signalBus,
                                                           lib::rack::IGridManager& gridManager,
                                                           HopperManager& hopperManager)
    : counter_(signalBus, gridManager), hopperManager_(hopperManager) {}

GameplayStatus PopAllGameplayStatusProvider::GetCurrentStatus() {
    if (counter_.CountEntities() == 0) {
        return GameplayStatus::Win;
    }
    if (!hopperManager_.GotBubbles()) {
        counter_.SignalBus().Fire(lib::bubbleshooter::signals::OutOfBubblesSignal{});
        return GameplayStatus::Lose;
    }
    return GameplayStatus::InProgress;
}

}  // namespace kq::qb::bubbleshooter

/*
 * Follows the escort character through position signals instead of searching the board for it.
 * Each signal overwrites the stored cell, and the status check reads only the latest one.
 */
#include "level/gamemodes/EscortGameplayStatusProvider.hpp"

#include "board/signals/EscortModeCharacterPositionChangedSignal.hpp"

namespace kq::qb::bubbleshooter {

EscortGameplayStatusProvider::EscortGameplayStatusProvider(di::SignalBus& signalBus,
                                                           lib::rack::IGridManager& gridManager,
                                                           HopperManager& hopperManager, IRackService& rackService)
    : counter_(signalBus, gridManager), hopperManager_(hopperManager), rackService_(rackService) {
    signalBus.Subscribe<qb::level::EscortModeCharacterPositionChangedSignal>(
        this, &EscortGameplayStatusProvider::OnCharacterPositionChanged);
}

EscortGameplayStatusProvider::~EscortGameplayStatusProvider() {
    // The bus can end before this object is destroyed; unsubscribing is skipped then.
    if (!counter_.SignalBus().IsEnded()) {
        counter_.SignalBus().TryUnsubscribe<qb::level::EscortModeCharacterPositionChangedSignal>(
            this, &EscortGameplayStatusProvider::OnCharacterPositionChanged);
    }
}

void EscortGameplayStatusProvider::OnCharacterPositionChanged(
    const qb::level::EscortModeCharacterPositionChangedSignal& signal) {
    characterCell_ = signal.Position;
}

GameplayStatus EscortGameplayStatusProvider::GetCurrentStatus() {
    // The has_value test must come first, since the cell is dereferenced after it. Only the row
    // counts: (4, 0) wins, while (4, 1) goes on to the bubble check.
    const bool atTop = characterCell_.has_value() && characterCell_->y == 0;
    if (atTop) {
        counter_.DropAllEntities(rackService_);
        return GameplayStatus::Win;
    }
    return counter_.LoseWhenOutOfBubbles(hopperManager_);
}

}  // namespace kq::qb::bubbleshooter

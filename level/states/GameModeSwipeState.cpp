/*
 * Fires a signal that carries the current game mode and a callback, then waits for that callback
 * to take Finished. The callback captures this, so it checks its token first; leaving or
 * destroying the state ends the lifetime behind it.
 */
#include "level/states/GameModeSwipeState.hpp"

#include "level/signals/GameModeSwipeSignal.hpp"
#include "level/states/LevelStateTransitions.hpp"

namespace kq::qb::bubbleshooter {

GameModeSwipeState::GameModeSwipeState(di::SignalBus& signalBus, IGameModeManager& gameModeManager)
    : signalBus_(signalBus), gameModeManager_(gameModeManager) {}

void GameModeSwipeState::Enter() {
    entry_ = std::make_unique<engine::Lifetime>();
    const engine::LifetimeToken token = entry_->Token();
    signalBus_.Fire(lib::bubbleshooter::signals::GameModeSwipeSignal{gameModeManager_.CurrentGameMode(), [this, token] {
        if (!token.Alive()) return;
        // Ended before the transition, so a repeated callback stops at the check above.
        entry_.reset();
        TakeTransition(finiteStateMachine_, Finished(), "GameModeSwipeState", "Finished");
    }});
}

void GameModeSwipeState::Leave() { entry_.reset(); }

}  // namespace kq::qb::bubbleshooter

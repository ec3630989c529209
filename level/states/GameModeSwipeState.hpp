#pragma once
// Shows the game-mode badge; moves on when the badge calls back.
#include <memory>

#include "foundation/fsm/SequenceableState.hpp"
#include "level/services/IGameModeManager.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace kq::qb::bubbleshooter {

class GameModeSwipeState : public lib::fsm::SequenceableState {
public:
    using Inject = di::Deps<di::SignalBus&, IGameModeManager&>;

    GameModeSwipeState(di::SignalBus& signalBus, IGameModeManager& gameModeManager);

    // Fires GameModeSwipeSignal with the mode and a completion that takes Finished once.
    void Enter() override;
    // A completion arriving later does nothing.
    void Leave() override;

private:
    di::SignalBus& signalBus_;
    IGameModeManager& gameModeManager_;
    std::unique_ptr<engine::Lifetime> entry_;
};

}  // namespace kq::qb::bubbleshooter

#pragma once
// What the four game modes share: their ordered States (the first is the mode's entry state), the
// status provider made from its class when the mode is made, and the rewrite of the level machine
// that routes the loading screen's end into the entry state and adds the states.
#include <memory>
#include <vector>

#include "foundation/fsm/IState.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "level/gamemodes/GameplayStatusProviderFactory.hpp"
#include "level/gamemodes/IGameMode.hpp"

namespace kq::qb::bubbleshooter {

class GameMode : public IGameMode {
public:
    const std::vector<std::shared_ptr<lib::fsm::IState>>& States() const { return states_; }

    IGameplayStatusProvider& GameplayStatusProvider() override { return *gameplayStatusProvider_; }
    // No board rules of their own unless a mode says otherwise.
    void ConfigureRackResolutionSystems() override {}

    // With no States the machine is returned unchanged. Otherwise the first LoadingScreenHidingState
    // of the machine (or a subclass) finishes into States[0] (PushPop) and every state of States is
    // added in order.
    lib::fsm::FiniteStateMachine& ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine,
                                                 di::Container& container) override;

protected:
    // Makes the provider of class `providerType`; a programming error (thrown) when it cannot be made.
    GameMode(GameplayStatusProviderFactory& providerFactory, lib::registry::TypeId providerType);

    void SetStates(std::vector<std::shared_ptr<lib::fsm::IState>> states) { states_ = std::move(states); }

private:
    std::vector<std::shared_ptr<lib::fsm::IState>> states_;
    std::unique_ptr<IGameplayStatusProvider> gameplayStatusProvider_;
};

}  // namespace kq::qb::bubbleshooter

/*
 * Joins a mode's states to an existing level machine. The constructor secures the status provider,
 * the derived mode then fills the state list, and ModifyGameFlow finally links and adds those
 * states.
 */
#include "level/gamemodes/GameMode.hpp"

#include "foundation/InvalidOperationException.hpp"
#include "foundation/fsm/ClassName.hpp"
#include "foundation/fsm/FiniteStateMachine.hpp"
#include "level/states/LoadingScreenHidingState.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

GameMode::GameMode(GameplayStatusProviderFactory& providerFactory, lib::registry::TypeId providerType)
    : gameplayStatusProvider_(providerFactory.Create(providerType)) {
    // Checked once here, because GameplayStatusProvider() dereferences the pointer without a test.
    if (!gameplayStatusProvider_) {
        throw lib::InvalidOperationException("GameMode: no status provider of class " +
                                             lib::fsm::QualifiedClassName(providerType));
    }
}

lib::fsm::FiniteStateMachine& GameMode::ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine,
                                                       di::Container& /*container*/) {
    if (states_.empty()) {
        return stateMachine;
    }
    LoadingScreenHidingState* hiding = nullptr;
    for (const auto& state : stateMachine.States()) {
        // A failed cast gives null, so hiding is still null after the loop when no state matches.
        hiding = dynamic_cast<LoadingScreenHidingState*>(state.get());
        if (hiding != nullptr) break;
    }
    if (hiding != nullptr) {
        hiding->SetFinished(lib::fsm::Transition(hiding, states_.front().get(), lib::fsm::Mode::PushPop));
    } else {
        // Logged without stopping: the states are still added below, and typeid(*this) names the
        // concrete mode in the message.
        engine::Log::Error(lib::fsm::ShortClassName(lib::fsm::QualifiedClassName(typeid(*this))) +
                           ": the machine has no LoadingScreenHidingState; the mode's entry state is not reached");
    }
    for (const auto& state : states_) {
        stateMachine.AddState(state);
    }
    return stateMachine;
}

}  // namespace kq::qb::bubbleshooter

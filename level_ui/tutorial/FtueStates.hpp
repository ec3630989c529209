#pragma once
// What every level tutorial part shares: the configuration's types, the first state of a class
// (subclasses included) in a machine, and the injection of states after an anchor.
#include <memory>
#include <vector>

#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/fsm/FiniteStateMachine.hpp"
#include "ui/popups/FTUEConfiguration.hpp"

namespace kq::qb::ftue {

using FTUEConfiguration = ::qb::ui::popups::FTUEConfiguration;
using FtueStepId = ::qb::ui::popups::FtueStepId;
using SequenceableStates = std::vector<std::shared_ptr<lib::fsm::ISequenceableState>>;

// The first registered state that is a T or derives from it, or null.
template <class T>
T* FirstStateOf(const lib::fsm::FiniteStateMachine& stateMachine) {
    for (const auto& state : stateMachine.States()) {
        if (auto* found = dynamic_cast<T*>(state.get())) return found;
    }
    return nullptr;
}

// Chains the states between the anchor and its former target (PushPop from one to the next, the
// last one takes over the anchor's old target and mode) and makes the anchor lead to the first.
void InjectAfter(lib::fsm::FiniteStateMachine& stateMachine, lib::fsm::ISequenceableState& anchor,
                 const SequenceableStates& states);

// The game's tutorial configuration, or the defaults (every step on) when none can be read.
std::shared_ptr<const FTUEConfiguration> ReadConfiguration(lib::configuration::ConfigsProvider* configsProvider);

// A new T made by the container, shared so that a machine can hold it.
template <class T>
std::shared_ptr<T> MakeShared(di::Container& container) {
    return std::shared_ptr<T>(container.Instantiate<T>());
}

}  // namespace kq::qb::ftue

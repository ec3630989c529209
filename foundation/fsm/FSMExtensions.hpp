#pragma once
// Diagnostics over machines and states.
#include <string>
#include <vector>

#include "foundation/fsm/FiniteStateMachine.hpp"

namespace kq::lib::fsm::FSMExtensions {

// The current values of the state's public transitions, in declaration order.
std::vector<Transition> GetAllTransitions(const IState& state);

// A DOT graph of every registered state's transitions, one edge per line.
std::string ToWebGraphviz(const FiniteStateMachine& stateMachine);

}  // namespace kq::lib::fsm::FSMExtensions

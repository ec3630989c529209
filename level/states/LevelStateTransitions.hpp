#pragma once
// How a level state takes one of its transition properties: only a transition that names both
// states moves the machine; one the game mode left unset is a wiring fault and is logged.
#include <string_view>

#include "foundation/fsm/FiniteStateMachine.hpp"
#include "foundation/fsm/Transition.hpp"

namespace kq::qb::bubbleshooter {

// Takes the transition on the machine; false (error logged with the state and property names)
// when there is no machine or the transition is not configured.
bool TakeTransition(lib::fsm::FiniteStateMachine* machine, const lib::fsm::Transition& transition,
                    std::string_view stateName, std::string_view propertyName);

}  // namespace kq::qb::bubbleshooter

/*
 * Guards a state's move to its next state: it checks the machine and the transition, then either
 * performs the move or logs an error and returns false.
 */
#include "level/states/LevelStateTransitions.hpp"

#include <string>

#include "platform/engine/Log.hpp"

namespace kq::qb::bubbleshooter {

bool TakeTransition(lib::fsm::FiniteStateMachine* machine, const lib::fsm::Transition& transition,
                    std::string_view stateName, std::string_view propertyName) {
    // The null test also covers a state that has not been given a machine.
    if (machine == nullptr || !transition.IsConfigured()) {
        engine::Log::Error(std::string(stateName) + "." + std::string(propertyName) +
                           " is not configured; the level flow stays where it is");
        return false;
    }
    machine->DoTransition(transition);
    return true;
}

}  // namespace kq::qb::bubbleshooter

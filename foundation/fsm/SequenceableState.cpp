/*
 * Sends the stored finishing move to the machine; an unconfigured one leaves the state current.
 */
#include "foundation/fsm/SequenceableState.hpp"

#include "foundation/fsm/FiniteStateMachine.hpp"

namespace kq::lib::fsm {

bool SequenceableState::TakeFinished() {
    if (!finished_.IsConfigured()) return false;
    finiteStateMachine_->DoTransition(finished_);
    return true;
}

}  // namespace kq::lib::fsm

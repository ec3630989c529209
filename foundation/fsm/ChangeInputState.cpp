/*
 * Setup stores the flags and Enter sends them as one signal, then leaves through Finished. The
 * flags stay stored, so entering again sends the same ones.
 */
#include "foundation/fsm/ChangeInputState.hpp"

#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::lib::fsm {

ChangeInputState::ChangeInputState(di::SignalBus& signalBus) : signalBus_(signalBus) {}

ChangeInputState& ChangeInputState::Setup(std::optional<bool> uiEnabled, std::optional<bool> gesturesEnabled,
                                          bool forceNewState) {
    uiEnabled_ = uiEnabled;
    gesturesEnabled_ = gesturesEnabled;
    forceNewState_ = forceNewState;
    return *this;
}

// The value fills both optionals, so false sends two set flags, not two empty ones.
ChangeInputState& ChangeInputState::Setup(bool allInputState) { return Setup(allInputState, allInputState, false); }

void ChangeInputState::Enter() {
    signalBus_.Fire(signals::ChangeInputStateSignal(uiEnabled_, gesturesEnabled_, forceNewState_));
    // Comes last because it can move the machine to the next state before this call returns.
    TakeFinished();
}

}  // namespace kq::lib::fsm

/*
 * Entering schedules a delayed call that takes Finished, and leaving cancels it, so a state left
 * early doesn't move the machine later. Values given to Setup apply from the next Enter.
 */
#include "foundation/fsm/DelayState.hpp"

#include "platform/tween/Tweens.hpp"

namespace kq::lib::fsm {

DelayState::DelayState(float delayInSeconds, bool ignoreTimeScale)
    : delayInSeconds_(delayInSeconds), ignoreTimeScale_(ignoreTimeScale) {}

DelayState& DelayState::Setup(float delayInSeconds, bool ignoreTimeScale) {
    delayInSeconds_ = delayInSeconds;
    ignoreTimeScale_ = ignoreTimeScale;
    return *this;
}

void DelayState::Enter() {
    // Entering again without a Leave restarts the delay instead of running two calls.
    pending_.Kill();
    if (!Finished().IsConfigured()) return;
    // The lambda holds a bare this, so the call is linked to the token of lifetime_.
    pending_ = tween::DelayedCall(
                   delayInSeconds_,
                   [this] {
                       // The call is over once it runs; the Leave it causes has nothing left to kill.
                       pending_ = tween::Tween();
                       TakeFinished();
                   },
                   ignoreTimeScale_)
                   .SetLink(lifetime_.Token());
}

void DelayState::Leave() {
    pending_.Kill();
    pending_ = tween::Tween();
}

}  // namespace kq::lib::fsm

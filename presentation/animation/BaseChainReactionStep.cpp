/*
 * Runs a countdown as a routine on the host while a signal subscription can lengthen it.
 * StartChainWait sets up both, Wait counts down, and Finish takes the subscription away and
 * reports.
 */
#include "presentation/animation/BaseChainReactionStep.hpp"

#include <algorithm>
#include <utility>

#include "platform/engine/Time.hpp"

namespace kq::qb::bubbleshooter::animation {

using lib::bubbleshooter::signals::VfxEffectStartedSignal;

BaseChainReactionStep::BaseChainReactionStep(di::SignalBus& signalBus, RackAnimationRoutineHost& routines,
                                             float chainMinTime)
    : signalBus_(signalBus), chainMinTime_(chainMinTime), routines_(routines) {}

// Destroyed in mid-wait, the step stops its routine and subscription, which both point back to it;
// the completion isn't called.
BaseChainReactionStep::~BaseChainReactionStep() {
    if (waiting_) {
        routines_.StopRoutine(wait_);
        StopListening();
    }
}

void BaseChainReactionStep::Start(std::function<void()> onComplete) {
    StartChainWait(chainMinTime_, std::move(onComplete));
}

void BaseChainReactionStep::StartChainWait(float timeLeft, std::function<void()> onComplete) {
    onComplete_ = std::move(onComplete);
    timeLeft_ = timeLeft;
    waiting_ = true;
    signalBus_.Subscribe<VfxEffectStartedSignal>(this, &BaseChainReactionStep::OnVfxEffectStarted);
    wait_ = routines_.StartRoutine(Wait());
}

// Takes the longer time, not the sum: 0.2 left and an effect of 0.5 give 0.5, and a shorter effect
// changes nothing.
void BaseChainReactionStep::SetTimeLeft(float duration) { timeLeft_ = std::max(timeLeft_, duration); }

void BaseChainReactionStep::OnVfxEffectStarted(const VfxEffectStartedSignal& signal) { SetTimeLeft(signal.Duration); }

engine::Routine BaseChainReactionStep::Wait() {
    // This first frame lets signals raise the time before it is checked, even when the minimum is
    // 0.
    co_await engine::NextFrame{};
    while (timeLeft_ > 0.0f) {
        timeLeft_ -= engine::Time::DeltaTime();
        co_await engine::NextFrame{};
    }
    Finish();
}

void BaseChainReactionStep::StopListening() {
    if (!signalBus_.IsEnded()) {
        signalBus_.TryUnsubscribe<VfxEffectStartedSignal>(this, &BaseChainReactionStep::OnVfxEffectStarted);
    }
}

void BaseChainReactionStep::Finish() {
    waiting_ = false;
    StopListening();
    // The callback is moved out and the state cleared first, so it may start this step again
    // without its new completion being wiped.
    std::function<void()> done = std::move(onComplete_);
    onComplete_ = nullptr;
    if (done) done();
}

}  // namespace kq::qb::bubbleshooter::animation

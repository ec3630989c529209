#pragma once
// A state that waits a number of seconds (game time, or real time when ignoreTimeScale) and then
// moves on by its Finished. Each entry starts a fresh wait and leaving kills it, so a wait never
// drives the machine once the state is no longer current. Unconfigured, it stays put.
#include "foundation/fsm/SequenceableState.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/tween/Tween.hpp"

namespace kq::lib::fsm {

class DelayState : public SequenceableState {
public:
    DelayState() = default;
    DelayState(float delayInSeconds, bool ignoreTimeScale);

    // Sets both; returns the state for chaining.
    DelayState& Setup(float delayInSeconds, bool ignoreTimeScale);

    // Starts the wait through the current tween manager's delayed call.
    void Enter() override;
    void Leave() override;

    float DelayInSeconds() const { return delayInSeconds_; }
    bool IgnoreTimeScale() const { return ignoreTimeScale_; }

private:
    float delayInSeconds_ = 0.0f;
    bool ignoreTimeScale_ = false;
    tween::Tween pending_;
    // The pending call dies with the state.
    engine::Lifetime lifetime_;
};

}  // namespace kq::lib::fsm

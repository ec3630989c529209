#pragma once
// A state that waits a number of seconds (game time, or real time when ignoreTimeScale) and then
// moves on by its Finished. Each entry starts a fresh wait and leaving cancels it, so a wait never
// drives the machine once the state is no longer current. Unconfigured, it stays put.
#include <functional>

#include "foundation/fsm/SequenceableState.hpp"

namespace kq::lib::fsm {

// Starts `call` after `seconds` of game time (real time when ignoreTimeScale) and returns the
// function that kills it. The tween layer's delayed call is meant to serve it.
using DelayedCallStarter =
    std::function<std::function<void()>(float seconds, bool ignoreTimeScale, std::function<void()> call)>;

class DelayState : public SequenceableState {
public:
    DelayState() = default;
    DelayState(float delayInSeconds, bool ignoreTimeScale);
    ~DelayState() override;
    DelayState(const DelayState&) = delete;
    DelayState& operator=(const DelayState&) = delete;

    // Sets both; returns the state for chaining.
    DelayState& Setup(float delayInSeconds, bool ignoreTimeScale);

    void Enter() override;
    void Leave() override;

    float DelayInSeconds() const { return delayInSeconds_; }
    bool IgnoreTimeScale() const { return ignoreTimeScale_; }

    // The delayed calls every delay state uses; set once at start-up by the composition root.
    static void SetDelayedCallStarter(DelayedCallStarter starter);

private:
    void KillPending();

    float delayInSeconds_ = 0.0f;
    bool ignoreTimeScale_ = false;
    std::function<void()> killPending_;
};

}  // namespace kq::lib::fsm

#pragma once
// A step that lasts until every effect started while it runs has had its announced time: it waits
// at least its minimum time, each VfxEffectStartedSignal raises the time left to its duration, and
// a frame-stepped wait (one unchecked frame, then the scaled frame time taken off each frame) ends
// it. On the end it stops listening, then reports its completion.
#include <functional>

#include "level/signals/VfxSignals.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Routine.hpp"
#include "presentation/animation/IRackAnimationStep.hpp"
#include "presentation/animation/RackAnimationRoutineHost.hpp"

namespace kq::qb::bubbleshooter::animation {

class BaseChainReactionStep : public IRackAnimationStep {
public:
    ~BaseChainReactionStep() override;
    BaseChainReactionStep(const BaseChainReactionStep&) = delete;
    BaseChainReactionStep& operator=(const BaseChainReactionStep&) = delete;

    void Start(std::function<void()> onComplete) override;

    float TimeLeft() const { return timeLeft_; }
    bool IsWaiting() const { return waiting_; }

protected:
    BaseChainReactionStep(di::SignalBus& signalBus, RackAnimationRoutineHost& routines, float chainMinTime = 0.0f);

    // Starts the wait with `timeLeft`; onComplete is called when it ends.
    void StartChainWait(float timeLeft, std::function<void()> onComplete);
    void SetTimeLeft(float duration);

    di::SignalBus& signalBus_;

private:
    void OnVfxEffectStarted(const lib::bubbleshooter::signals::VfxEffectStartedSignal& signal);
    engine::Routine Wait();
    void Finish();
    void StopListening();

    float chainMinTime_ = 0.0f;
    std::function<void()> onComplete_;
    float timeLeft_ = 0.0f;
    RackAnimationRoutineHost& routines_;
    engine::RoutineHandle wait_{};
    bool waiting_ = false;
};

}  // namespace kq::qb::bubbleshooter::animation

#pragma once
// The frame loop. One frame runs, in this order: advance the clocks; run the main-thread queue;
// the per-frame hooks in registration order (ITickables are ticked here, scene Update runs
// here); resume the routines whose waits ended; advance tweens and delayed calls; sample the
// animators; the late hooks (scene LateUpdate); resume the end-of-frame routines; the
// end-of-frame hooks (objects destroyed during the frame are freed there, drawing follows).
// Headless runs and tests use the fixed step of 1/60 s; windowed runs measure real time.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>

#include "platform/di/Lifecycle.hpp"
#include "platform/engine/MainThreadQueue.hpp"
#include "platform/engine/RoutineScheduler.hpp"

namespace engine {

enum class ClockMode { FixedStep, Realtime };

class FrameLoop {
public:
    using HookId = uint32_t;

    // Resets the clocks and becomes the current loop (and its queue the main queue).
    explicit FrameLoop(ClockMode mode = ClockMode::FixedStep);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // The loop constructed last and still alive, or null.
    static FrameLoop* Current();

    // Runs one frame: one fixed step, or the real time since the previous frame.
    void RunFrame();
    // Runs one frame of the given real duration (tests of uneven frames).
    void RunFrame(double realDelta);
    void RunFrames(int count);
    // Windowed pacing: runs frames at the target rate until the count is reached.
    void RunPaced(int count);

    // Ticked every frame until removed; the tickable must outlive its registration.
    HookId AddTickable(di::ITickable& tickable);
    HookId AddHook(std::function<void()> hook);
    // Runs after the tweens and the animation step, before the end-of-frame routines.
    HookId AddLateHook(std::function<void()> hook);
    // Runs last in every frame, after the end-of-frame routines, in registration order.
    HookId AddEndOfFrameHook(std::function<void()> hook);
    // A hook removed during a frame does not run again, from that moment on.
    void RemoveHook(HookId id);

    // The tween layer's per-frame step (one per loop).
    void SetTweenStep(std::function<void()> step) { tweenStep_ = std::move(step); }
    // The animation layer's per-frame sampling, run right after the tweens (one per loop).
    void SetAnimationStep(std::function<void()> step) { animationStep_ = std::move(step); }
    bool HasAnimationStep() const { return static_cast<bool>(animationStep_); }

    MainThreadQueue& Queue() { return queue_; }
    RoutineScheduler& Routines() { return routines_; }
    ClockMode Mode() const { return mode_; }
    // Frames run so far; during a frame, the 1-based number of that frame.
    int64_t FramesRun() const { return framesRun_; }

private:
    enum class Phase { Update, Late, EndOfFrame };
    struct Hook {
        HookId id;
        di::ITickable* tickable;
        std::function<void()> action;
        bool removed;
        Phase phase = Phase::Update;
    };

    void Step();
    void RunHooks(Phase phase);

    ClockMode mode_;
    MainThreadQueue queue_;
    RoutineScheduler routines_;
    std::deque<Hook> hooks_;  // stable while a hook adds another
    std::function<void()> tweenStep_;
    std::function<void()> animationStep_;
    HookId nextHook_ = 1;
    bool hooksRemoved_ = false;
    int64_t framesRun_ = 0;
    std::chrono::steady_clock::time_point lastFrame_{};
    FrameLoop* previous_ = nullptr;
    MainThreadQueue* previousQueue_ = nullptr;
};

}  // namespace engine

/*
 * Drives the game one frame at a time: each RunFrame variant first advances the global clock, then
 * Step() runs the queue, routines, tweens, animation and hooks in a fixed order. Hooks of three
 * phases share one list, which RunHooks() filters by phase. Loops nest: a new one takes over as
 * the current loop and its queue as the main one, and its destructor hands both back.
 */
#include "platform/engine/FrameLoop.hpp"

#include <algorithm>
#include <thread>

#include "platform/engine/Time.hpp"

namespace engine {
namespace {
FrameLoop* currentLoop = nullptr;
// A long stall (debugger, suspended process, a window minimised on a busy machine) steps the game
// by this much real time at most; the real clock still counts the whole of it.
constexpr double MaxRealDelta = 1.0 / 3.0;
}  // namespace

FrameLoop::FrameLoop(ClockMode mode) : mode_(mode) {
    TimeState::Reset();
    previous_ = currentLoop;
    currentLoop = this;
    previousQueue_ = MainThreadQueue::Main();
    MainThreadQueue::SetMain(&queue_);
}

FrameLoop::~FrameLoop() {
    // Each global is restored only if it still points at this loop, so a replacement installed
    // since is left alone.
    if (currentLoop == this) currentLoop = previous_;
    if (MainThreadQueue::Main() == &queue_) MainThreadQueue::SetMain(previousQueue_);
}

FrameLoop* FrameLoop::Current() { return currentLoop; }

void FrameLoop::RunFrame() {
    if (mode_ == ClockMode::FixedStep) {
        TimeState::BeginFixedFrame();
        Step();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    double delta = Time::FixedStep;
    double uncounted = 0.0;
    // The first frame has no predecessor to measure from and uses the fixed step. Later, a 2 s
    // stall gives a delta of 1/3 s and about 1.67 s uncounted.
    if (framesRun_ > 0) {
        const double elapsed = std::chrono::duration<double>(now - lastFrame_).count();
        delta = std::min(elapsed, MaxRealDelta);
        uncounted = elapsed - delta;
    }
    lastFrame_ = now;
    // Time spent away from frames is real time that passed: the time in the background is
    // measured on this clock.
    if (uncounted > 0.0) TimeState::AddPausedRealtime(uncounted);
    TimeState::BeginFrame(delta);
    Step();
}

void FrameLoop::RunFrame(double realDelta) {
    TimeState::BeginFrame(realDelta);
    Step();
}

void FrameLoop::RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
}

void FrameLoop::RunPaced(int count) {
    const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(Time::FixedStep));
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        RunFrame();
        // The deadline advances from the schedule, not from the present, so later frames make up
        // for a slow one: after a 30 ms frame the 16.7 ms deadline has passed, nothing sleeps, and
        // the next frame aims at 33.3 ms.
        next += step;
        std::this_thread::sleep_until(next);
    }
}

void FrameLoop::Step() {
    ++framesRun_;
    routines_.BeginFrame();
    queue_.RunPending();

    RunHooks(Phase::Update);
    routines_.ResumeWaiting();
    if (tweenStep_) tweenStep_();
    if (animationStep_) animationStep_();
    RunHooks(Phase::Late);
    routines_.ResumeEndOfFrame();
    RunHooks(Phase::EndOfFrame);
    TimeState::EndFrame();
}

void FrameLoop::RunHooks(Phase phase) {
    const size_t hookCount = hooks_.size();  // hooks added now run from the next frame
    for (size_t i = 0; i < hookCount; ++i) {
        // The flag is read just before the call, so a hook removed by an earlier one in the same
        // pass is skipped.
        if (hooks_[i].removed || hooks_[i].phase != phase) continue;
        if (hooks_[i].tickable != nullptr) {
            hooks_[i].tickable->Tick();
        } else {
            hooks_[i].action();
        }
    }
    // Erasing waits until the loop is over, because it would shift the indices and could free the
    // function that is running.
    if (hooksRemoved_) {
        std::erase_if(hooks_, [](const Hook& h) { return h.removed; });
        hooksRemoved_ = false;
    }
}

FrameLoop::HookId FrameLoop::AddTickable(di::ITickable& tickable) {
    hooks_.push_back(Hook{nextHook_, &tickable, {}, false});
    return nextHook_++;
}

FrameLoop::HookId FrameLoop::AddHook(std::function<void()> hook) {
    hooks_.push_back(Hook{nextHook_, nullptr, std::move(hook), false});
    return nextHook_++;
}

FrameLoop::HookId FrameLoop::AddLateHook(std::function<void()> hook) {
    hooks_.push_back(Hook{nextHook_, nullptr, std::move(hook), false, Phase::Late});
    return nextHook_++;
}

FrameLoop::HookId FrameLoop::AddEndOfFrameHook(std::function<void()> hook) {
    hooks_.push_back(Hook{nextHook_, nullptr, std::move(hook), false, Phase::EndOfFrame});
    return nextHook_++;
}

void FrameLoop::RemoveHook(HookId id) {
    for (auto& hook : hooks_) {
        if (hook.id == id && !hook.removed) {
            hook.removed = true;
            hooksRemoved_ = true;
        }
    }
}

}  // namespace engine

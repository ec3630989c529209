/*
 * Checks when routines resume, how they stop and what happens to their coroutine frames. Small
 * routines write steps to a Trace as "name@frame", and the tests run a FrameLoop and compare those
 * strings. A RoutineHost owns the routines it starts, so they end by finishing, by throwing,
 * through their handle or together with the host. Frame numbers assume the fixed step of 1/60 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"

namespace {

using engine::FrameLoop;
using engine::Routine;
using engine::RoutineHost;

// Records the frame of each step, and whether the routine's frame was destroyed.
struct Trace {
    std::vector<std::string> steps;
    bool destroyed = false;
    // Needs a living FrameLoop, because the frame number comes from the current one.
    void Step(const std::string& what) { steps.push_back(what + "@" + std::to_string(FrameLoop::Current()->FramesRun())); }
};

// Kept as a local of a routine, so its destructor runs when the coroutine frame goes away, whether
// the routine finished or was dropped at a wait.
struct DestroyFlag {
    Trace* trace;
    ~DestroyFlag() { trace->destroyed = true; }
};

Routine Waits(Trace& t) {
    DestroyFlag flag{&t};
    t.Step("start");
    co_await engine::NextFrame{};
    t.Step("next");
    co_await engine::WaitSeconds{0.5};
    t.Step("seconds");
    co_await engine::WaitRealtime{0.25};
    t.Step("realtime");
    co_await engine::EndOfFrame{};
    t.Step("eof");
}

TEST(Routine, FirstStepRunsAtOnceAndEachWaitEndsOnItsFrame) {
    FrameLoop loop;
    RoutineHost host(loop.Routines());
    Trace t;
    const auto handle = host.StartRoutine(Waits(t));
    // Frame 0 means that the step ran inside StartRoutine, before any frame.
    EXPECT_EQ(t.steps, std::vector<std::string>{"start@0"});
    EXPECT_TRUE(handle.IsRunning());
    loop.RunFrames(60);
    // next at frame 1; 0.5 s later is frame 31; 0.25 s (15 frames) later is 46; same frame's end.
    EXPECT_EQ(t.steps, (std::vector<std::string>{"start@0", "next@1", "seconds@31", "realtime@46", "eof@46"}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(t.destroyed);
}

Routine GameThenReal(Trace& t) {
    co_await engine::WaitRealtime{0.5};
    t.Step("realtime");
    co_await engine::WaitSeconds{0.1};
    t.Step("seconds");
}

TEST(Routine, AtTimeScaleZeroGameTimeWaitsNeverEndButRealTimeWaitsDo) {
    FrameLoop loop;
    RoutineHost host(loop.Routines());
    Trace t;
    engine::Time::SetTimeScale(0.0f);
    host.StartRoutine(GameThenReal(t));
    loop.RunFrames(600);
    // 0.5 s of real time is 30 frames. The game-time wait that begins there stays open for the
    // other 570 frames because the scaled clock stands still.
    EXPECT_EQ(t.steps, std::vector<std::string>{"realtime@30"});
    engine::Time::SetTimeScale(1.0f);
    loop.RunFrames(6);
    // 0.1 s is 6 frames once the scale is back at 1, hence 600 + 6.
    EXPECT_EQ(t.steps, (std::vector<std::string>{"realtime@30", "seconds@606"}));
}

Routine Forever(Trace& t) {
    DestroyFlag flag{&t};
    for (;;) {
        co_await engine::NextFrame{};
        t.Step("tick");
    }
}

TEST(Routine, StopsByHandleAndWithItsHostUnresumed) {
    FrameLoop loop;
    // Declared before the surviving host, so they outlive it: at the end of the test that host
    // destroys its routine, whose DestroyFlag still writes to its trace.
    Trace byHandle, byHost, other;
    auto host = std::make_unique<RoutineHost>(loop.Routines());
    RoutineHost survivor(loop.Routines());
    const auto handle = host->StartRoutine(Forever(byHandle));
    host->StartRoutine(Forever(byHost));
    survivor.StartRoutine(Forever(other));
    loop.RunFrame();
    handle.Stop();
    // Stop destroys the coroutine frame at once, not in the next frame.
    EXPECT_TRUE(byHandle.destroyed);
    loop.RunFrame();
    host.reset();
    EXPECT_TRUE(byHost.destroyed);
    loop.RunFrame();

    EXPECT_EQ(byHandle.steps, std::vector<std::string>{"tick@1"});
    EXPECT_EQ(byHost.steps, (std::vector<std::string>{"tick@1", "tick@2"}));
    EXPECT_EQ(other.steps, (std::vector<std::string>{"tick@1", "tick@2", "tick@3"}));
    EXPECT_FALSE(other.destroyed);
    handle.Stop();  // stale handle: nothing happens
}

// Takes the owning pointer by reference, so the routine can destroy the host that started it.
Routine EndsOwnHost(std::unique_ptr<RoutineHost>& host, Trace& t) {
    DestroyFlag flag{&t};
    co_await engine::NextFrame{};
    host.reset();  // destroys this routine's host while the routine runs
    t.Step("after reset");
    co_await engine::NextFrame{};
    t.Step("never");
}

TEST(Routine, EndingItsOwnHostEndsTheRoutineAtItsNextWait) {
    FrameLoop loop;
    Trace t;
    auto host = std::make_unique<RoutineHost>(loop.Routines());
    host->StartRoutine(EndsOwnHost(host, t));
    loop.RunFrames(3);
    // The running step is allowed to finish, since destroying a coroutine that is executing would
    // pull its locals from under it. The next wait is where it ends, so "never" is not reached.
    EXPECT_EQ(t.steps, std::vector<std::string>{"after reset@1"});
    EXPECT_TRUE(t.destroyed);
}

Routine Child(Trace& t, int frames) {
    t.Step("child start");
    // With frames = 0 the child never waits, and its parent goes on within the same frame.
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
    t.Step("child end");
}

Routine Parent(Trace& t) {
    co_await Child(t, 0);
    t.Step("after instant child");
    co_await Child(t, 2);
    t.Step("after child");
    int calls = 0;
    // The predicate is asked once a frame, starting the frame after the wait begins: frames 3, 4
    // and 5 here, so the third call ends it at frame 5.
    co_await engine::WaitUntil{[&] { return ++calls == 3; }};
    t.Step("until");
}

TEST(Routine, AwaitsAnotherRoutineAndAPredicate) {
    FrameLoop loop;
    RoutineHost host(loop.Routines());
    Trace t;
    host.StartRoutine(Parent(t));
    loop.RunFrames(10);
    EXPECT_EQ(t.steps, (std::vector<std::string>{"child start@0", "child end@0", "after instant child@0",
                                                 "child start@0", "child end@2", "after child@2", "until@5"}));
}

TEST(Routine, StoppingAParentStopsTheChildItAwaits) {
    FrameLoop loop;
    RoutineHost host(loop.Routines());
    Trace t;
    const auto parent = host.StartRoutine(Parent(t));
    // The instant child has already ended, which leaves the parent and the second child it is
    // waiting for.
    EXPECT_EQ(loop.Routines().RunningCount(), 2u);
    parent.Stop();
    EXPECT_EQ(loop.Routines().RunningCount(), 0u);
    loop.RunFrames(5);
    // The second child had started but not finished; had it survived the stop, "child end" would
    // follow in frame 2.
    EXPECT_EQ(t.steps.back(), "child start@0");
}

Routine Throws(Trace& t) {
    co_await engine::NextFrame{};
    t.Step("throwing");
    throw std::runtime_error("boom");
}

TEST(Routine, AnExceptionEndsTheRoutineWithALoggedError) {
    // Created first so that it is listening when the routine throws.
    engine::CaptureLogSink log;
    FrameLoop loop;
    RoutineHost host(loop.Routines());
    Trace t;
    const auto handle = host.StartRoutine(Throws(t));
    // The throw happens in frame 1 and must not leave RunFrames; the second frame shows that the
    // loop carries on.
    loop.RunFrames(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(log.Contains("boom", engine::LogLevel::Error));
}

}  // namespace

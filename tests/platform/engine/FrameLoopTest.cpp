/*
 * Checks the order of work inside a frame, the queue that carries calls to the main thread, and
 * the clocks that each frame moves on. Most tests let callbacks append to a log or a list, run a
 * known number of frames and compare the whole result, so a missing, extra or misplaced call shows
 * up. The fixed-step tests expect exact times, while the last one uses the real clock and sleeps.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Time.hpp"

namespace {

using engine::FrameLoop;

struct Recorder final : di::ITickable {
    std::vector<std::string>* log;
    std::string name;
    Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void Tick() override { log->push_back(name); }
};

// The first wait keeps the routine from logging when it is started, so both of its entries come
// from inside the frame.
engine::Routine RecordSteps(std::vector<std::string>& log) {
    co_await engine::NextFrame{};
    log.push_back("routine");
    co_await engine::EndOfFrame{};
    log.push_back("end of frame");
}

TEST(FrameLoop, RunsOneFrameInItsFixedOrder) {
    FrameLoop loop;
    std::vector<std::string> log;
    Recorder first(&log, "tick 1");
    Recorder second(&log, "tick 2");
    // Registered first but expected last: the phase decides the place, and registration order
    // counts only within a phase. Tickables and hooks share one such order, which is why "hook 3"
    // falls between the two ticks.
    loop.AddEndOfFrameHook([&] { log.push_back("end hook"); });
    loop.AddTickable(first);
    loop.AddHook([&] { log.push_back("hook 3"); });
    loop.AddTickable(second);
    loop.SetTweenStep([&] { log.push_back("tweens"); });
    engine::RoutineHost host(loop.Routines());
    host.StartRoutine(RecordSteps(log));
    loop.Queue().Post([&] { log.push_back("queue"); });

    loop.RunFrame();

    EXPECT_EQ(log, (std::vector<std::string>{"queue", "tick 1", "hook 3", "tick 2", "routine", "tweens",
                                             "end of frame", "end hook"}));
}

TEST(FrameLoop, HooksAddedOrRemovedDuringAFrameChangeTheNextFrames) {
    FrameLoop loop;
    std::vector<std::string> log;
    // Captured by reference, because the first hook needs the id before the second hook exists; it
    // is assigned before any frame runs.
    FrameLoop::HookId second = 0;
    loop.AddHook([&] {
        log.push_back("first");
        if (loop.FramesRun() == 1) loop.AddHook([&] { log.push_back("added"); });
        if (loop.FramesRun() == 2) loop.RemoveHook(second);
    });
    second = loop.AddHook([&] { log.push_back("second"); });

    loop.RunFrames(3);

    // Frame 1 gives "first", "second": the hook added meanwhile waits for frame 2. In frame 2 the
    // removal acts at once, so "second" is already missing there, and frame 3 repeats the same
    // pair.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "first", "added", "first", "added"}));
}

TEST(FrameLoop, QueueRunsPostsFromAnotherThreadInOrderOnTheMainThread) {
    FrameLoop loop;
    constexpr int count = 2000;
    // The worker only posts; these variables are touched by the posted calls, which run inside
    // RunFrame on this thread, so they need no lock.
    std::vector<int> seen;
    bool allOnMain = true;
    const auto mainId = std::this_thread::get_id();
    std::thread worker([&] {
        for (int i = 0; i < count; ++i) {
            loop.Queue().Post([&, i] {
                seen.push_back(i);
                allOnMain = allOnMain && std::this_thread::get_id() == mainId;
            });
        }
    });
    while (seen.size() < count) loop.RunFrame();
    worker.join();
    // One more frame after the worker has ended: a post that ran twice would push the size above
    // 2000.
    loop.RunFrame();

    ASSERT_EQ(seen.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) ASSERT_EQ(seen[i], i);
    EXPECT_TRUE(allOnMain);
}

TEST(FrameLoop, APostMadeWhileTheQueueRunsWaitsAFrame) {
    FrameLoop loop;
    std::vector<int64_t> frames;
    loop.Queue().Post([&] {
        frames.push_back(loop.FramesRun());
        loop.Queue().Post([&] { frames.push_back(loop.FramesRun()); });
    });
    loop.RunFrames(3);
    // The outer post runs in frame 1 and the inner one in frame 2; frame 3 shows that neither is
    // repeated.
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2}));
}

TEST(FrameLoop, PostsOfAnOwnerThatEndedAreDropped) {
    FrameLoop loop;
    int runs = 0;
    {
        engine::Lifetime owner;
        // The owner ends with this block, before any frame has run, so its post must be dropped.
        // If it still ran, the result would be 11 instead of 10.
        loop.Queue().Post(owner.Token(), [&] { ++runs; });
    }
    engine::Lifetime living;
    loop.Queue().Post(living.Token(), [&] { runs += 10; });
    loop.RunFrame();
    EXPECT_EQ(runs, 10);
}

TEST(Time, FixedStepTimesAreFramesTimesStepWithoutDrift) {
    FrameLoop loop;
    double summed = 0.0;
    for (int frame = 1; frame <= 36000; ++frame) {
        loop.RunFrame();
        summed += engine::Time::RealDeltaSeconds();
    }
    // Compared exactly on purpose: frame count times step is rounded once, while adding the step
    // 36000 times gathers an error with each addition.
    EXPECT_EQ(engine::Time::RealtimeSinceStartup(), 36000 * engine::Time::FixedStep);
    EXPECT_EQ(engine::Time::GameTime(), 36000 * engine::Time::FixedStep);
    EXPECT_NE(summed, 36000 * engine::Time::FixedStep) << "a summed clock drifts; ours must not";
    EXPECT_EQ(engine::Time::FrameCount(), 36000);
}

TEST(Time, GameTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
    FrameLoop loop;
    loop.RunFrames(60);
    engine::Time::SetTimeScale(0.5f);
    loop.RunFrames(60);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.5f / 60.0f);
    EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 1.0f / 60.0f);
    engine::Time::SetTimeScale(0.0f);
    loop.RunFrames(60);
    // 60 frames at scale 1 give 1 s, 60 at 0.5 give 0.5 s and 60 at 0 give nothing, so 1.5 s of
    // game time against 3 s of real time.
    EXPECT_DOUBLE_EQ(engine::Time::GameTime(), 1.5);
    EXPECT_DOUBLE_EQ(engine::Time::RealtimeSinceStartup(), 3.0);
    EXPECT_EQ(engine::Time::DeltaTime(), 0.0f);
}

// A frame that comes late (a stall, a busy machine) steps the game by a third of a second at
// most, but the real clock counts all the time that passed: it measures time in the background.
TEST(Time, ALateRealTimeFrameStepsAThirdOfASecondAndTheRealClockCountsItAll) {
    FrameLoop loop(engine::ClockMode::Realtime);
    loop.RunFrame();
    const double before = engine::Time::RealtimeSinceStartup();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    loop.RunFrame();
    EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 1.0f / 3.0f);
    // The first frame steps by FixedStep and the late one by the 1/3 s limit, although at least
    // 0.6 s went by.
    EXPECT_NEAR(engine::Time::GameTime(), engine::Time::FixedStep + 1.0 / 3.0, 1e-9);
    EXPECT_GE(engine::Time::RealtimeSinceStartup() - before, 0.6);
}

}  // namespace

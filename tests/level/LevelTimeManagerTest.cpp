/*
 * Drives the level clock with hand-made frames and bus signals, and checks when it counts, stops
 * and reports. Init sets the limit, Launch fires the shot that starts the countdown, and Run lets
 * time pass; the handlers collect the signals the clock sends back. Frame time lives in the global
 * engine::TimeState, which is reset around each test so that no time scale or delta leaks into the
 * next one.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "board/signals/LevelCompleteSignal.hpp"
#include "level/signals/AddTimeSignal.hpp"
#include "level/signals/BubbleLaunchedSignal.hpp"
#include "level/signals/GamePausedSignal.hpp"
#include "level/signals/LevelTimeChangedSignal.hpp"
#include "level/signals/LevelTimeUpSignal.hpp"
#include "level/signals/LevelPlaySignals.hpp"
#include "level/signals/OutOfBubblesSignal.hpp"
#include "level/time/LevelTimeManager.hpp"
#include "platform/engine/Time.hpp"

namespace {

namespace s = kq::lib::bubbleshooter::signals;
using kq::qb::bubbleshooter::LevelTimeManager;

class LevelTimeManagerTest : public ::testing::Test {
protected:
    LevelTimeManagerTest() {
        engine::TimeState::Reset();
        s::DeclareProjectLevelPlaySignals(project);
        // Declared on the parent bus, while the win test fires it on `bus`; this works because
        // `bus` is built on top of `project`.
        project.DeclareSignal<kq::qb::level::LevelCompleteSignal>();
        s::DeclareLevelPlaySignals(bus);
        bus.Subscribe<s::LevelTimeUpSignal>(this, &LevelTimeManagerTest::OnTimeUp);
        bus.Subscribe<s::GamePausedSignal>(this, &LevelTimeManagerTest::OnPaused);
        bus.Subscribe<s::LevelTimeChangedSignal>(this, &LevelTimeManagerTest::OnChanged);
    }
    ~LevelTimeManagerTest() override {
        // Disposing has to be repeatable: the pause test has already disposed the clock when this
        // runs.
        clock.Dispose();
        engine::TimeState::Reset();
    }

    void Init(float limit) {
        kq::qb::level::TimeModel model;
        model.Time = limit;
        clock.Initialize(model);
    }
    // Frames of the given length, each ticked once.
    void Run(int frames, double dt) {
        for (int i = 0; i < frames; ++i) {
            // The tick must lie between BeginFrame and EndFrame, as BeginFrame supplies the delta
            // the clock reads.
            engine::TimeState::BeginFrame(dt);
            clock.Tick();
            engine::TimeState::EndFrame();
        }
    }
    void Launch() { bus.Fire(s::BubbleLaunchedSignal{}); }

    void OnTimeUp() { ++timeUps; }
    void OnPaused(const s::GamePausedSignal& signal) { paused.push_back(signal.IsPaused); }
    void OnChanged(const s::LevelTimeChangedSignal& signal) { changes.push_back(signal.LevelTime); }

    di::SignalBus project;
    di::SignalBus bus{project};
    LevelTimeManager clock{bus};
    int timeUps = 0;
    std::vector<bool> paused;
    std::vector<float> changes;
};

TEST_F(LevelTimeManagerTest, NoLimitNeverTimesUpButCountsTimeSpentAfterTheFirstShot) {
    Init(std::numeric_limits<float>::infinity());
    EXPECT_TRUE(clock.HasInfiniteTime());
    Run(120, 0.5);  // waiting before the first shot counts nothing
    EXPECT_FLOAT_EQ(clock.TimeSpendInLevel(), 0.0f);
    EXPECT_FALSE(clock.TimeIsRunning());
    Launch();
    // 100 frames of 0.25 make 25 seconds. The steps used in these tests are exact in binary, so no
    // rounding builds up.
    Run(100, 0.25);
    EXPECT_FLOAT_EQ(clock.TimeSpendInLevel(), 25.0f);
    EXPECT_TRUE(clock.TimeIsRunning());
    EXPECT_EQ(timeUps, 0);
    bus.Fire(s::AddTimeSignal{15.0f});  // ignored without a limit
    EXPECT_TRUE(std::isinf(clock.LevelTimeLeft()));
}

TEST_F(LevelTimeManagerTest, TimeUpOnceThenBoughtTimeReplacesTheRemainderAndWaitsForTheNextShot) {
    Init(2.0f);
    // Initialising reports the limit once; this is the single entry that the size check further
    // down still expects.
    ASSERT_EQ(changes, std::vector<float>{2.0f});
    Run(10, 0.5);
    EXPECT_FLOAT_EQ(clock.LevelTimeLeft(), 2.0f);  // nothing before the first shot
    Launch();
    Run(3, 0.75);  // 2 - 2.25 = -0.25: time is up, once
    EXPECT_EQ(timeUps, 1);
    EXPECT_FALSE(clock.TimeIsRunning());
    EXPECT_FLOAT_EQ(clock.LevelTimeLeft(), -0.25f);
    Run(5, 0.75);
    EXPECT_EQ(timeUps, 1);
    EXPECT_EQ(changes.size(), 1u);  // the countdown itself fires no signal

    bus.Fire(s::AddTimeSignal{15.0f});
    // The clock is stopped at -0.25 here, so the purchase replaces the remainder: 15, not 14.75.
    EXPECT_EQ(clock.LevelTimeLeft(), 15.0f);
    EXPECT_EQ(clock.TimeAllocated(), 15.0f);
    Run(4, 0.5);
    EXPECT_EQ(clock.LevelTimeLeft(), 15.0f);  // restarts only with the next shot
    Launch();
    Run(2, 0.5);
    EXPECT_FLOAT_EQ(clock.LevelTimeLeft(), 14.0f);
    // While running, bought time adds up.
    bus.Fire(s::AddTimeSignal{5.0f});
    EXPECT_FLOAT_EQ(clock.LevelTimeLeft(), 19.0f);
    // The allocation grows from 15 to 20, while the time left goes from 14 to 19 because one
    // second has been used.
    EXPECT_FLOAT_EQ(clock.TimeAllocated(), 20.0f);
}

TEST_F(LevelTimeManagerTest, TimeBoughtBeforeTheFirstShotReplacesTheWholeLimit) {
    Init(60.0f);
    // The clock is not running yet, so the same replacement applies: 60 becomes 15, not 75.
    bus.Fire(s::AddTimeSignal{15.0f});
    EXPECT_EQ(clock.LevelTimeLeft(), 15.0f);
    EXPECT_EQ(clock.TimeAllocated(), 15.0f);
}

TEST_F(LevelTimeManagerTest, StopsOnWinAndOnEmptyLauncherWhichTheNextLaunchResumes) {
    Init(30.0f);
    Launch();
    Run(2, 0.5);
    bus.Fire(s::OutOfBubblesSignal{});
    Run(2, 0.5);
    // Only the first two half-second frames count: 30 - 1 = 29. The two after the launcher ran
    // empty do not.
    EXPECT_FLOAT_EQ(clock.LevelTimeLeft(), 29.0f);
    Launch();
    Run(2, 0.5);
    EXPECT_FLOAT_EQ(clock.LevelTimeLeft(), 28.0f);
    bus.Fire(kq::qb::level::LevelCompleteSignal{"level"});
    Run(2, 0.5);
    EXPECT_FLOAT_EQ(clock.LevelTimeLeft(), 28.0f);
    Launch();  // a launch after a win does not restart it
    Run(2, 0.5);
    EXPECT_FLOAT_EQ(clock.LevelTimeLeft(), 28.0f);
}

TEST_F(LevelTimeManagerTest, PauseSignalsOnChangeOnlyAndScalesTimeOnlyWhenAsked) {
    Init(30.0f);
    Launch();
    clock.SetPaused(true, false);
    // Already paused, so this call is ignored as a whole: no second signal, and its request to
    // scale time has no effect either.
    clock.SetPaused(true, true);
    EXPECT_EQ(paused, std::vector<bool>{true});
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // The time scale is still 1 here, so it is the clock's own pause flag that holds the
    // countdown.
    Run(4, 0.5);
    EXPECT_FLOAT_EQ(clock.LevelTimeLeft(), 30.0f);
    clock.SetPaused(false, false);
    clock.SetPaused(true, true);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(paused, (std::vector<bool>{true, false, true}));
    // Disposing while paused must restore the global time scale, or the rest of the game would
    // stay frozen.
    clock.Dispose();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(LevelTimeManagerTest, TheSetterIgnoresAnUnchangedValue) {
    Init(10.0f);
    // Equals the value Init has just reported, so only the change to 9.5 adds a second entry.
    clock.SetLevelTimeLeft(10.0f);
    clock.SetLevelTimeLeft(9.5f);
    EXPECT_EQ(changes, (std::vector<float>{10.0f, 9.5f}));
}

}  // namespace

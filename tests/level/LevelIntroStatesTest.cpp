/*
 * Runs a level's opening from the start of the state machine until the player can shoot, and also
 * checks the pause after a power spawn and the manager's ticking. Most tests build a LevelFlow,
 * set its fakes before Start, then push it on with loading-screen signals, scripted taps, run
 * frames or the character's animation callback. Control passes from construction to the wait for
 * the loading screen, the camera scroll, the badge, the character intro and then the interaction.
 * A state with nothing to wait for hands over inside the same call, so many checks follow a signal
 * with no frame run in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/states/StateMachineManager.hpp"
#include "tests/level/LevelStatesFixture.hpp"

namespace {

using namespace statestest;
using LoadingEvent = kq::lib::signals::LoadingScreenSignal::Event;

void Loading(LevelFlow& flow, LoadingEvent event) { flow.bus.Fire(kq::lib::signals::LoadingScreenSignal(event)); }

TEST(LevelSetUp, BuildsTheBoardAndPlaysTheIntroInOrderUntilThePlayerHasControl) {
    LevelFlow flow;
    std::vector<bool> launcherShownAtIntroEnd;
    // The handler runs while the signal is being fired, so it catches the launcher's visibility at
    // that very moment. The one-element list compared later also proves that the signal came once.
    flow.bus.Subscribe<s::IntroStateCompletedSignal>(&launcherShownAtIntroEnd, [&] {
        launcherShownAtIntroEnd.push_back(flow.launcher.View().IsVisible());
    });
    flow.stateMachineManager.Start();
    // The board and its views are built within the start; the machine waits for the loading screen.
    EXPECT_EQ(flow.rackService.calls, std::vector<std::string>{"load level_1"});
    EXPECT_EQ(flow.launcher.manager.EntitiesInHopper().size(), 2u);
    EXPECT_TRUE(flow.IsCurrent(flow.loadingHiding));
    // The whole list is compared, so an extra, missing or reordered call fails here.
    EXPECT_EQ(flow.log.calls, (std::vector<std::string>{"rack views", "rack end PopAllRackEnd",
                                                        "background 12.500000 0", "hide loading screen"}));
    EXPECT_TRUE(flow.launcher.log.Contains("no game-mode entry for None", engine::LogLevel::Warning));
    // Hides the launcher again, so the visibility recorded at the intro's end must have been
    // switched on by the states that follow.
    flow.launcher.manager.ShowHopper(false);

    Loading(flow, LoadingEvent::WillHide);
    EXPECT_TRUE(flow.IsCurrent(flow.loadingHiding)) << "only DidHide moves on";
    Loading(flow, LoadingEvent::DidHide);
    // The short board needs no scroll, the badge answers at once: the character intro waits.
    EXPECT_TRUE(flow.IsCurrent(flow.grulkIntro));
    EXPECT_EQ(flow.swipedModes, std::vector<GameModeType>{GameModeType::PopAll});
    EXPECT_EQ(flow.introCompleted, 0);

    flow.grulk->OnIntroAnimationFinished().Invoke();
    EXPECT_TRUE(flow.IsCurrent(flow.interaction));
    EXPECT_EQ(flow.Depth(), 1u) << "every set-up state replaced the one before";
    EXPECT_EQ(launcherShownAtIntroEnd, std::vector<bool>{true});
    EXPECT_EQ(flow.log.calls, (std::vector<std::string>{"rack views", "rack end PopAllRackEnd", "background 12.500000 0",
                                                        "hide loading screen", "shadow on", "shadow on",
                                                        "intro completed", "platform follows camera"}));
    // The intro is over for the level: shots and swaps do not announce it again.
    flow.Shoot();
    flow.Shoot();
    // This DidHide arrives when no state waits for it, and the shots before it have led back into
    // the interaction; the count has to stay at one through both.
    Loading(flow, LoadingEvent::DidHide);
    EXPECT_EQ(flow.introCompleted, 1);
}

TEST(LevelSetUp, WithoutALoadingScreenShownTheSetUpGoesOnAtOnce) {
    LevelFlow flow;
    flow.loadingScreen.shown = false;
    // Keeps the badge's callback in finishSwipe, so the flow stays in the swipe state until the
    // test calls it.
    flow.swipeAtOnce = false;
    flow.stateMachineManager.Start();
    EXPECT_TRUE(flow.IsCurrent(flow.swipe));
    EXPECT_EQ(flow.loadingScreen.hideRequests, 0);
    flow.finishSwipe();
    EXPECT_TRUE(flow.IsCurrent(flow.grulkIntro));
    flow.finishSwipe();
    EXPECT_TRUE(flow.IsCurrent(flow.grulkIntro)) << "a second badge callback moves nothing";
}

TEST(LevelSetUp, ABoardThatCannotBeBuiltStopsTheSetUpWithItsReason) {
    LevelFlow flow;
    flow.rackService.loadSucceeds = false;
    std::vector<std::string> reported;
    // Subscribed before Start, because the board is loaded inside that call and the failure would
    // otherwise go unheard.
    flow.construction->LoadFailed().Add(&reported, [&](const std::string& reason) { reported.push_back(reason); });
    flow.stateMachineManager.Start();
    // Three more frames give the failed state the chance to move on or to report again; the checks
    // below show that it does neither.
    flow.RunFrames(3);

    EXPECT_TRUE(flow.IsCurrent(flow.construction));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("level_1"), std::string::npos) << reported[0];
    EXPECT_NE(reported[0].find("no such board"), std::string::npos) << reported[0];
    EXPECT_EQ(flow.construction->LoadError(), reported[0]);
    EXPECT_TRUE(flow.launcher.log.Contains("could not be built", engine::LogLevel::Error));
    EXPECT_TRUE(flow.launcher.manager.EntitiesInHopper().empty()) << "the launcher is not loaded";
    EXPECT_TRUE(flow.log.calls.empty()) << "no views of a board that does not exist";
}

// Frames from the loading screen's DidHide until the badge starts, with taps at the given frames.
int ScrollFrames(const std::vector<int>& tapFrames) {
    // Twenty rows leave the camera a distance to scroll, unlike the default board, whose intro
    // ends at once.
    LevelFlow flow(Kind::ClearTheBoard, 20);
    flow.swipeAtOnce = false;
    flow.stateMachineManager.Start();
    Loading(flow, LoadingEvent::DidHide);
    // Taps are scripted ahead of the run and counted from the frame in which DidHide fires: a tap
    // of 30 presses at start + 30 and lifts one frame later.
    const int start = flow.Frame();
    for (int tap : tapFrames) {
        flow.script.Down(start + tap, {540.0f, 1200.0f});
        flow.script.Up(start + tap + 1);
    }
    int frames = 0;
    // The cap keeps a scroll that does not end from hanging the run; the list is then still empty
    // and the size check below fails.
    while (flow.swipedModes.empty() && frames < 2000) {
        flow.RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(flow.swipedModes.size(), 1u);
    flow.RunFrames(20);
    EXPECT_EQ(flow.swipedModes.size(), 1u) << "the intro completes once";
    // Leaving the state has to remove its touch handler, or later taps would still reach the
    // camera intro.
    EXPECT_FALSE(flow.input.OnTouchStart.Has(flow.cameraIntro.get()));
    return frames;
}

TEST(CameraIntro, ATapShortensTheScrollAndASecondTapDoesNothingMore) {
    const int untouched = ScrollFrames({});
    const int oneTap = ScrollFrames({30});
    const int twoTaps = ScrollFrames({30, 45});
    // 10.5 units at 2 units a second; after the tap the rest at 8.
    EXPECT_NEAR(untouched, 315, 3);
    // A tap at frame 30 comes after half a second, with 1 of the 10.5 units done. The other 9.5 at
    // 8 units a second take about 71 frames, so the total is near 101, well below 315 - 150 = 165.
    EXPECT_LT(oneTap, untouched - 150);
    EXPECT_GT(oneTap, 30);
    // Frame 45 lies inside the fast part of the scroll, so the second tap does reach a running
    // intro and must change nothing.
    EXPECT_EQ(twoTaps, oneTap);
}

TEST(CameraIntro, ACameraAlreadyAtItsTargetEndsTheIntroInTheSameFrame) {
    LevelFlow flow;  // six rows: the lowest row is in view from the top
    flow.swipeAtOnce = false;
    flow.stateMachineManager.Start();
    const int frame = flow.Frame();
    Loading(flow, LoadingEvent::DidHide);
    EXPECT_EQ(flow.Frame(), frame);
    EXPECT_TRUE(flow.IsCurrent(flow.swipe));
    EXPECT_FALSE(flow.input.OnTouchStart.Has(flow.cameraIntro.get()));
}

TEST(GrulkIntro, EndsAfterTheDelayOrWithTheCharactersAnimation) {
    struct Case {
        float delay;
        bool animationEndsIt;
    };
    // Half a second is 30 frames: the state still holds after 29 and has left after 31. A delay of
    // zero or below switches the timer off, and then the animation's end alone moves on.
    for (const Case c : {Case{0.5f, false}, Case{0.0f, true}, Case{-1.0f, true}}) {
        LevelFlow flow;
        flow.intro.delayAfterGrulkAnimationStarted = c.delay;
        flow.stateMachineManager.Start();
        Loading(flow, LoadingEvent::DidHide);
        ASSERT_TRUE(flow.IsCurrent(flow.grulkIntro)) << c.delay;
        flow.RunFrames(29);
        EXPECT_TRUE(flow.IsCurrent(flow.grulkIntro)) << c.delay;
        flow.RunFrames(2);
        EXPECT_EQ(flow.IsCurrent(flow.interaction), !c.animationEndsIt) << c.delay;
        flow.RunFrames(100);
        EXPECT_EQ(flow.IsCurrent(flow.grulkIntro), c.animationEndsIt) << c.delay;
        // In the timed case this callback comes after the state has already left, so it must not
        // complete the intro a second time.
        flow.grulk->OnIntroAnimationFinished().Invoke();
        EXPECT_TRUE(flow.IsCurrent(flow.interaction)) << c.delay;
        EXPECT_EQ(flow.introCompleted, 1) << c.delay;
    }
}

TEST(GrulkPowerSpawnPause, PausesOnlyAfterASpawn) {
    LevelFlow flow;
    flow.aiming.grulkPowersSpawnStateDelay = 0.5f;
    flow.ReachPlay();
    const size_t depth = flow.Depth();

    flow.bus.Fire(s::GrulkPowerSpawnSignal{{leveltest::Bubble()}});
    ASSERT_TRUE(flow.IsCurrent(flow.spawn));
    // The tap uses up three frames of the pause: press, one held sample and lift.
    flow.Tap(flow.Aim({0.0f, 1.0f, 0.0f}), 1);
    EXPECT_TRUE(flow.IsCurrent(flow.spawn)) << "the pause holds the interaction";
    EXPECT_TRUE(flow.prediction.aims.empty());
    flow.RunFrames(25);  // 28 frames of the 30 in half a second
    EXPECT_TRUE(flow.IsCurrent(flow.spawn));
    flow.RunFrames(3);
    EXPECT_TRUE(flow.IsCurrent(flow.interaction));
    EXPECT_EQ(flow.Depth(), depth);

    // A spawn report with no powers placed passes through without a pause.
    flow.bus.Fire(s::GrulkPowerSpawnSignal{});
    EXPECT_TRUE(flow.IsCurrent(flow.interaction));
    EXPECT_EQ(flow.Depth(), depth);
}

TEST(StateMachineManagerTest, TicksTheCurrentStateOnlyWhileTheLevelRunsAndDisposesIt) {
    struct Counting final : kq::lib::fsm::AbstractState, di::IDisposable {
        void DoWork() override { ++work; }
        void Dispose() override { ++disposed; }
        int work = 0;
        int disposed = 0;
    };
    di::SignalBus bus;
    kq::lib::bubbleshooter::signals::DeclareLevelPlaySignals(bus);
    kq::lib::bubbleshooter::signals::DeclareProjectLevelPlaySignals(bus);
    bus.DeclareSignal<kq::qb::level::LevelCompleteSignal>();
    bs::LevelTimeManager time(bus);
    bs::StateMachineManager manager(time);
    manager.Tick();  // nothing loaded: nothing to do
    auto state = std::make_shared<Counting>();
    auto machine = std::make_shared<FiniteStateMachine>();
    machine->AddState(state);
    manager.LoadStateMachine(machine);
    manager.Start();
    manager.Tick();
    time.SetPaused(true, false);
    manager.Tick();
    manager.Tick();
    time.SetPaused(false, false);
    manager.Tick();
    // Two ticks count, the one before the pause and the one after it. The tick with no machine
    // loaded and the two paused ones reach no state.
    EXPECT_EQ(state->work, 2);
    manager.Dispose();
    EXPECT_EQ(state->disposed, 1);
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/Time.hpp"
#include "tests/level/LevelStatesFixture.hpp"

namespace {

using namespace statestest;

// Directions from the launcher, which flow.Aim turns into screen pixels. They need not have unit
// length.
const Vector3 kUp{0.0f, 1.0f, 0.0f};
const Vector3 kUpRight{0.5f, 1.0f, 0.0f};
const Vector3 kUpLeft{-0.5f, 1.0f, 0.0f};
const Vector3 kDownRight{0.5f, -1.0f, 0.0f};

class ShotCycle : public ::testing::Test {
protected:
    ShotCycle() {
        flow.ReachPlay();
        // A constructor cannot use ASSERT, which returns from the function, so a failed start is
        // reported here and the test body still runs.
        EXPECT_TRUE(flow.IsCurrent(flow.interaction));
        startDepth = flow.Depth();
    }
    // Presses at `pixel` and holds it for `frames` frames (samples every frame), without lifting.
    void Press(Vector2 pixel, int frames) {
        const int f = flow.Frame();
        flow.script.Down(f, pixel);
        // The press takes frame f and the samples follow from f + 1, so Press(p, 2) covers three
        // frames: f, f + 1 and f + 2.
        for (int i = 1; i <= frames; ++i) flow.script.Move(f + i, pixel);
        flow.RunFrames(frames + 1);
    }
    // Moves the held finger to `pixel` and stays there for `frames` frames.
    void MoveTo(Vector2 pixel, int frames) {
        const int f = flow.Frame();
        // The finger is already down, so the first sample falls on the next frame to run and no
        // extra frame is needed.
        for (int i = 0; i < frames; ++i) flow.script.Move(f + i, pixel);
        flow.RunFrames(frames);
    }
    void Lift() {
        // The lift is scripted for the next frame to run, which is then run, so the release has
        // been handled when this returns.
        flow.script.Up(flow.Frame());
        flow.RunFrames(1);
    }

    LevelFlow flow;
    size_t startDepth = 0;
};

TEST_F(ShotCycle, AQuickTapShootsWhenOneHeldSampleReachedTheAim) {
    // The aim lags half a second behind the finger, far longer than the tap.
    flow.aiming.aimingDelayInSeconds = 0.5f;
    const Vector2 target = flow.Aim(kUpRight);
    const int f = flow.Frame();
    flow.script.Down(f, target);
    // A small shift makes this sample differ from the press. It is the newest one when the release
    // comes in the following frame.
    flow.script.Move(f + 1, target + Vector2{3.0f, 0.0f});
    flow.script.Up(f + 2);
    flow.RunFrames(2);
    EXPECT_TRUE(flow.IsCurrent(flow.aimingState));
    EXPECT_TRUE(flow.prediction.aims.empty()) << "no sample is old enough yet";
    flow.RunFrames(1);

    ASSERT_EQ(flow.prediction.aims.size(), 1u) << "the release processed the newest sample";
    EXPECT_TRUE(flow.IsCurrent(flow.fly));
    ASSERT_EQ(flow.rackService.resolved.size(), 1u) << "the shot was resolved during the release";
    // The entity handed over for resolving must be the one standing in the predicted landing cell,
    // so the board was filled before the resolve was asked for.
    EXPECT_EQ(flow.board.grid.GetEntity(flow.prediction.landing), flow.rackService.resolved[0]);
}

TEST_F(ShotCycle, AReleaseWithoutAHighlightResultCancelsWithoutAShot) {
    // The prediction finds no path for any sample, so no highlight result is ever stored.
    flow.prediction.findsPath = false;
    flow.Tap(flow.Aim(kUpRight), 3);
    // Shows that the samples were valid and did reach the prediction; the shot is missing because
    // no path was found, not because the aim was rejected.
    EXPECT_FALSE(flow.prediction.aims.empty());
    EXPECT_TRUE(flow.rackService.resolved.empty());
    EXPECT_TRUE(flow.IsCurrent(flow.interaction));
    EXPECT_EQ(flow.Depth(), startDepth) << "the aborted aim leaves the stack as it was";
}

TEST_F(ShotCycle, ASampleWithoutAPathKeepsTheEarlierPredictionAndTheReleaseShootsAlongIt) {
    Press(flow.Aim(kUpRight), 2);
    ASSERT_FALSE(flow.prediction.aims.empty());
    const Vector2Int firstLanding = flow.prediction.landing;
    // From now on the prediction finds no path (it answers with a cancellation) and would land elsewhere.
    flow.prediction.findsPath = false;
    // A different landing cell makes a wrongly replaced prediction visible: the bubble would then
    // turn up at (3, 4).
    flow.prediction.landing = {3, 4};
    const size_t aimsBefore = flow.prediction.aims.size();
    MoveTo(flow.Aim(kUpLeft), 3);
    EXPECT_GT(flow.prediction.aims.size(), aimsBefore) << "the new direction is a valid aim";
    ASSERT_TRUE(flow.aimingState->StoredShotPrediction().has_value());
    EXPECT_EQ(flow.aimingState->StoredShotPrediction()->ShotModel.LandingGridCoord, firstLanding);
    Lift();

    ASSERT_EQ(flow.rackService.resolved.size(), 1u);
    // The shot follows the stored prediction, not the finger's last direction, since the pathless
    // samples did not overwrite it.
    EXPECT_EQ(flow.board.grid.GetEntity(firstLanding), flow.rackService.resolved[0]);
    EXPECT_EQ(flow.board.grid.GetEntity({3, 4}), nullptr);
    EXPECT_TRUE(flow.IsCurrent(flow.fly));
}

TEST_F(ShotCycle, AFirstSampleLevelWithTheLauncherLeavesTheSideOpenAndIsRejected) {
    flow.aiming.minShootingAngle = 10.0f;
    const Vector3 shooting = flow.launcher.manager.ShootingBubblePosition();
    // Three units to the right at the launcher's own height: an angle of zero, below the minimum
    // of 10 degrees set above.
    const Vector2 level = flow.PixelOf(shooting + Vector3{3.0f, 0.0f, 0.0f});
    Press(level, 2);
    EXPECT_TRUE(flow.prediction.aims.empty());
    // Zero means that no side is chosen yet. A rejected level sample must not fix it, or the next
    // sample could be refused for being on the wrong side.
    EXPECT_EQ(flow.aimingState->AimingSide(), 0);
    EXPECT_GE(flow.aimingCancelled, 1);

    // The first sample above the launcher fixes the side and aims.
    MoveTo(flow.Aim(kUpRight), 2);
    EXPECT_EQ(flow.aimingState->AimingSide(), 1);
    ASSERT_FALSE(flow.prediction.aims.empty());
    EXPECT_GT(flow.prediction.aims.back().y, 0.0f);
}

TEST_F(ShotCycle, TheFirstSampleFixesTheSideAndDraggingAcrossCancelsUntilTheFingerComesBack) {
    // With no minimum travel, the samples below the launcher can be refused for their side alone.
    flow.aiming.underHopperAimMinDistance = 0.0f;
    Press(flow.Aim(kUpRight), 2);
    ASSERT_EQ(flow.aimingState->AimingSide(), 1);
    const size_t aims = flow.prediction.aims.size();
    const int cancelled = flow.aimingCancelled;

    MoveTo(flow.Aim(kDownRight), 2);
    EXPECT_EQ(flow.prediction.aims.size(), aims) << "below the launcher is the other side";
    EXPECT_GT(flow.aimingCancelled, cancelled);
    EXPECT_FALSE(flow.aimingState->StoredShotPrediction().has_value()) << "a rejected sample forgets the prediction";
    EXPECT_EQ(flow.aimingState->AimingSide(), 1);

    // Sides are above and below the launcher, not left and right, so coming back up on the left is
    // accepted although the aim began on the right.
    MoveTo(flow.Aim(kUpLeft), 2);
    EXPECT_GT(flow.prediction.aims.size(), aims);
    Lift();
    EXPECT_TRUE(flow.IsCurrent(flow.fly));
}

TEST_F(ShotCycle, AimingFromBelowNeedsALongDragAndShootsTheOtherWayUp) {
    flow.aiming.underHopperAimMinDistance = 150.0f;  // pixels of finger travel
    // Far enough from the launcher that the touch is not on it.
    const Vector2 below = flow.Aim(kDownRight, 2.5f);
    Press(below, 1);
    EXPECT_TRUE(flow.prediction.aims.empty()) << "no travel yet";
    // Dragging along the side below the launcher adds travel until it passes the minimum.
    for (int step = 1; step <= 4 && flow.prediction.aims.empty(); ++step) {
        MoveTo(flow.Aim(kDownRight, 2.5f + static_cast<float>(step) * 0.5f), 2);
    }
    ASSERT_FALSE(flow.prediction.aims.empty());
    EXPECT_GT(flow.aimingState->TouchDistance(), 150.0f);
    const Vector3 aim = flow.prediction.aims.back();
    EXPECT_GT(aim.y, 0.0f);
    EXPECT_LT(aim.x, 0.0f) << "a drag down to the right shoots up to the left";
}

TEST_F(ShotCycle, GoingToTheBackgroundWhileAimingEndsTheAim) {
    Press(flow.Aim(kUpRight), 2);
    ASSERT_TRUE(flow.IsCurrent(flow.aimingState));
    const int cancelled = flow.aimingCancelled;
    flow.bus.Fire(kq::lib::AppWentToBackgroundSignal{});
    EXPECT_TRUE(flow.IsCurrent(flow.interaction));
    // Exactly one more cancellation: leaving the state must not announce it twice.
    EXPECT_EQ(flow.aimingCancelled, cancelled + 1) << "leaving the aim fires the cancellation";
    EXPECT_FALSE(flow.aimingState->StoredShotPrediction().has_value());
    EXPECT_EQ(flow.aimingState->TouchDistance(), 0.0f);
    EXPECT_EQ(flow.Depth(), startDepth);
    // The finger is still down when the aim ends, so its later release must not fire a shot from
    // the interaction state.
    Lift();
    EXPECT_TRUE(flow.rackService.resolved.empty());
}

TEST_F(ShotCycle, TouchesThatDoNotStartAnAim) {
    struct Case {
        const char* name;
        bool overUi;
        bool onLauncher;
        Vector2 pixel;
        bool cancels;
    };
    const Case cases[] = {
        {"over the HUD", true, false, {100.0f, 1500.0f}, true},
        {"on the launcher", false, true, LevelFlow::kLauncherPixel, false},
        {"started off the screen", false, false, {-20.0f, 1500.0f}, false},
    };
    for (const Case& c : cases) {
        // The test function refers to the current case, so it is removed at the end of the round
        // before the loop moves on.
        flow.touch.SetUiHitTest([&c](Vector2) { return c.overUi; });
        const int cancelled = flow.aimingCancelled;
        const int f = flow.Frame();
        flow.script.Down(f, c.pixel);
        flow.script.Move(f + 1, c.pixel);
        flow.RunFrames(2);
        EXPECT_TRUE(flow.IsCurrent(flow.interaction)) << c.name;
        // Compares the count with its value before the touch, since earlier cases may already have
        // raised it.
        EXPECT_EQ(flow.aimingCancelled > cancelled, c.cancels) << c.name;
        flow.script.Up(flow.Frame());
        flow.RunFrames(1);
        flow.touch.SetUiHitTest(nullptr);
        // The launcher tap swaps; let it end.
        if (flow.IsCurrent(flow.hopperAnimating)) {
            ASSERT_TRUE(flow.launcher.View().swapDone);
            // Ends the swap by hand, as the view's animation would. One frame must follow, because
            // the state leaves in its per-frame work; otherwise the next case would start outside
            // the interaction.
            flow.launcher.View().swapDone();
            flow.RunFrames(1);
        }
    }
    EXPECT_TRUE(flow.prediction.aims.empty());
}

TEST_F(ShotCycle, TappingTheLauncherSwapsUnlessAPowerUpIsLoaded) {
    for (const bool powerUpLoaded : {false, true}) {
        // A fresh level for each round keeps the swap and the loaded power-up from affecting each
        // other.
        LevelFlow level;
        level.ReachPlay();
        if (powerUpLoaded) level.bus.Fire(s::RequestPowerUpForHopperSignal{kq::lib::rack::PowerUpType::ColorBomb});
        // A copy taken before the tap, so the comparison below sees whether the order or the
        // contents changed.
        const auto before = level.launcher.manager.EntitiesInHopper();
        level.Tap(LevelFlow::kLauncherPixel, 1);

        EXPECT_EQ(level.IsCurrent(level.hopperAnimating), !powerUpLoaded) << powerUpLoaded;
        EXPECT_EQ(level.buttonSounds, powerUpLoaded ? 0 : 1) << powerUpLoaded;
        EXPECT_EQ(level.launcher.manager.EntitiesInHopper() != before, !powerUpLoaded) << powerUpLoaded;
        EXPECT_TRUE(level.prediction.aims.empty()) << powerUpLoaded;
    }
}

TEST_F(ShotCycle, ThePausedSwapLeavesOnTheFirstUnpausedFrame) {
    flow.Tap(LevelFlow::kLauncherPixel, 1);
    ASSERT_TRUE(flow.IsCurrent(flow.hopperAnimating));
    EXPECT_EQ(flow.input.UiDisableRequests(), 1);
    EXPECT_EQ(flow.input.GesturesDisableRequests(), 1);

    flow.time.SetPaused(true, false);
    // The animation ends while the level is paused. The state does not react to the callback
    // itself but notices the end in its next tick, which the pause holds back.
    flow.launcher.View().swapDone();
    ASSERT_FALSE(flow.launcher.manager.IsAnimating());
    flow.RunFrames(3);
    EXPECT_TRUE(flow.IsCurrent(flow.hopperAnimating)) << "no per-frame work while paused";

    flow.time.SetPaused(false, false);
    flow.RunFrames(1);
    EXPECT_TRUE(flow.IsCurrent(flow.interaction));
    EXPECT_EQ(flow.Depth(), startDepth);
    // The requests are counted, so each one made on entering has to be given back on leaving, or
    // the UI and the gestures would stay blocked.
    EXPECT_EQ(flow.input.UiDisableRequests(), 0);
    EXPECT_EQ(flow.input.GesturesDisableRequests(), 0);
}

TEST_F(ShotCycle, WithNothingToReplayTheWinCheckRunsInTheFrameOfTheLanding) {
    Press(flow.Aim(kUp), 2);
    Lift();
    ASSERT_TRUE(flow.IsCurrent(flow.fly));
    const int64_t frame = engine::Time::FrameCount();
    // Stands for the bubble's arrival. The animations finish at once here, so the animation state,
    // the win check and the return all run inside this call.
    flow.bus.Fire(s::BubbleHitRackSignal{});
    EXPECT_EQ(engine::Time::FrameCount(), frame);
    EXPECT_EQ(flow.rackAnimations.triggered, 1);
    EXPECT_EQ(flow.gameMode.evaluations, 1);
    EXPECT_TRUE(flow.IsCurrent(flow.interaction));
    // A shot that play continues after adds five stack entries, because its states are pushed and
    // not unwound.
    EXPECT_EQ(flow.Depth(), startDepth + 5);
}

TEST_F(ShotCycle, TheBoardAnimationsHoldTheWinCheckUntilTheyEnd) {
    // Keeps the animations running until the test calls Finish.
    flow.rackAnimations.immediate = false;
    flow.grulk->PrepareAnimationTrigger(bs::GrulkAnimationParameters::HitGood);
    flow.Shoot();
    EXPECT_TRUE(flow.IsCurrent(flow.rackAnimating));
    EXPECT_EQ(flow.grulk->PreparedAnimationTrigger(), bs::GrulkAnimationParameters::None)
        << "the prepared reaction played when the animations started";
    flow.RunFrames(5);
    EXPECT_EQ(flow.gameMode.evaluations, 0);
    flow.rackAnimations.Finish();
    EXPECT_EQ(flow.gameMode.evaluations, 1);
    EXPECT_TRUE(flow.IsCurrent(flow.interaction));
    flow.rackAnimations.Finish();
    EXPECT_EQ(flow.gameMode.evaluations, 1) << "a later report reaches no state";
}

TEST_F(ShotCycle, TheWinCheckMapsTheStatusToItsTransition) {
    struct Case {
        bs::GameplayStatus status;
        int won;
        int offered;
        bool playing;
    };
    const Case cases[] = {
        {bs::GameplayStatus::InProgress, 0, 0, true},
        {bs::GameplayStatus::Win, 1, 0, false},
        {bs::GameplayStatus::Lose, 0, 1, false},
        {static_cast<bs::GameplayStatus>(7), 0, 0, true},
    };
    for (const Case& c : cases) {
        LevelFlow level;
        level.ReachPlay();
        level.gameMode.status = c.status;
        level.Shoot();
        // The counters show that the matching end state was entered exactly once and the other one
        // not at all.
        EXPECT_EQ(level.won->entries, c.won) << static_cast<int>(c.status);
        EXPECT_EQ(level.continueOffer->entries, c.offered) << static_cast<int>(c.status);
        EXPECT_EQ(level.IsCurrent(level.interaction), c.playing) << static_cast<int>(c.status);
    }
}

TEST_F(ShotCycle, FortyContinuedShotsLeaveTwoHundredMoreStackEntries) {
    for (int shot = 0; shot < 40; ++shot) {
        flow.Shoot();
        ASSERT_TRUE(flow.IsCurrent(flow.interaction)) << "shot " << shot;
    }
    EXPECT_EQ(flow.rackService.resolved.size(), 40u);
    // Five entries for each shot, 40 times 5. The growth is expected, so code that unwinds the
    // stack must not count on a fixed depth.
    EXPECT_EQ(flow.Depth(), startDepth + 200);
    // A cancelled aim unwinds only to the most recent interaction entry.
    flow.prediction.findsPath = false;
    flow.Tap(flow.Aim(kUp), 1);
    EXPECT_TRUE(flow.IsCurrent(flow.interaction));
    // If the aborted aim went back to the first interaction entry instead, the depth would fall to
    // startDepth.
    EXPECT_EQ(flow.Depth(), startDepth + 200);
}

// ---- Which samples aim ----------------------------------------------------------------------

TEST(AimSampleValidity, CaseTable) {
    const float right90 = 90.0f;
    // The side is 1 for above, -1 for below and 0 for still open; the distance is the finger's
    // travel. The last field is the expected shooting direction, which matters for valid cases
    // only.
    struct Case {
        const char* name;
        Vector3 direction;
        int side;
        float distance;
        float minAngle;
        float underHopperMin;
        bool valid;
        Vector3 aim;
    };
    const Vector3 up{0.0f, 1.0f, 0.0f};
    const Vector3 downRight = Vector3{0.6f, -0.8f, 0.0f};
    const Vector3 level{1.0f, 0.0f, 0.0f};
    // The angle limit is inclusive, while the travel must be greater than its minimum: 50 against
    // 50 fails, 60 passes. A level direction follows the rules for below, so it needs travel and
    // is negated. The flat cases rise by 0.141 over 0.99, about 8 degrees, and miss the limit of
    // 10 on either hand.
    const Case cases[] = {
        {"straight up, both limits at 90 included", up, 1, 0.0f, right90, 0.0f, true, up},
        {"just past the limits", up, 1, 0.0f, std::nextafter(right90, 100.0f), 0.0f, false, {}},
        {"above needs no travel", Vector3{0.6f, 0.8f, 0.0f}, 1, 0.0f, 10.0f, 50.0f, true, {0.6f, 0.8f, 0.0f}},
        {"side fixed below, aim above", up, -1, 100.0f, 10.0f, 0.0f, false, {}},
        {"side fixed above, aim below", downRight, 1, 100.0f, 10.0f, 0.0f, false, {}},
        {"below with travel: negated", downRight, -1, 60.0f, 10.0f, 50.0f, true, {-0.6f, 0.8f, 0.0f}},
        {"below with travel equal to the minimum", downRight, -1, 50.0f, 10.0f, 50.0f, false, {}},
        {"below without travel", downRight, -1, 0.0f, 10.0f, 0.0f, false, {}},
        {"level, limit above 0", level, 0, 100.0f, 10.0f, 0.0f, false, {}},
        {"level, no limit: negated", level, 0, 100.0f, 0.0f, 0.0f, true, {-1.0f, 0.0f, 0.0f}},
        {"too flat above", Vector3{0.99f, 0.141f, 0.0f}.Normalized(), 1, 0.0f, 10.0f, 0.0f, false, {}},
        {"too flat to the left", Vector3{-0.99f, 0.141f, 0.0f}.Normalized(), 1, 0.0f, 10.0f, 0.0f, false, {}},
    };
    for (const Case& c : cases) {
        bs::BubbleShooterConfiguration configuration;
        configuration.minShootingAngle = c.minAngle;
        configuration.underHopperAimMinDistance = c.underHopperMin;
        const auto aim = bs::AimingState::ValidAimDirection(c.direction, c.side, c.distance, configuration);
        ASSERT_EQ(aim.has_value(), c.valid) << c.name;
        // A rejected sample has no direction to compare.
        if (!aim) continue;
        EXPECT_NEAR(aim->x, c.aim.x, 1e-6f) << c.name;
        EXPECT_NEAR(aim->y, c.aim.y, 1e-6f) << c.name;
        EXPECT_NEAR(aim->z, c.aim.z, 1e-6f) << c.name;
    }
}

}  // namespace

/*
 * Drives an input manager with scripted fingers and checks the events, swipe classes and locks
 * that come out. The script places touches by frame number, the touch layer reads it, and the
 * manager turns the result into callbacks whose lambdas fill the vectors that the tests compare.
 * Script frames count from 0, so RunFrames(2) plays frames 0 and 1. Locks and the move to the
 * background arrive over the signal bus and take effect while the signal is being fired, without
 * waiting for a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "level/input/ButtonPressedSignal.hpp"
#include "level/input/InputManager.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/input/ScriptedTouchSource.hpp"

namespace {

using engine::Vector2;
using kq::lib::input::ButtonPressedSignal;
using kq::lib::input::InputGesture;
using kq::lib::input::InputManager;
using kq::lib::input::SwipeConfiguration;
using kq::lib::input::SwipeDirection;
using kq::lib::input::SwipeSpeed;
using kq::lib::signals::ChangeInputStateSignal;

// A project bus, the touch layer fed by a script, and the manager ticked by a fixed-step loop.
class InputManagerTest : public ::testing::Test {
protected:
    InputManagerTest() : manager(bus, touch) {
        // The signals are declared before the subscription below and before the manager is
        // initialized, so the bus knows them by the time they are used.
        bus.DeclareSignal<ChangeInputStateSignal>();
        bus.DeclareSignal<kq::lib::AppWentToBackgroundSignal>();
        bus.DeclareSignal<ButtonPressedSignal>();
        bus.Subscribe<ButtonPressedSignal>(this, [this](const ButtonPressedSignal& s) { buttons.push_back(s.Button()); });
        touch.SetSource(&script);
        manager.Initialize();
        loop.AddTickable(manager);
        // 10% and 5% of the 1080-pixel headless screen; 200 px/s separates slow from fast.
        manager.SetupSwipeConfiguration(SwipeConfiguration{5.0f, 10.0f, 200.0f});
        manager.OnTouchStart.Add(this, [this](const InputGesture&) { log.push_back("start"); });
        manager.OnTouchUp.Add(this, [this](const InputGesture&) { log.push_back("up"); });
        manager.OnSwipeStart.Add(this, [this](const InputGesture&) { log.push_back("swipe start"); });
        manager.OnSwipeEnd.Add(this, [this](const InputGesture&) { log.push_back("swipe end"); });
        manager.OnTouchDown.Add(this, [this](const InputGesture&) { ++held; });
        manager.OnScreenSwipe.Add(this, [this](Vector2, Vector2 total, SwipeDirection d, SwipeSpeed s) {
            screenSwipes.push_back({total, d, s});
        });
        // The end event reports no direction, so the empty braces only fill the field; tests must
        // not read a direction from swipeEnds.
        manager.OnScreenSwipeEnd.Add(this, [this](Vector2 total, SwipeSpeed s) { swipeEnds.push_back({total, {}, s}); });
    }
    // The destructor body runs before the members are destroyed, so the bus, the touch layer and
    // the recording vectors still exist during Dispose.
    ~InputManagerTest() override { manager.Dispose(); }

    struct Report {
        Vector2 total;
        SwipeDirection direction;
        SwipeSpeed speed;
    };

    engine::FrameLoop loop;
    di::SignalBus bus;
    input::ScriptedTouchSource script;
    input::TouchInput touch;
    InputManager manager;
    std::vector<std::string> log;
    std::vector<std::string> buttons;
    std::vector<Report> screenSwipes;
    std::vector<Report> swipeEnds;
    int held = 0;
};

TEST(SwipeDirectionTest, TheFirstAxisWithinTheToleranceWins) {
    // Angles run clockwise from up, with y growing upward: 90 gives (1, 0), which is right, and
    // 180 gives (0, -1), which is down.
    auto at = [](float degreesFromUp) {
        const float r = degreesFromUp * 3.14159265f / 180.0f;
        return Vector2{std::sin(r), std::cos(r)};
    };
    // The cases hold the tolerance between a dot product of 0.819, refused, and 0.866, accepted.
    // At 135 degrees both right and down give about 0.707, so neither wins, and a zero delta must
    // give Other although it cannot be normalized.
    const struct {
        Vector2 delta;
        SwipeDirection expected;
    } cases[] = {
        {at(30), SwipeDirection::Up},       // dot 0.866
        {at(35), SwipeDirection::Other},    // dot 0.819
        {at(-30), SwipeDirection::Up},
        {at(180), SwipeDirection::Down},
        {at(90), SwipeDirection::Right},
        {at(-90) * 40.0f, SwipeDirection::Left},  // the length does not matter
        {at(120), SwipeDirection::Right},  // 30 degrees from right
        {at(135), SwipeDirection::Other},
        {{0, 0}, SwipeDirection::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InputManager::GetSwipeDirection(c.delta), c.expected) << c.delta.x << "," << c.delta.y;
    }
}

TEST_F(InputManagerTest, TheSlowThresholdIsAPercentOfTheScreenWidthInPixels) {
    EXPECT_FLOAT_EQ(manager.ThresholdSlowSwipe(), 108.0f);
    EXPECT_FLOAT_EQ(manager.ThresholdFastSwipe(), 54.0f);
    EXPECT_FLOAT_EQ(touch.SwipeThreshold(), 108.0f * touch.ScalingFactor());
    // 107 pixels is no swipe yet; one more pixel starts it.
    script.Down(0, {500, 500}).Move(1, {500, 607}).Move(2, {500, 608}).Up(3);
    loop.RunFrames(2);
    EXPECT_FALSE(manager.IsSwiping());
    loop.RunFrames(2);
    // The end of the swipe is reported before the lift of the finger, though both belong to frame
    // 3.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "swipe start", "swipe end", "up"}));
    EXPECT_EQ(held, 3);  // every frame the finger was down
}

TEST_F(InputManagerTest, ASwipeKeepsTheSpeedClassItWasGivenFirst) {
    const struct {
        const char* name;
        float slowPixelsPerFrame;  // until well past the slow threshold
        SwipeSpeed expected;
    } cases[] = {{"slow drag, then a flick", 2.0f, SwipeSpeed::Slow}, {"fast drag", 20.0f, SwipeSpeed::Fast}};
    for (const auto& c : cases) {
        screenSwipes.clear();
        swipeEnds.clear();
        // The slow case takes 75 frames for 150 pixels, at 120 px/s. The fast case takes 7, as 7.5
        // is cut down, and covers 140 pixels at 1200 px/s. Both distances pass the 108-pixel
        // threshold before the flick begins.
        const int slowFrames = static_cast<int>(150.0f / c.slowPixelsPerFrame);
        // Assigned in place because the touch layer holds the address of this object. The new
        // script starts again at frame 0, however many frames the loop has run.
        script = input::ScriptedTouchSource();
        script.Down(0, {500, 100})
            .Drag(1, slowFrames, {500, 100 + c.slowPixelsPerFrame * slowFrames})
            .Drag(1 + slowFrames, 20, {500, 1900})
            .Up(21 + slowFrames);
        // Plays frames 0 to 21 + slowFrames, so the lift is included and the swipe is over before
        // the next case.
        loop.RunFrames(22 + slowFrames);
        ASSERT_FALSE(screenSwipes.empty()) << c.name;
        for (const Report& r : screenSwipes) {
            EXPECT_EQ(r.speed, c.expected) << c.name;
            EXPECT_EQ(r.direction, SwipeDirection::Up) << c.name;
        }
        // The whole swipe ended well above the speed border, so the class came from its start.
        const float age = static_cast<float>(21 + slowFrames) / 60.0f;
        // In the slow case 1800 pixels in 96 frames, or 1.6 s, make 1125 px/s, yet the class must
        // still be Slow.
        EXPECT_GT(swipeEnds.at(0).total.Magnitude() / age, 200.0f) << c.name;
        EXPECT_EQ(swipeEnds.at(0).speed, c.expected) << c.name;
        // The first report may not come before the finger has travelled the threshold of its
        // class.
        EXPECT_GE(screenSwipes.front().total.Magnitude(), c.expected == SwipeSpeed::Slow ? 108.0f : 54.0f) << c.name;
    }
}

TEST_F(InputManagerTest, SwitchingGesturesOffMidSwipeEndsItAndSilencesTouches) {
    script.Down(0, {500, 100}).Drag(1, 10, {500, 400}).Drag(11, 10, {500, 700}).Up(21);
    // Frames 0 to 7 move the finger about 210 pixels, at 30 a frame, so the swipe is under way and
    // fast.
    loop.RunFrames(8);
    ASSERT_TRUE(manager.IsSwiping());
    ASSERT_FALSE(screenSwipes.empty());
    // The first argument is for the UI and the second for gestures. An empty value leaves its side
    // alone, which is why the UI is still enabled at the end.
    bus.Fire(ChangeInputStateSignal(std::nullopt, false));
    EXPECT_FALSE(manager.IsSwiping());
    ASSERT_EQ(swipeEnds.size(), 1u);
    EXPECT_EQ(swipeEnds[0].speed, SwipeSpeed::Fast);
    EXPECT_EQ(log.back(), "swipe end");
    const int heldBefore = held;
    loop.RunFrames(20);
    EXPECT_EQ(held, heldBefore);
    EXPECT_EQ(log.back(), "swipe end");  // no touch up either
    EXPECT_TRUE(manager.IsUiEnabled());
}

TEST_F(InputManagerTest, CountedLocksNeedAMatchingOnUnlessForced) {
    // With one argument the signal locks both the UI and the gestures. Two locks and one release
    // leave a count of 1, so the touch in frames 0 and 1 goes unreported.
    bus.Fire(ChangeInputStateSignal(false));
    bus.Fire(ChangeInputStateSignal(false));
    bus.Fire(ChangeInputStateSignal(true));
    script.Down(0, {10, 10}).Up(1).Down(3, {10, 10}).Up(4);
    loop.RunFrames(2);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(manager.IsUiEnabled());
    EXPECT_EQ(manager.GesturesDisableRequests(), 1);
    bus.Fire(ChangeInputStateSignal(true, true, true));
    loop.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "up"}));
    EXPECT_TRUE(manager.IsUiEnabled());
}

TEST_F(InputManagerTest, TheBackButtonIsCancelOnlyWithoutAUiLock) {
    bool uiSwitch = true;
    manager.SetUiEventSystem([&](bool on) { uiSwitch = on; });
    script.Back(0).Back(2);
    bus.Fire(ChangeInputStateSignal(false, std::nullopt));
    EXPECT_FALSE(uiSwitch);
    // The press in frame 0 falls under the lock and is dropped, not queued: after the release only
    // the press in frame 2 arrives, hence a single Cancel.
    loop.RunFrames(2);
    EXPECT_TRUE(buttons.empty());
    bus.Fire(ChangeInputStateSignal(true, std::nullopt));
    EXPECT_TRUE(uiSwitch);
    loop.RunFrames(2);
    EXPECT_EQ(buttons, (std::vector<std::string>{"Cancel"}));
}

TEST_F(InputManagerTest, GoingToTheBackgroundEndsTheSwipeAndTheSetupClearsLocks) {
    script.Down(0, {500, 100}).Drag(1, 10, {500, 400});
    loop.RunFrames(8);
    ASSERT_TRUE(manager.IsSwiping());
    bus.Fire(kq::lib::AppWentToBackgroundSignal{});
    EXPECT_FALSE(manager.IsSwiping());
    EXPECT_EQ(swipeEnds.size(), 1u);

    bus.Fire(ChangeInputStateSignal(false));
    bus.Fire(ChangeInputStateSignal(false));
    // A new setup resets both counts to 0 even with two locks pending, so a release that comes
    // later has no lock left to match.
    manager.SetupSwipeConfiguration(SwipeConfiguration{});
    EXPECT_EQ(manager.UiDisableRequests(), 0);
    EXPECT_EQ(manager.GesturesDisableRequests(), 0);
}

TEST_F(InputManagerTest, AGestureTellsWhereItStartedAndProjectsTheFinger) {
    touch.SetUiHitTest([](Vector2 p) { return p.y > 1800; });
    touch.SetWorldProjector([](Vector2 p, float d) { return engine::Vector3{p.x, p.y, d}; });
    std::vector<InputGesture> starts;
    // The gestures are copied into the vector, so the checks below question them after both
    // touches have ended.
    manager.OnTouchStart.Add(&starts, [&](const InputGesture& g) { starts.push_back(g); });
    script.Down(0, {100, 1900}).Up(1).Down(2, {-5, 300}).Up(3);
    loop.RunFrames(4);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_TRUE(starts[0].StartedOverUi());
    EXPECT_FALSE(starts[0].StartedOutOfScreen());
    EXPECT_FALSE(starts[1].StartedOverUi());
    EXPECT_TRUE(starts[1].StartedOutOfScreen());
    // The projector set above passes the distance through as z, so the 12 shows that the argument
    // reaches it.
    EXPECT_EQ(starts[1].GetWorldPosition(12), (engine::Vector3{-5, 300, 12}));
    EXPECT_EQ(starts[1].SwipeDirection(), SwipeDirection::Other);
}

}  // namespace

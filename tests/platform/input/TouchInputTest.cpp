/*
 * Drives the touch layer with scripted input and checks the fingers, callbacks, keys and wheels it
 * reports. A script holds events by frame number, and each Update plays one frame, starting at
 * frame 0, so the number of Update calls decides how far a script has run. The layer keeps a
 * pointer to the script, which therefore has to outlive it. The later tests cover the script
 * itself, written in code or read from JSON, and what happens when the JSON is malformed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.hpp"
#include "platform/input/ScriptedTouchSource.hpp"
#include "platform/input/TouchInput.hpp"

namespace {

using engine::Vector2;
using input::Finger;
using input::ScriptedTouchSource;
using input::TouchInput;

constexpr float Step = 1.0f / 60.0f;

// Records every callback of a layer as "down 0 (x,y)" lines.
struct Recorder {
    // The handlers capture this and are never removed, so a recorder must not be moved and the
    // layer must not be updated after the recorder is gone.
    explicit Recorder(TouchInput& touch) {
        touch.OnFingerDown.Add(this, [this](const Finger& f) { Record("down", f); });
        touch.OnFingerUpdate.Add(this, [this](const Finger& f) { Record("held", f); });
        touch.OnFingerUp.Add(this, [this](const Finger& f) { Record("up", f); });
    }
    void Record(const char* what, const Finger& f) {
        // The casts cut off fractions, so a line shows whole pixels only.
        lines.push_back(std::string(what) + " " + std::to_string(f.Index) + " (" +
                        std::to_string(static_cast<int>(f.ScreenPosition.x)) + "," +
                        std::to_string(static_cast<int>(f.ScreenPosition.y)) + ")");
        // A copy, taken because the layer's own finger changes with later updates. Entry i belongs
        // to line i.
        fingers.push_back(f);
    }
    std::vector<std::string> lines;
    std::vector<Finger> fingers;
};

// The frame of the down also sends a held call at the same place, so (100,200) appears twice. The
// up in frame 3 has no position and keeps the last one, (130,260). Frame 4 is empty, and the tap
// in frame 5 sends no held call.
TEST(TouchInputTest, AFingerIsDownHeldEveryFrameAndUpInOrder) {
    ScriptedTouchSource script;
    script.Down(0, {100, 200}).Move(1, {110, 230}).Move(2, {130, 260}).Up(3).Down(5, {7, 8}).Up(5);
    TouchInput touch;
    touch.SetSource(&script);
    Recorder rec(touch);
    for (int i = 0; i < 6; ++i) touch.Update(Step);
    const std::vector<std::string> expected = {
        "down 0 (100,200)", "held 0 (100,200)", "held 0 (110,230)", "held 0 (130,260)", "up 0 (130,260)",
        "down 0 (7,8)",     "up 0 (7,8)",  // a tap within one frame still goes down before it goes up
    };
    EXPECT_EQ(rec.lines, expected);
    EXPECT_TRUE(touch.Fingers().empty());
    EXPECT_TRUE(script.Finished());
}

// After three frames the last step is (130 - 100, 180 - 140) = (30,40), and the swipe since the
// start is (130 - 100, 180 - 100) = (30,80). The scaled forms multiply by 0.5.
TEST(TouchInputTest, DeltasAgesAndScaledMovementFollowTheFinger) {
    ScriptedTouchSource script;
    script.Down(0, {100, 100}).Move(1, {100, 140}).Move(2, {130, 180});
    TouchInput touch;
    touch.SetScalingFactor(0.5f);
    touch.SetSource(&script);
    for (int i = 0; i < 3; ++i) touch.Update(Step);
    ASSERT_EQ(touch.Fingers().size(), 1u);
    const Finger& f = touch.Fingers()[0];
    EXPECT_EQ(f.ScreenDelta(), (Vector2{30, 40}));
    EXPECT_EQ(f.ScaledDelta(), (Vector2{15, 20}));
    EXPECT_EQ(f.SwipeScreenDelta(), (Vector2{30, 80}));
    EXPECT_EQ(f.SwipeScaledDelta(), (Vector2{15, 40}));
    EXPECT_EQ(f.StartScreenPosition, (Vector2{100, 100}));
    EXPECT_FLOAT_EQ(f.Age, 2 * Step);  // 0 on the frame it went down
}

// The nested block shows that the newest layer becomes the instance and that the earlier one takes
// over again when it is destroyed.
TEST(TouchInputTest, TheScalingFactorComesFromTheDensity) {
    TouchInput touch;  // the headless device has 480 dpi
    EXPECT_FLOAT_EQ(touch.ScalingFactor(), TouchInput::ReferenceDpi / 480.0f);
    EXPECT_EQ(TouchInput::Instance(), &touch);
    {
        TouchInput newer;
        EXPECT_EQ(TouchInput::Instance(), &newer);
    }
    EXPECT_EQ(TouchInput::Instance(), &touch);
}

// StartedOverGui is settled when the finger goes down and is not recomputed; IsOverGui follows the
// current position. Finger 0 went down at x = 10 before a hit test existed, so it stays false
// although 10 is below 100. Finger 1 goes down at the same point afterwards and gets true for
// both.
TEST(TouchInputTest, OverUiAsksTheRegisteredHitTestNowAndAtTheStart) {
    ScriptedTouchSource script;
    script.Down(0, {10, 10}).Move(1, {500, 500}).Down(2, {10, 10}, 1);
    TouchInput touch;
    touch.SetSource(&script);
    touch.Update(Step);
    EXPECT_FALSE(touch.Fingers()[0].StartedOverGui);  // nothing registered: never over UI
    touch.SetUiHitTest([](Vector2 p) { return p.x < 100; });
    touch.Update(Step);
    touch.Update(Step);
    ASSERT_EQ(touch.Fingers().size(), 2u);
    EXPECT_FALSE(touch.Fingers()[0].StartedOverGui);
    EXPECT_FALSE(touch.Fingers()[0].IsOverGui);
    EXPECT_TRUE(touch.Fingers()[1].StartedOverGui);
    EXPECT_TRUE(touch.Fingers()[1].IsOverGui);
}

// Without a projector the query logs an error and returns zero. With one, the point (300,400) at
// distance 10 becomes (3,4,10).
TEST(TouchInputTest, WorldPositionsUseTheRegisteredCamera) {
    ScriptedTouchSource script;
    script.Down(0, {300, 400});
    TouchInput touch;
    touch.SetSource(&script);
    touch.Update(Step);
    // Capturing starts after the update, so the message must come from the position query.
    engine::CaptureLogSink log;
    EXPECT_EQ(touch.Fingers()[0].GetWorldPosition(10), engine::Vector3::Zero());
    EXPECT_TRUE(log.Contains("no camera", engine::LogLevel::Error));
    touch.SetWorldProjector([](Vector2 p, float d) { return engine::Vector3{p.x / 100, p.y / 100, d}; });
    touch.Update(Step);
    EXPECT_EQ(touch.Fingers()[0].GetWorldPosition(10), (engine::Vector3{3, 4, 10}));
}

// The first handler removes the second while the same event is being sent, and the second must be
// skipped in that very round.
TEST(TouchInputTest, AHandlerRemovedDuringAnEventIsNotCalledLater) {
    ScriptedTouchSource script;
    script.Down(0, {1, 1});
    TouchInput touch;
    touch.SetSource(&script);
    int first = 0, second = 0;
    // Only the addresses of these two are used, as keys for the handlers.
    int a = 0, b = 0;
    touch.OnFingerDown.Add(&a, [&](const Finger&) {
        ++first;
        touch.OnFingerDown.Remove(&b);
    });
    touch.OnFingerDown.Add(&b, [&](const Finger&) { ++second; });
    touch.Update(Step);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(touch.OnFingerDown.Has(&b));
    // The key is already gone, so a second removal reports false.
    EXPECT_FALSE(touch.OnFingerDown.Remove(&b));
}

// A missing finger number in the JSON means finger 0, and an up without a position ends at the
// last known one. Both forms are played side by side, frame by frame, and must produce the same
// lines.
TEST(ScriptedTouchSourceTest, TheJsonFormReplaysLikeTheCodeForm) {
    auto parsed = ScriptedTouchSource::Parse(R"({"events": [
        {"frame": 0, "type": "down", "x": 540, "y": 300},
        {"frame": 1, "type": "move", "x": 540, "y": 340},
        {"frame": 2, "type": "up"},
        {"frame": 3, "type": "down", "x": 5, "y": 6, "finger": 2},
        {"frame": 4, "type": "up", "x": 9, "y": 9, "finger": 2},
        {"frame": 4, "type": "back"}]})");
    ASSERT_TRUE(parsed.has_value());
    ScriptedTouchSource coded;
    coded.Down(0, {540, 300}).Move(1, {540, 340}).Up(2).Down(3, {5, 6}, 2).Up(4, {9, 9}, 2).Back(4);
    TouchInput fromJson, fromCode;
    fromJson.SetSource(&*parsed);
    fromCode.SetSource(&coded);
    Recorder a(fromJson), b(fromCode);
    std::vector<bool> backs;
    for (int i = 0; i < 5; ++i) {
        fromJson.Update(Step);
        fromCode.Update(Step);
        backs.push_back(fromJson.BackReleased());
    }
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.lines.back(), "up 2 (9,9)");
    EXPECT_EQ(a.lines[3], "up 0 (540,340)");
    EXPECT_EQ(backs, (std::vector<bool>{false, false, false, false, true}));
}

// Each text breaks one thing: no JSON, no event list, then a missing frame, position, wheel amount
// or key, an unknown type or key name, or a finger that is not a number. One bad event rejects the
// whole script.
TEST(ScriptedTouchSourceTest, ABrokenScriptLogsAndGivesNone) {
    const char* cases[] = {
        "not json",
        R"({"steps": []})",
        R"({"events": [{"type": "down", "x": 1, "y": 1}]})",
        R"({"events": [{"frame": 0, "type": "down"}]})",
        R"({"events": [{"frame": 0, "type": "pinch", "x": 1, "y": 1}]})",
        R"({"events": [{"frame": 0, "type": "down", "x": 1, "y": 1, "finger": "one"}]})",
        R"({"events": [{"frame": 0, "type": "wheel", "x": 1, "y": 1}]})",
        R"({"events": [{"frame": 0, "type": "wheel", "dy": 1}]})",
        R"({"events": [{"frame": 0, "type": "key", "key": "NoSuchKey"}]})",
        R"({"events": [{"frame": 0, "type": "key"}]})",
    };
    for (const char* text : cases) {
        // A new capture for each text, so an earlier error cannot satisfy the check for a later
        // one.
        engine::CaptureLogSink log;
        EXPECT_FALSE(ScriptedTouchSource::Parse(text).has_value()) << text;
        EXPECT_TRUE(log.Contains("Touch script", engine::LogLevel::Error)) << text;
    }
}

// A scripted key is pressed and released in its frame, named as SDL spells it whatever the
// script's letter case; only the editing keys also reach a text field.
TEST(ScriptedTouchSourceTest, AScriptedKeyIsReleasedByItsSdlNameAndEditingKeysArePressedToo) {
    auto parsed = ScriptedTouchSource::Parse(R"({"events": [
        {"frame": 1, "type": "key", "key": "t"},
        {"frame": 1, "type": "key", "key": "space"},
        {"frame": 2, "type": "key", "key": "Backspace"}]})");
    ASSERT_TRUE(parsed.has_value());
    TouchInput layer;
    layer.SetSource(&*parsed);
    layer.Update(Step);
    // This update plays frame 0, which has no events; the keys start in frame 1.
    EXPECT_TRUE(layer.KeysReleased().empty());
    layer.Update(Step);
    EXPECT_EQ(layer.KeysReleased(), (std::vector<std::string>{"T", "Space"}));
    EXPECT_TRUE(layer.KeysPressed().empty());
    layer.Update(Step);
    EXPECT_EQ(layer.KeysReleased(), (std::vector<std::string>{"Backspace"}));
    EXPECT_EQ(layer.KeysPressed(), (std::vector<input::Key>{input::Key::Backspace}));
    layer.Update(Step);
    EXPECT_TRUE(layer.KeysReleased().empty());
    EXPECT_TRUE(layer.KeysPressed().empty());
}

// Two wheel events in one frame stay separate and keep their script order. The direction left out
// of an event counts as 0.
TEST(ScriptedTouchSourceTest, AScriptedWheelTurnsOnItsFrameAtItsPoint) {
    auto parsed = ScriptedTouchSource::Parse(R"({"events": [
        {"frame": 1, "type": "wheel", "x": 540, "y": 300, "dy": -3},
        {"frame": 1, "type": "wheel", "x": 10, "y": 20, "dx": 2}]})");
    ASSERT_TRUE(parsed.has_value());
    TouchInput layer;
    layer.SetSource(&*parsed);
    layer.Update(Step);
    EXPECT_TRUE(layer.Wheels().empty());
    layer.Update(Step);
    ASSERT_EQ(layer.Wheels().size(), 2u);
    EXPECT_EQ(layer.Wheels()[0].Position, (engine::Vector2{540, 300}));
    EXPECT_EQ(layer.Wheels()[0].Delta, (engine::Vector2{0, -3}));
    EXPECT_EQ(layer.Wheels()[1].Delta, (engine::Vector2{2, 0}));
    EXPECT_TRUE(layer.Fingers().empty());
    layer.Update(Step);
    EXPECT_TRUE(layer.Wheels().empty());
}

// From (0,0) to (0,100) in four moves of 25, one in each of frames 1 to 4.
TEST(ScriptedTouchSourceTest, ADragMovesInEqualStepsOntoTheTarget) {
    ScriptedTouchSource script;
    script.Down(0, {0, 0}).Drag(1, 4, {0, 100});
    TouchInput touch;
    touch.SetSource(&script);
    Recorder rec(touch);
    for (int i = 0; i < 5; ++i) touch.Update(Step);
    EXPECT_EQ(rec.lines.back(), "held 0 (0,100)");
    // Entry 0 is the down and entry 1 the held call of frame 0, so entry 3 belongs to frame 2,
    // where y goes from 25 to 50.
    EXPECT_EQ(rec.fingers[3].ScreenDelta(), (Vector2{0, 25}));
}

}  // namespace

// The panel strip: panels asked for in order and loading in any order, the swipe-end rules, the
// overscroll and locked-neighbour limits, the moves that lock UI input while they run, and a panel
// that cannot be made.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "level/input/ButtonPressedSignal.hpp"
#include "level/input/InputManager.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/input/ScriptedTouchSource.hpp"
#include "platform/storyboard/CanvasController.hpp"
#include "platform/tween/TweenManager.hpp"
#include "ui/metagame/MetagamePanelMenuController.hpp"

namespace {

using namespace qb::ui::metagame;
using kq::lib::input::SwipeSpeed;

// Position in this list is the panel's index everywhere below: AddPanel runs in this order, and
// `requests[i]`, `controllers[i]` and the numbers in the case tables mean the same panel. The
// Village is 2, so moving a name changes what the tests expect.
const std::vector<std::string> kPanels = {"Shop", "Collection", "Village", "Challenges", "Social"};
// Width of one panel. Swipe distances and shifts are fractions of it, and panel i rests at `-i *
// kCell`, so the Village sits at -2000.
constexpr float kCell = 1000.0f;

// Keeps the loader's callbacks instead of answering them, so a test decides when and in what order
// panels arrive, and records the strip's signals as short strings and numbers to compare.
class MetagamePanelMenuControllerTest : public ::testing::Test {
protected:
    MetagamePanelMenuControllerTest() : input(bus, touch) {
        touch.SetSource(&script);
        input.Initialize();
        // The index comparison runs inside the handler, so the strip has to update its own index
        // before it fires the signal.
        bus.Subscribe<PanelFocusChangedSignal>(this, [this](const PanelFocusChangedSignal& s) {
            focus.push_back(s.PanelType() + (s.Instant() ? " instant" : " animated"));
            EXPECT_EQ(s.Index(), strip.PanelIndex());
        });
        bus.Subscribe<MetagamePanelsPositionChangedSignal>(
            this, [this](const MetagamePanelsPositionChangedSignal& s) { shifts.push_back(s.Shift()); });
        // Subscriptions come before Init and AddPanel, so nothing the strip fires while loading
        // goes unrecorded.
        strip.Init(
            [this](const std::string& name, std::function<void(storyboard::CanvasController*)> done) {
                requests.push_back({name, std::move(done)});
            },
            kCell);
        // `onPanelVisibility` is a direct callback, not a bus signal; its entries keep the order
        // of the calls, which the loading test compares exactly.
        strip.onPanelVisibility = [this](storyboard::CanvasController& panel, bool visible) {
            visibility.push_back(NameOf(&panel) + (visible ? " shown" : " hidden"));
        };
    }
    ~MetagamePanelMenuControllerTest() override { input.Dispose(); }

    // Identifies a panel by address, since the five controllers are plain and otherwise alike.
    std::string NameOf(const storyboard::CanvasController* panel) const {
        for (size_t i = 0; i < kPanels.size(); ++i) {
            if (panel == &controllers[i]) return kPanels[i];
        }
        return "?";
    }
    // Asks for the five panels (the Village auto-focused) and loads them in the given order;
    // a negative entry -i-1 fails panel i.
    void Load(const std::vector<int>& order) {
        // The five requests must be stored before the loop below, which picks them by index.
        for (const auto& name : kPanels) strip.AddPanel(name, name == "Village");
        strip.WaitUntilReady([this] { ++ready; });
        for (int i : order) {
            if (i >= 0) {
                requests[size_t(i)].done(&controllers[size_t(i)]);
            } else {
                // The extra 1 lets panel 0 fail too, as -0 is just 0: -1 fails panel 0 and -4
                // fails panel 3. A null controller is how the loader reports the failure.
                requests[size_t(-i - 1)].done(nullptr);
            }
            // The strip is stepped by hand after each answer, so an arrival is handled before the
            // next one comes.
            strip.Step();
        }
    }
    void LoadAll() { Load({0, 1, 2, 3, 4}); }
    // Enough frames for a strip move to end; only then does ShownX match the target and the input
    // lock come off.
    void Settle() { loop.RunFrames(30); }
    // Positive distances drag right, towards the lower index. While the finger is down the signal
    // carries SwipeSpeed::None whatever `speed` says; the speed counts only on release.
    void Swipe(float distance, bool ended, SwipeSpeed speed = SwipeSpeed::Slow) {
        bus.Fire(UpdatePanelsPositionSignal(distance, ended, ended ? speed : SwipeSpeed::None));
    }
    // Requests are counted, so zero means that each lock taken by a move was released again.
    void ExpectInputBackToNormal() {
        EXPECT_EQ(input.UiDisableRequests(), 0);
        EXPECT_EQ(input.GesturesDisableRequests(), 0);
    }

    // A member with a constructor, so that the signals are declared right after the bus and before
    // the input manager and the strip are built on it.
    struct Declarations {
        explicit Declarations(di::SignalBus& bus) {
            bus.DeclareSignal<kq::lib::signals::ChangeInputStateSignal>();
            bus.DeclareSignal<kq::lib::AppWentToBackgroundSignal>();
            bus.DeclareSignal<kq::lib::input::ButtonPressedSignal>();
            bus.DeclareSignal<PanelFocusChangedSignal>();
            bus.DeclareSignal<UpdatePanelsPositionSignal>();
            bus.DeclareSignal<MetagamePanelsPositionChangedSignal>();
        }
    };
    struct Request {
        std::string name;
        std::function<void(storyboard::CanvasController*)> done;
    };

    // Members are built top to bottom and destroyed in reverse, so the order matters: the strip
    // goes while the bus and the tween manager still exist.
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    di::SignalBus bus;
    Declarations declarations{bus};
    input::ScriptedTouchSource script;
    input::TouchInput touch;
    kq::lib::input::InputManager input;
    MetagamePanelMenuController strip{bus};
    storyboard::CanvasController controllers[5];
    std::vector<Request> requests;
    std::vector<std::string> focus;
    std::vector<std::string> visibility;
    std::vector<float> shifts;
    int ready = 0;
};

// Only panels 2 and 4 arrive at first. The Village takes the focus without waiting for the rest,
// while the ready action waits for all five.
TEST_F(MetagamePanelMenuControllerTest, PanelsLoadingInAnyOrderKeepTheirIndexAndTheVillageTakesTheFocusAtOnce) {
    Load({2, 4});
    EXPECT_EQ(strip.PanelIndex(), 2);
    EXPECT_EQ(focus, std::vector<std::string>{"Village instant"});
    EXPECT_FLOAT_EQ(strip.ShownX(), -2 * kCell);
    EXPECT_EQ(ready, 0);
    // Focusing a panel that has not loaded yet changes nothing.
    engine::CaptureLogSink log;
    strip.FocusPanel("Challenges", false);
    EXPECT_EQ(strip.PanelIndex(), 2);
    EXPECT_TRUE(log.Contains("no loaded panel Challenges", engine::LogLevel::Warning));
    for (int i : {3, 0, 1}) {
        requests[size_t(i)].done(&controllers[i]);
        strip.Step();
    }
    EXPECT_EQ(ready, 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(strip.GetPanelController(kPanels[size_t(i)]), &controllers[i]) << i;
    EXPECT_EQ(strip.PanelsLoading(), 0);
    // Panels other than the focused Village are hidden as they arrive, in arrival order 4, 3, 0,
    // 1. Once the last is in, all five are shown in strip order.
    EXPECT_EQ(visibility, (std::vector<std::string>{"Social hidden", "Challenges hidden", "Shop hidden",
                                                    "Collection hidden", "Shop shown", "Collection shown",
                                                    "Village shown", "Challenges shown", "Social shown"}));
    strip.Step();
    EXPECT_EQ(ready, 1) << "the ready action runs once";
    ExpectInputBackToNormal();
}

// The -4 makes panel 3, Challenges, fail. Its slot stays in place, so Social keeps index 4.
TEST_F(MetagamePanelMenuControllerTest, APanelThatCannotBeMadeIsLoggedAndLeftAnEmptyInactiveSlot) {
    engine::CaptureLogSink log;
    Load({0, 1, 2, -4, 4});
    EXPECT_EQ(ready, 1) << "the strip does not wait for it forever";
    EXPECT_TRUE(log.Contains("The main screen's panel Challenges could not be loaded", engine::LogLevel::Error));
    EXPECT_TRUE(strip.IsPanelEmpty(3));
    EXPECT_FALSE(strip.IsPanelActive(3));
    EXPECT_EQ(strip.GetPanelController("Social"), &controllers[4]) << "later indexes hold";
    // A slow long swipe towards it stays on the Village, the drag only peeks.
    Swipe(-0.6f, false);
    // The peek is a cap, not a proportion: -0.6 gives -0.15 here, and -0.5 gives the same in the
    // drag limits test.
    EXPECT_FLOAT_EQ(shifts.back(), -0.15f);
    Swipe(-0.6f, true);
    EXPECT_EQ(strip.PanelIndex(), 2);
    Settle();
    ExpectInputBackToNormal();
}

// Direction alone decides a fast swipe, so 0.05 is enough; a slow one snaps back at 0.4 and moves
// on at 0.6. Even -0.9 moves a single panel, and the strip's ends and locked neighbours hold it
// where it is.
TEST_F(MetagamePanelMenuControllerTest, TheSwipeEndRules) {
    const struct {
        const char* name;
        int from;
        float distance;
        SwipeSpeed speed;
        const char* inactive;  // a panel with its content off, or null
        int to;
    } cases[] = {
        {"fast right, short", 2, 0.05f, SwipeSpeed::Fast, nullptr, 1},
        {"fast left, short", 2, -0.05f, SwipeSpeed::Fast, nullptr, 3},
        {"fast left, long", 2, -0.9f, SwipeSpeed::Fast, nullptr, 3},
        {"slow right 0.4 snaps back", 2, 0.4f, SwipeSpeed::Slow, nullptr, 2},
        {"slow right 0.6", 2, 0.6f, SwipeSpeed::Slow, nullptr, 1},
        {"slow left 0.4 snaps back", 2, -0.4f, SwipeSpeed::Slow, nullptr, 2},
        {"slow left 0.6", 2, -0.6f, SwipeSpeed::Slow, nullptr, 3},
        {"right on the first panel", 0, 0.6f, SwipeSpeed::Fast, nullptr, 0},
        {"left on the last panel", 4, -0.6f, SwipeSpeed::Fast, nullptr, 4},
        {"left towards a locked panel", 2, -0.6f, SwipeSpeed::Fast, "Challenges", 2},
        {"right towards a locked panel", 2, 0.6f, SwipeSpeed::Fast, "Collection", 2},
    };
    LoadAll();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The strip is shared by all rows, so the state of all five panels is set anew; a panel
        // locked by one row would otherwise stay locked in the next.
        for (const auto& name : kPanels) strip.SetPanelActive(name, name != (c.inactive ? c.inactive : ""));
        strip.FocusPanel(c.from, true);
        // Jumping to the start panel may itself fire a focus signal, which must not count for the
        // swipe.
        focus.clear();
        Swipe(c.distance, false);
        Swipe(c.distance, true, c.speed);
        EXPECT_EQ(strip.PanelIndex(), c.to);
        EXPECT_EQ(focus.size(), c.to == c.from ? 0u : 1u) << "a focus signal only on a change";
        EXPECT_FLOAT_EQ(shifts.back(), 0.0f) << "the strip heads for the panel itself";
        Settle();
        EXPECT_FLOAT_EQ(strip.ShownX(), -c.to * kCell);
        ExpectInputBackToNormal();
    }
}

// Past either end the drag stops at 0.3 of a panel, towards an inactive neighbour at 0.15. Only
// the blocked direction is limited: with Challenges inactive, dragging 0.5 the other way gives the
// full 0.5.
TEST_F(MetagamePanelMenuControllerTest, TheDragLimits) {
    const struct {
        const char* name;
        int at;
        float drag;
        const char* inactive;
        float shift;
    } cases[] = {
        {"overscroll on the first panel", 0, 0.8f, nullptr, 0.3f},
        {"the first panel's other side is free", 0, -0.8f, nullptr, -0.8f},
        {"overscroll on the last panel", 4, -0.8f, nullptr, -0.3f},
        {"towards an inactive next panel", 2, -0.5f, "Challenges", -0.15f},
        {"towards an inactive previous panel", 2, 0.5f, "Collection", 0.15f},
        {"away from an inactive panel", 2, 0.5f, "Challenges", 0.5f},
        {"free", 2, -0.5f, nullptr, -0.5f},
    };
    LoadAll();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& name : kPanels) strip.SetPanelActive(name, name != (c.inactive ? c.inactive : ""));
        strip.FocusPanel(c.at, true);
        Swipe(c.drag, false);
        EXPECT_FLOAT_EQ(shifts.back(), c.shift);
        // StripX is the target and is set at once, while ShownX gets there over the following
        // frames. With Challenges inactive the target is (-2 - 0.15) * 1000 = -2150.
        EXPECT_FLOAT_EQ(strip.StripX(), (-c.at + c.shift) * kCell);
        EXPECT_EQ(input.UiDisableRequests(), 1) << "buttons are dead while the strip moves";
        Settle();
        EXPECT_NEAR(strip.ShownX(), (-c.at + c.shift) * kCell, 0.01f);
        ExpectInputBackToNormal();
    }
}

TEST_F(MetagamePanelMenuControllerTest, AnInterruptedMoveKeepsOneInputLockAndFocusClampsToTheStrip) {
    LoadAll();
    // Moves from -2000 towards -4000. Five frames later the position must lie strictly between the
    // two, which proves that the move is animated and still running.
    strip.OnPanelButtonPressed(4);
    EXPECT_EQ(input.UiDisableRequests(), 1);
    loop.RunFrames(5);
    const float midway = strip.ShownX();
    EXPECT_GT(midway, -4 * kCell);
    EXPECT_LT(midway, -2 * kCell);
    // A drag cuts the move short: it completes (input back on) before the next locks it again.
    Swipe(0.2f, false);
    EXPECT_EQ(input.UiDisableRequests(), 1);
    // The drag is measured from panel 4, already the focused one, and not from where the strip was
    // cut short: (-4 + 0.2) * 1000 = -3800.
    EXPECT_FLOAT_EQ(strip.StripX(), (-4 + 0.2f) * kCell);
    Swipe(0.1f, false);
    EXPECT_EQ(input.UiDisableRequests(), 1);
    Swipe(0.1f, true);
    Settle();
    EXPECT_EQ(strip.PanelIndex(), 4);
    ExpectInputBackToNormal();

    focus.clear();
    // Out-of-range indexes are clamped: 9 becomes 4, the current panel, so no signal is fired; -3
    // becomes 0, which is a real change.
    strip.FocusPanel(9, true);
    EXPECT_EQ(strip.PanelIndex(), 4);
    EXPECT_TRUE(focus.empty()) << "already there";
    strip.FocusPanel(-3, true);
    EXPECT_EQ(strip.PanelIndex(), 0);
    EXPECT_EQ(focus, std::vector<std::string>{"Shop instant"});
    EXPECT_EQ(strip.FocusedCanvasController(), &controllers[0]);
    ExpectInputBackToNormal();
}

// Stands outside the fixture, whose constructor already calls Init. The refused panel is logged
// and must not be counted.
TEST(MetagamePanelMenuControllerSetup, AddingAPanelBeforeInitIsAnError) {
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    di::SignalBus bus;
    bus.DeclareSignal<UpdatePanelsPositionSignal>();
    engine::CaptureLogSink log;
    MetagamePanelMenuController strip(bus);
    strip.AddPanel("Shop", false);
    EXPECT_TRUE(log.Contains(MetagamePanelMenuController::NotInitializedError, engine::LogLevel::Error));
    EXPECT_EQ(strip.PanelCount(), 0);
}

}  // namespace

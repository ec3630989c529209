/*
 * Checks the order in which a loading screen locks input, announces its phases, runs the caller's
 * callback and gives input back. Signals and callbacks are written to one shared list, so a test
 * compares the whole sequence at once. The canvas's transitions are held by the animator until the
 * test completes the oldest one, which makes it possible to hide or show in the middle of an
 * appearance. The last test leaves out the storyboard and moves the phases on by running frames.
 */
#include <gtest/gtest.h>

#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "platform/engine/Log.hpp"
#include "tests/platform/storyboard/NavigationFixture.hpp"
#include "ui/framework/LoadingScreen.hpp"

namespace {

namespace fw = qb::ui::framework;
using kq::lib::signals::ChangeInputStateSignal;
using kq::lib::signals::LoadingScreenSignal;

// The loading storyboard: its canvas comes and goes through the held animator, so a test decides
// when it has appeared or gone.
const char* kLoading = R"({
  "name": "Loading", "initial": "Canvas", "initialAnimator": "Held",
  "screens": [{"name": "Canvas", "controller": "Test.LoadingCanvas", "template": "loading"}],
  "edges": [{"id": "Hide", "from": "Canvas", "to": "", "upstream": true, "animator": "Held"}]
})";

// Records what the loading screen fires. Input changes and phases go into the same list, because
// their order relative to each other is what the tests compare.
struct Bus {
    Bus() {
        bus.DeclareSignal<ChangeInputStateSignal>();
        bus.DeclareSignal<LoadingScreenSignal>();
        bus.Subscribe<ChangeInputStateSignal>(this, [this](const ChangeInputStateSignal& s) {
            // A signal that says nothing about the UI counts as switching input on.
            const bool on = s.UiEnabled().value_or(true);
            on ? ++inputOn : ++inputOff;
            phases.push_back(on ? "input on" : "input off");
        });
        bus.Subscribe<LoadingScreenSignal>(this, [this](const LoadingScreenSignal& s) {
            phases.emplace_back(engine::EnumNames<LoadingScreenSignal::Event>::Name(s.GetEvent()));
        });
    }
    di::SignalBus bus;
    std::vector<std::string> phases;
    // Equal counts mean that each lock was released. The list alone would not make a surplus lock
    // as easy to see.
    int inputOn = 0, inputOff = 0;
};

// The bus is the first base, so it is built before the navigation and destroyed after it, and
// outlives the loading screen that fires on it.
struct Loading : Bus, navtest::Navigation {
    Loading() {
        // The storyboard text above refers to its controller by this name.
        registry.Register<fw::LoadingScreenCanvasController>("Test.LoadingCanvas");
        auto data = storyboard::ReadStoryboard(std::string(kLoading), navigator.Checks());
        EXPECT_TRUE(data.has_value());
        auto& object = scenes.CreateObject("loading screen");
        screen = &object.AddComponent<fw::LoadingScreen>();
        screen->Construct(bus);
        // If the text could not be read, the expectation above has already failed the test. The
        // empty storyboard only avoids reading a result that is not there.
        screen->Setup(navigator, data.value_or(storyboard::StoryboardData{}));
    }
    void Callback(const std::string& name) {
        // The name is captured by value, since the callback runs long after this call has
        // returned.
        screen->ShowLoadingScreen([this, name] { phases.push_back("callback " + name); });
    }
    size_t Canvases() const {
        size_t n = 0;
        // Other roots may be open as well, so only those of the loading canvas type are counted;
        // each match adds one.
        for (auto* c : navigator.Roots()) n += dynamic_cast<fw::LoadingScreenCanvasController*>(c) != nullptr;
        return n;
    }
    fw::LoadingScreen* screen = nullptr;
};

TEST(LoadingScreen, ACycleFiresItsPhasesInOrderAndGivesInputBack) {
    Loading l;
    l.Callback("switch scenes");
    EXPECT_TRUE(l.screen->IsShown());
    ASSERT_EQ(l.held->held.size(), 1u) << "the canvas is appearing";
    // Input is locked before the first phase is announced, and neither DidAppear nor the callback
    // may come while the canvas is still moving in.
    EXPECT_EQ(l.phases, (std::vector<std::string>{"input off", "WillAppear"}));
    l.held->CompleteOldest();
    EXPECT_EQ(l.phases, (std::vector<std::string>{"input off", "WillAppear", "DidAppear", "callback switch scenes"}));
    l.screen->HideLoadingScreen();
    // The screen counts as hidden from the moment of the request, while its canvas is still on the
    // way out.
    EXPECT_FALSE(l.screen->IsShown());
    ASSERT_EQ(l.held->held.size(), 1u) << "the Hide edge is leaving";
    l.held->CompleteOldest();
    // Input comes back once the canvas has left, but before DidHide is announced, so a listener of
    // DidHide finds it enabled.
    EXPECT_EQ(l.phases, (std::vector<std::string>{"input off", "WillAppear", "DidAppear", "callback switch scenes", "WillHide",
                                                  "input on", "DidHide"}));
    EXPECT_EQ(l.inputOff, l.inputOn) << "the input counters are back where they were";
    // The frames give the dismissed canvas time to be removed before the roots are counted.
    l.loop.RunFrame();
    l.loop.RunFrame();
    EXPECT_EQ(l.Canvases(), 0u) << "the canvas is gone";

    // Each show presents a new canvas.
    l.Callback("again");
    l.held->CompleteOldest();
    EXPECT_EQ(l.phases.back(), "callback again");
    EXPECT_NE(l.screen->CanvasController(), nullptr);
}

TEST(LoadingScreen, IgnoresASecondShowAndAHideWhileHidden) {
    Loading l;
    l.screen->HideLoadingScreen();
    EXPECT_TRUE(l.phases.empty()) << "a hide first fires nothing and leaves input alone";
    l.Callback("first");
    // The second request neither presents a canvas nor keeps its callback: after the appearance,
    // only "callback first" is in the list.
    l.Callback("second");
    EXPECT_EQ(l.held->held.size(), 1u) << "one presentation";
    l.held->CompleteOldest();
    EXPECT_EQ(l.phases, (std::vector<std::string>{"input off", "WillAppear", "DidAppear", "callback first"}));
    // One lock for two requests, so a single hide is enough to release it.
    EXPECT_EQ(l.inputOff, 1);
}

// A hide while the canvas still appears waits until DidAppear and the callback have run.
TEST(LoadingScreen, AHideDuringTheAppearanceIsCarriedOutRightAfterItAndTheCallback) {
    Loading l;
    l.Callback("switch scenes");
    l.screen->HideLoadingScreen();
    // The request is noted at once although the canvas has not finished appearing.
    EXPECT_FALSE(l.screen->IsShown());
    EXPECT_EQ(l.held->held.size(), 1u) << "no edge fired under the appearing canvas";
    l.held->CompleteOldest();
    // WillHide is announced with the request and therefore stands before DidAppear. Only the
    // leaving itself waits.
    EXPECT_EQ(l.phases, (std::vector<std::string>{"input off", "WillAppear", "WillHide", "DidAppear", "callback switch scenes"}));
    // Completing the appearance has started the kept hide, so a new transition is now being held.
    ASSERT_EQ(l.held->held.size(), 1u) << "now the canvas leaves";
    l.held->CompleteOldest();
    EXPECT_EQ(l.phases.back(), "DidHide");
    EXPECT_EQ(l.inputOff, 1);
    EXPECT_EQ(l.inputOn, 1);

    // Shown again before the kept hide ran: the canvas stays up, with one lock.
    Loading again;
    again.Callback("first");
    again.screen->HideLoadingScreen();
    // Showing again cancels the waiting hide, and this call's callback is the one that ends the
    // list.
    again.Callback("second");
    again.held->CompleteOldest();
    EXPECT_TRUE(again.held->held.empty()) << "the hide was taken back";
    EXPECT_TRUE(again.screen->IsShown());
    EXPECT_EQ(again.phases.back(), "callback second");
    // An ordinary hide afterwards must release the input. If the repeated show had locked it a
    // second time, the two counts would differ here.
    again.screen->HideLoadingScreen();
    again.held->CompleteOldest();
    EXPECT_EQ(again.inputOff, again.inputOn);
}

// A loading screen that was never given its storyboard (an installation without its resources)
// covers nothing, but a switch still goes through every phase in order, each a frame after the
// one before, and gives input back.
TEST(LoadingScreen, WithoutItsStoryboardEveryPhaseComesAFrameLaterAndInputComesBack) {
    // Declared before the navigation, so that it outlives the loading screen created there.
    Bus b;
    navtest::Navigation n;
    auto& object = n.scenes.CreateObject("bare loading screen");
    auto* screen = &object.AddComponent<fw::LoadingScreen>();
    // The screen gets its bus but no storyboard, so it has no canvas to present.
    screen->Construct(b.bus);
    // Has to exist before the request, because the error is logged during that call.
    engine::CaptureLogSink log;
    screen->ShowLoadingScreen([&b] { b.phases.push_back("callback"); });
    EXPECT_TRUE(log.Contains("The loading screen could not present its canvas.", engine::LogLevel::Error));
    EXPECT_EQ(b.phases, (std::vector<std::string>{"input off", "WillAppear"})) << "not within the request";
    // No canvas reports its arrival here, so the frame takes over that part and brings DidAppear
    // and the callback together.
    n.loop.RunFrame();
    EXPECT_EQ(b.phases, (std::vector<std::string>{"input off", "WillAppear", "DidAppear", "callback"}));
    screen->HideLoadingScreen();
    EXPECT_EQ(b.phases.back(), "WillHide");
    n.loop.RunFrame();
    // One frame after WillHide, input comes back and DidHide follows, in the same order as with a
    // canvas.
    EXPECT_EQ(b.phases, (std::vector<std::string>{"input off", "WillAppear", "DidAppear", "callback", "WillHide", "input on",
                                                  "DidHide"}));
    EXPECT_EQ(b.inputOff, b.inputOn);
}

}  // namespace

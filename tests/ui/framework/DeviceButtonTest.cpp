/*
 * Checks two guards on user input: the handler that passes the device's back button to the top
 * screen, and the component that disables a button for a while after a tap. The back button tests
 * build a frame with a root screen, change what sits on top or what blocks the handler, then press
 * the button and look at which screen reacted. The click tests count what gets through and move
 * game time by running frames. Each test or table row has a frame of its own, so handler and
 * button state do not carry over.
 */
#include <gtest/gtest.h>

#include "ScreenFrameFixture.hpp"
#include "platform/engine/Time.hpp"
#include "ui/framework/MultipleButtonClickPreventer.hpp"

namespace {

using frametest::Frame;
using frametest::Overlay;
using frametest::Popup;
using frametest::Screen;

TEST(DeviceBackButton, DismissesTheTopScreenOnlyWhenNothingBlocksIt) {
    struct Case {
        const char* what;
        // Runs after the popup has opened and before the press, so it changes the handler's state
        // around a screen that is already on top.
        std::function<void(Frame&, Screen& root)> setup;
        const char* button;
        bool popupCloses;
    };
    const auto nothing = [](Frame&, Screen&) {};
    const Case cases[] = {
        {"handling on, a dismissable popup on top", nothing, "Cancel", true},
        {"another button's name", nothing, "Submit", false},
        {"handling switched off", [](Frame& f, Screen&) { f.handler->SetActive(false); }, "Cancel", false},
        {"a tutorial state runs", [](Frame& f, Screen&) { f.bus.Fire(kq::lib::signals::FTUEStateEnterSignal{}); }, "Cancel", false},
        {"a tutorial state came and went",
         [](Frame& f, Screen&) {
             // Enter and leave have to cancel out. If the leave signal were ignored, the button
             // would stay blocked for good after a tutorial step.
             f.bus.Fire(kq::lib::signals::FTUEStateEnterSignal{});
             f.bus.Fire(kq::lib::signals::FTUEStateLeaveSignal{});
         },
         "Cancel", true},
        {"an overlay is on screen", [](Frame& f, Screen&) { f.handler->SetOverlayActive(true); }, "Cancel", false},
        {"uninstalled", [](Frame& f, Screen&) { f.handler->Uninstall(); }, "Cancel", false},
        {"installed twice: still one dismissal", [](Frame& f, Screen& root) { f.handler->Install(root); }, "Cancel", true},
    };
    for (const Case& c : cases) {
        // A new frame for each row, since several rows leave the handler switched off, blocked or
        // uninstalled.
        Frame f;
        Screen& root = f.ShowFrameRoot();
        Popup* popup = f.OpenPopupWithBackButton(root);
        ASSERT_NE(popup, nullptr);
        c.setup(f, root);
        f.Back(c.button);
        EXPECT_EQ(popup->Dismissed(), c.popupCloses) << c.what;
        // The root stays at zero presses in the rows where the popup closes as well, so a
        // dismissal is not followed by a second call further down.
        EXPECT_EQ(root.backPresses, 0) << c.what << ": only the top screen is asked";
    }
}

// The same root is on top at first and covered afterwards. Its counter therefore stops at 1 once
// the plain screen is presented, even though that screen does nothing with the press.
TEST(DeviceBackButton, AskOnlyTheTopAndIgnoresScreensThatAreNotDismissable) {
    Frame f;
    Screen& root = f.ShowFrameRoot();
    f.handler->Install(root);
    f.handler->SetActive(true);
    f.Back();
    EXPECT_EQ(root.backPresses, 1) << "no popup open: the root is the top";
    ASSERT_TRUE(root.PerformTransitionWithIdentifier("Root->Plain"));
    f.Back();
    EXPECT_EQ(root.backPresses, 1);
    EXPECT_FALSE(root.PresentedController()->Dismissed()) << "the plain screen ignores the button";
}

TEST(DeviceBackButton, AGoneRootIsNeverCalled) {
    Frame f;
    Screen& root = f.ShowFrameRoot();
    f.handler->Install(root);
    f.handler->SetActive(true);
    f.scenes.Destroy(root.GetGameObject());
    // The frame lets the destruction finish. Only then is the handler expected to report no root.
    f.loop.RunFrame();
    EXPECT_EQ(f.handler->Root(), nullptr);
    // Nothing is expected of this press except that it returns: a call into the destroyed screen
    // would be the failure.
    f.Back();
}

TEST(DeviceBackButton, OverlaysAreCountedSoTheLastOneLeavingFreesTheButton) {
    Frame f;
    Screen& root = f.ShowFrameRoot();
    Popup* popup = f.OpenPopupWithBackButton(root);
    ASSERT_NE(popup, nullptr);
    std::vector<storyboard::CanvasController*> overlays;
    for (int i = 0; i < 2; ++i) {
        // The callback collects each overlay as it is presented, so that the test can dismiss them
        // one by one.
        f.navigator.PresentAsRoot<Overlay>({}, [&](Overlay* o) { overlays.push_back(o); }, false);
    }
    f.loop.RunFrame();
    ASSERT_EQ(overlays.size(), 2u);
    // A count is needed here and not a flag: with a flag, the first overlay to leave would free
    // the button under the second.
    EXPECT_EQ(f.handler->OverlaysOnScreen(), 2);
    // The spinner leaves while the purchase overlay stays: still blocked.
    overlays[0]->Dismiss(false, {});
    EXPECT_EQ(f.handler->OverlaysOnScreen(), 1);
    f.Back();
    EXPECT_FALSE(popup->Dismissed());
    overlays[1]->Dismiss(false, {});
    EXPECT_EQ(f.handler->OverlaysOnScreen(), 0);
    // One release more than there were overlays. If the count fell to -1, the next overlay would
    // bring it to 0 and block nothing.
    f.handler->SetOverlayActive(false);
    EXPECT_EQ(f.handler->OverlaysOnScreen(), 0) << "never below zero";
    f.Back();
    EXPECT_TRUE(popup->Dismissed());
}

TEST(ClickGuard, TapsWithinTheDelayHitADisabledButton) {
    Frame f;
    auto& object = f.scenes.CreateObject("guarded");
    auto& button = object.AddComponent<ui::Button>();
    auto& guard = object.AddComponent<qb::ui::framework::MultipleButtonClickPreventer>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    f.loop.RunFrame();  // the guard starts and registers its listener
    EXPECT_EQ(guard.GetButton(), &button);
    // Taps at 0, 0.3 and 0.6 s of game time (60 frames a second).
    const int tapFrames[] = {0, 18, 36};
    int frame = 0;
    for (int tap : tapFrames) {
        // Runs just the frames still missing before the next tap, so the first tap comes with no
        // frame in between.
        while (frame < tap) {
            f.loop.RunFrame();
            ++frame;
        }
        button.Click();
    }
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(button.interactable) << "the third tap disabled it again";
}

TEST(ClickGuard, FollowsGameTimeAndCanStayDisabled) {
    struct Case {
        const char* what;
        bool automatically;
        float timeScale;
        bool enabledAfterOneSecond;
    };
    const Case cases[] = {
        {"reactivates after its delay", true, 1.0f, true},
        {"the game is paused: the delay does not run", true, 0.0f, false},
        {"without automatic reactivation it stays disabled", false, 1.0f, false},
    };
    for (const Case& c : cases) {
        Frame f;
        auto& object = f.scenes.CreateObject("guarded");
        auto& button = object.AddComponent<ui::Button>();
        auto& guard = object.AddComponent<qb::ui::framework::MultipleButtonClickPreventer>();
        // Set before the first frame, in which the guard starts.
        guard.automaticallyReactivateButton = c.automatically;
        f.loop.RunFrame();
        button.Click();
        // The button is already disabled when the click returns, with no frame needed.
        EXPECT_FALSE(button.interactable) << c.what;
        engine::Time::SetTimeScale(c.timeScale);
        // Sixty frames are one second of game time at scale 1 and none at scale 0, so the paused
        // delay makes no progress.
        f.loop.RunFrames(60);
        // The time scale is static, so it has to be put back or the following tests would run with
        // the clock stopped.
        engine::Time::SetTimeScale(1.0f);
        EXPECT_EQ(button.interactable, c.enabledAfterOneSecond) << c.what;
    }
}

}  // namespace

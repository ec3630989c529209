/*
 * Drives screens, popups and confirmation popups through a small storyboard and checks when each
 * can be tapped, which events it raises and how it closes. A test builds a Frame, shows its root,
 * fires edges by identifier and reads the new screen from the presenter's PresentedController.
 * Edges whose name ends in "held" stay unfinished until the test calls CompleteOldest on f.held,
 * so states in the middle of a slide can be checked without timing. Other edges here finish within
 * the call. Lookups by type and the tint of locked buttons are covered at the end.
 */
#include <gtest/gtest.h>

#include "ScreenFrameFixture.hpp"

namespace {

using frametest::Confirm;
using frametest::Frame;
using frametest::Plain;
using frametest::Popup;
using frametest::Screen;
using storyboard::CanvasController;

TEST(ScreenFrame, ContentIsInteractableOnlyWhileOnTopAndNotTransitioning) {
    Frame f;
    // Locked from creation until it has appeared.
    std::vector<std::string> states;
    // The listener goes on the board before ShowFrameRoot, because the root is created and appears
    // inside that call. Its own appear events are then hooked from here, the first moment the
    // screen exists.
    f.frameBoard->OnWillPresentInitial.AddListener([&](const storyboard::StoryboardTransition& t) {
        auto* root = dynamic_cast<Screen*>(t.destination);
        states.push_back(std::string("created ") + (Frame::Interactable(*root) ? "open" : "locked"));
        root->OnWillAppear.AddListener([&](qb::ui::framework::BaseCanvasController& s) {
            states.push_back(std::string("will appear ") + (Frame::Interactable(s) ? "open" : "locked"));
        });
        root->OnDidAppear.AddListener([&](qb::ui::framework::BaseCanvasController& s) {
            states.push_back(std::string("did appear ") + (Frame::Interactable(s) ? "open" : "locked"));
        });
    });
    Screen& root = f.ShowFrameRoot();
    EXPECT_EQ(states, (std::vector<std::string>{"created locked", "will appear locked", "did appear open"}));

    // Firing locks at once; the popup over it keeps it locked; it opens when the popup is gone.
    ASSERT_TRUE(root.PerformTransitionWithIdentifier("Root->Popup held"));
    EXPECT_FALSE(Frame::Interactable(root));
    auto* popup = dynamic_cast<Popup*>(root.PresentedController());
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(Frame::Interactable(*popup)) << "sliding in";
    // Finishes the slide-in. Only the popup opens, since being on top matters as well as being
    // idle: the root's transition is over too, yet it stays locked.
    f.held->CompleteOldest();
    EXPECT_TRUE(Frame::Interactable(*popup));
    EXPECT_FALSE(Frame::Interactable(root)) << "covered by the popup";
    ASSERT_TRUE(popup->PerformTransitionWithIdentifier("Popup->Popup2"));
    auto* popup2 = dynamic_cast<Popup*>(popup->PresentedController());
    ASSERT_NE(popup2, nullptr);
    EXPECT_FALSE(Frame::Interactable(*popup));
    // An unanimated dismiss uncovers the first popup within the call, so no CompleteOldest is
    // needed. The root stays locked because that first popup still covers it.
    popup2->Dismiss(false, {});
    EXPECT_TRUE(Frame::Interactable(*popup));
    EXPECT_FALSE(Frame::Interactable(root));
    // An animated dismiss goes through the held transition, so the root opens only when
    // CompleteOldest ends the slide-out, not when the dismiss is asked for.
    popup->Dismiss(true, {});
    EXPECT_FALSE(Frame::Interactable(root)) << "the popup is still going";
    f.held->CompleteOldest();
    EXPECT_TRUE(Frame::Interactable(root));
}

TEST(ScreenFrame, ARefusedEdgeUnlocksTheScreenAndSaysWhich) {
    struct Case {
        const char* what;
        const char* identifier;
        bool fromPopup;
        const char* mentioned;
    };
    const Case cases[] = {
        {"an identifier missing from the storyboard", "Root->Shop", false, "'Root->Shop' fired by 'Root' is not in the storyboard 'Frame'"},
        {"an upstream edge with no such screen below", "Popup->Plain", true,
         "'Popup->Plain' fired by 'Popup' finds no screen 'Plain' below it in the storyboard 'Frame'"},
    };
    for (const Case& c : cases) {
        // Each case gets its own Frame, so a popup opened for one case cannot cover the root in
        // the next.
        Frame f;
        Screen& root = f.ShowFrameRoot();
        qb::ui::framework::BaseCanvasController* from = &root;
        if (c.fromPopup) {
            ASSERT_TRUE(root.PerformTransitionWithIdentifier("Root->Popup"));
            from = dynamic_cast<Popup*>(root.PresentedController());
        }
        // The screen must be open before the edge is fired; otherwise the check after the refusal
        // could not tell an unlock from a screen that was locked all along.
        ASSERT_TRUE(Frame::Interactable(*from)) << c.what;
        // The sink starts after the set-up, so the error it finds comes from the refused edge and
        // not from opening the popup.
        engine::CaptureLogSink capture;
        EXPECT_FALSE(from->PerformTransitionWithIdentifier(c.identifier)) << c.what;
        EXPECT_TRUE(Frame::Interactable(*from)) << c.what << ": the screen can be tapped again";
        EXPECT_TRUE(capture.Contains(c.mentioned, engine::LogLevel::Error)) << c.what;
    }
}

TEST(ScreenFrame, TypedEdgeConfiguresBeforeWillAppearAndWaitsForADestinationOfItsType) {
    Frame f;
    Screen& root = f.ShowFrameRoot();
    // Drops what showing the root logged, so the two entries counted later come from the edges
    // fired below.
    f.Take();
    int configured = 0;
    // Towards a screen of another type: the handler waits.
    ASSERT_TRUE(root.PerformTransitionWithIdentifier<Popup>("Root->Plain", [&](Popup& p) {
        ++configured;
        f.log.push_back("configured " + p.ScreenName() + (p.IsTransitioning() ? " transitioning" : " idle"));
        // Hooking will-appear from inside the handler proves the order: had the popup already
        // announced it, this listener would miss it and the log would hold one entry instead of
        // two.
        p.OnWillAppear.AddListener([&](qb::ui::framework::BaseCanvasController&) { f.log.push_back("popup will appear"); });
    }));
    EXPECT_EQ(configured, 0);
    // The plain screen has to go first, because the root cannot fire another edge while it is
    // covered. The handler survives this detour, as its destination was not a Popup.
    root.PresentedController()->Dismiss(false, {});
    // The next edge from the same screen towards a Popup is configured by the waiting handler.
    ASSERT_TRUE(root.PerformTransitionWithIdentifier("Root->Popup"));
    EXPECT_EQ(configured, 1);
    const auto log = f.Take();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "configured Popup idle");
    EXPECT_EQ(log[1], "popup will appear");
    // One shot: the handler is gone.
    root.PresentedController()->Dismiss(false, {});
    ASSERT_TRUE(root.PerformTransitionWithIdentifier("Root->Popup"));
    EXPECT_EQ(configured, 1);
    // The waiting handler sits on this event as a listener. A count of zero shows it was removed
    // after its single use, not merely skipped.
    EXPECT_EQ(root.OnPrepareForStoryboardTransition.ListenerCount(), 0u);
}

TEST(ScreenFrame, EventsFollowTheCallbacksWithTheScreen) {
    Frame f;
    Screen& root = f.ShowFrameRoot();
    std::vector<std::string> events;
    // One loop hooks all four events and picks each label by comparing addresses. The root has
    // already appeared by now, so its first appearance is not in the list.
    for (auto* e : {&root.OnWillAppear, &root.OnDidAppear, &root.OnWillDisappear, &root.OnDidDisappear}) {
        const char* name = e == &root.OnWillAppear ? "will appear" : e == &root.OnDidAppear ? "did appear"
                           : e == &root.OnWillDisappear ? "will disappear" : "did disappear";
        // The name is captured by value because the listener outlives the loop pass that declares
        // it; events and root live as long as the test.
        e->AddListener([&events, name, &root](qb::ui::framework::BaseCanvasController& s) {
            events.push_back(std::string(name) + (&s == &root ? "" : " (other)"));
        });
    }
    root.OnPrepareForStoryboardTransition.AddListener([&](const storyboard::StoryboardTransition& t) {
        events.push_back("prepare " + t.identifier + " from " + t.source->ScreenName() + " to " + t.destination->ScreenName());
    });
    ASSERT_TRUE(root.PerformTransitionWithIdentifier("Root->Popup"));
    root.PresentedController()->Dismiss(false, {});
    // Prepare comes before the root starts to disappear, which gives a listener the chance to set
    // up the destination first. Dismissing the popup then brings the root back with its own pair
    // of appear events.
    EXPECT_EQ(events, (std::vector<std::string>{"prepare Root->Popup from Root to Popup", "will disappear", "did disappear",
                                                "will appear", "did appear"}));
}

TEST(DismissablePopup, ADoubleTapClosesOnce) {
    Frame f;
    Screen& root = f.ShowFrameRoot();
    ASSERT_TRUE(root.PerformTransitionWithIdentifier("Root->Popup held"));
    // The slide-in has to finish first, because a popup that is still sliding in ignores a
    // dismiss.
    f.held->CompleteOldest();
    auto* popup = dynamic_cast<Popup*>(root.PresentedController());
    ui::Button* fill = popup->OverlayFillDismissButton();
    ASSERT_NE(fill, nullptr);
    // Forgets the events of the opening, so the count at the end covers the close alone.
    f.events.clear();
    // The first tap starts a held slide-out. The three checks after it look at the popup while it
    // is still on its way out, where a second tap could land.
    fill->Click();
    EXPECT_FALSE(popup->isDismissable);
    EXPECT_EQ(fill->onClick.ListenerCount(), 0u);
    EXPECT_FALSE(fill->interactable);
    fill->onClick.Invoke();  // the second tap reaches no listener
    popup->DismissPopup();   // nor does a direct call while it slides out
    f.held->CompleteOldest();
    // Searching backwards from position 0 can match only at the start of the string, so this
    // counts the entries that begin with "dismiss ".
    EXPECT_EQ(std::count_if(f.events.begin(), f.events.end(), [](const std::string& e) { return e.rfind("dismiss ", 0) == 0; }), 1);
    EXPECT_EQ(root.PresentedController(), nullptr);
}

TEST(DismissablePopup, DismissIsIgnoredWhileSlidingInAndWhenNotDismissable) {
    Frame f;
    Screen& root = f.ShowFrameRoot();
    ASSERT_TRUE(root.PerformTransitionWithIdentifier("Root->Popup held"));
    auto* popup = dynamic_cast<Popup*>(root.PresentedController());
    f.handler->Install(root);
    f.handler->SetActive(true);
    f.Back();
    // The one held entry is the slide-in itself. A back press that got through would have added a
    // slide-out or cleared the flag.
    EXPECT_TRUE(f.held->held.size() == 1u && popup->isDismissable) << "the back press while sliding in does nothing";
    f.held->CompleteOldest();
    EXPECT_EQ(root.PresentedController(), popup);
    popup->isDismissable = false;
    f.Back();
    EXPECT_EQ(root.PresentedController(), popup);
    EXPECT_FALSE(popup->Dismissed());
    // Dismissed is already true after the call, with no CompleteOldest in between: it reports that
    // the close was asked for, not that the slide has ended.
    popup->DismissPopup();
    EXPECT_TRUE(popup->Dismissed()) << "DismissPopup closes it whatever isDismissable says";
}

TEST(DismissablePopup, OverrideDismissButtonMovesTheCloseToTheNewButton) {
    Frame f;
    Screen& root = f.ShowFrameRoot();
    ASSERT_TRUE(root.PerformTransitionWithIdentifier("Root->Popup"));
    auto* popup = dynamic_cast<Popup*>(root.PresentedController());
    ui::Button* old = popup->OverlayFillDismissButton();
    ui::Button* fresh = Frame::ButtonOf(popup->GetGameObject(), "accept");
    popup->OverrideDismissButton(fresh);
    // The old button loses its listener, so clicking it afterwards must leave the popup open; two
    // live buttons would pass the last check but fail here.
    EXPECT_EQ(old->onClick.ListenerCount(), 0u);
    old->Click();
    EXPECT_FALSE(popup->Dismissed());
    fresh->Click();
    EXPECT_TRUE(popup->Dismissed());
}

TEST(ConfirmationPopup, AcceptAndCancelRaiseTheirEventsAndCloseUnlessTold) {
    struct Case {
        const char* what;
        bool accept;
        bool dismissOnAccept, dismissOnCancel;
        bool closes;
    };
    // Each case that stays open keeps the other flag true, which shows that only the flag of the
    // pressed button counts. For example, accept with dismissOnAccept false and dismissOnCancel
    // true raises one accepted event and leaves the popup open.
    const Case cases[] = {
        {"accept, dismiss on accept", true, true, true, true},
        {"accept, dismissOnAccept false: stays open", true, false, true, false},
        {"cancel, dismiss on cancel", false, true, true, true},
        {"cancel, dismissOnCancel false: stays open", false, true, false, false},
    };
    for (const Case& c : cases) {
        Frame f;
        Screen& root = f.ShowFrameRoot();
        ASSERT_TRUE(root.PerformTransitionWithIdentifier("Root->Confirm"));
        auto* confirm = dynamic_cast<Confirm*>(root.PresentedController());
        ASSERT_NE(confirm, nullptr);
        confirm->dismissOnAccept = c.dismissOnAccept;
        confirm->dismissOnCancel = c.dismissOnCancel;
        int accepted = 0, cancelled = 0;
        confirm->OnAccepted.AddListener([&] { ++accepted; });
        confirm->OnCancelled.AddListener([&] { ++cancelled; });
        (c.accept ? confirm->AcceptButton() : confirm->CancelButton())->Click();
        EXPECT_EQ(accepted, c.accept ? 1 : 0) << c.what;
        EXPECT_EQ(cancelled, c.accept ? 0 : 1) << c.what;
        // The event is raised whether or not the popup closes, so a listener that keeps it open
        // must close it itself.
        EXPECT_EQ(confirm->Dismissed(), c.closes) << c.what;
    }
    Frame f;
    Screen& root = f.ShowFrameRoot();
    ASSERT_TRUE(root.PerformTransitionWithIdentifier("Root->Confirm"));
    auto* confirm = dynamic_cast<Confirm*>(root.PresentedController());
    confirm->isDismissable = false;
    confirm->Dismiss();
    EXPECT_TRUE(confirm->Dismissed()) << "a confirmation's Dismiss does not look at isDismissable";
}

TEST(BaseStoryboardTest, RemembersItsRootAnnouncesItOnceAndFindsShownControllers) {
    Frame f;
    Screen& root = f.ShowFrameRoot();
    // Showing the root has already presented the initial screen. Asking again must neither raise a
    // second loaded signal nor replace the root.
    f.frameBoard->PresentInitial();
    EXPECT_EQ(f.loadedSignals, 1);
    EXPECT_EQ(f.frameBoard->RootCanvasController(), &root);
    EXPECT_EQ(f.frameBoard->GetController<Screen>(), &root);
    EXPECT_EQ(f.frameBoard->GetController<Plain>(), nullptr);
    ASSERT_TRUE(root.PerformTransitionWithIdentifier("Root->Popup"));
    auto* popup = dynamic_cast<Popup*>(root.PresentedController());
    ASSERT_TRUE(popup->PerformTransitionWithIdentifier("Popup->Popup2"));
    auto* popup2 = dynamic_cast<Popup*>(popup->PresentedController());
    ASSERT_TRUE(popup2->PerformTransitionWithIdentifier("Popup2->Plain"));
    EXPECT_EQ(f.frameBoard->GetController<Screen>(), &root) << "the root, with popups above it";
    // The lookup goes from the root upwards and returns the first match, so with two popups on the
    // chain it gives the one nearer the root.
    EXPECT_EQ(f.frameBoard->GetController<Popup>(), popup) << "the first popup on the chain";
    ASSERT_NE(f.frameBoard->GetController<Plain>(), nullptr) << "three levels down";
    EXPECT_EQ(f.frameBoard->GetController<Plain>(), popup2->PresentedController());
    // Upstream back to the root: the chain above it goes.
    ASSERT_TRUE(popup->PerformTransitionWithIdentifier("Popup->Root"));
    // One frame runs before the lookups, so these checks say the chain is gone by the next frame,
    // not that it is gone inside the call.
    f.loop.RunFrame();
    EXPECT_EQ(f.frameBoard->GetController<Plain>(), nullptr);
    EXPECT_EQ(f.frameBoard->GetController<Popup>(), nullptr);
}

}  // namespace

namespace {

// A screen's buttons take the disabled tint while it is locked and lose it when it unlocks at
// did-appear, without being pressed.
TEST(ScreenFrame, ButtonsShowTheLockedAndTheUnlockedStateWithoutBeingPressed) {
    frametest::Frame f;
    frametest::Screen& root = f.ShowFrameRoot();
    ASSERT_TRUE(root.PerformTransitionWithIdentifier("Root->Popup held"));
    auto* popup = dynamic_cast<frametest::Popup*>(root.PresentedController());
    ASSERT_NE(popup, nullptr);
    ui::Button* fill = frametest::Frame::ButtonOf(popup->GetGameObject(), "fill");
    ASSERT_NE(fill, nullptr);
    // The test adds the image itself, so the button has a graphic whose tint can be read.
    auto& image = fill->GetGameObject().AddComponent<ui::Image>();
    // The image came after the popup was locked, so the button must be told to apply its present
    // state to it.
    fill->Refresh();
    EXPECT_EQ(image.StateTint(), fill->disabledColor) << "locked while sliding in";
    f.held->CompleteOldest();
    EXPECT_EQ(image.StateTint(), fill->normalColor) << "unlocked once it has appeared";
}

}  // namespace

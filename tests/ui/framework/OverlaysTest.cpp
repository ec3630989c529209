/*
 * Drives the spinner, the connection overlay, the confirmation popup and the quit question, and
 * checks the state each one leaves behind. A test asks for a screen, runs a loop frame so that it
 * is created and starts to appear, then ends the held transitions one at a time with Finish. The
 * size of the held list thus tells whether something is animating, and Instance() whether the
 * class still has a current screen. The first three classes keep static state, so the fixture
 * resets them before and after each use.
 */
#include <gtest/gtest.h>

#include "ScreenFrameFixture.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Label.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/framework/Overlays.hpp"

namespace {

namespace fw = qb::ui::framework;
using fw::GenericConfirmationPopupCanvasController;
using fw::NoInternetConnectionCanvasController;
using fw::QuitApplicationConfirmationPopupCanvasController;
using fw::SpinnerCanvasController;
using kq::lib::signals::ChangeInputStateSignal;

// The self-presenting screens over the navigation fixture, each with its template's parts, all
// animated through the held animator.
struct Overlays : frametest::ProjectServices, navtest::Navigation {
    Overlays() {
        // The signals declared by ProjectServices do not include this one, so the fixture adds it
        // before subscribing.
        bus.DeclareSignal<ChangeInputStateSignal>();
        bus.Subscribe<ChangeInputStateSignal>(this, [this](const ChangeInputStateSignal&) { ++inputSignals; });
        // The spinner takes its animator from the configuration handed to Construct; the other two
        // classes get theirs through SetTransitionAnimator in the inject hook.
        configs.spinner = held;
        Register<SpinnerCanvasController>("spinner");
        Register<NoInternetConnectionCanvasController>("overlay");
        Register<GenericConfirmationPopupCanvasController>("confirm");
        // The template names come back as the object names that the build hook compares, so a name
        // changed here must be changed there too. "spinner" matches no branch and gets the
        // raycaster alone.
        navigator.SetScreenTemplates({{SpinnerCanvasController::FullName, "spinner"},
                                      {NoInternetConnectionCanvasController::FullName, "overlay"},
                                      {GenericConfirmationPopupCanvasController::FullName, "confirm"}});
        build = [this](engine::GameObject& object) {
            object.AddComponent<ui::GraphicRaycaster>();
            if (object.Name() == "overlay") {
                Add(object, "Waiting");
                Add(Add(Add(object, "Popup"), "Frame"), "Button").AddComponent<ui::Button>();
            }
            if (object.Name() == "confirm") {
                auto& frame = Add(object, "Frame");
                // The "template " prefix lets a test tell a text left alone from one the popup has
                // set: an untouched title reads "template Title".
                for (const char* label : {"Title", "Text"}) Add(frame, label).AddComponent<ui::Label>().SetText(std::string("template ") + label);
                for (const char* button : {"Accept", "Cancel"}) {
                    auto& b = Add(frame, button);
                    b.AddComponent<ui::Button>();
                    Add(b, "Label").AddComponent<ui::Label>().SetText(std::string("template ") + button);
                }
                Add(frame, "Close").AddComponent<ui::Button>();
                // The fill sits directly under the screen, while the close button is inside the
                // frame; the two are pressed through different paths.
                Add(object, "Fill").AddComponent<ui::Button>();
            }
        };
        // Each added component passes through here, and the casts pick out the ones that need
        // services or the held animator.
        inject = [this](engine::Component& added) {
            if (auto* s = dynamic_cast<SpinnerCanvasController*>(&added)) s->Construct(bus, *handler, &configs);
            if (auto* o = dynamic_cast<NoInternetConnectionCanvasController*>(&added)) {
                o->Construct(bus, *handler);
                o->SetTransitionAnimator(held);
            }
            if (auto* c = dynamic_cast<GenericConfirmationPopupCanvasController*>(&added)) c->SetTransitionAnimator(held);
        };
        // Drops static state before the test body makes its first request.
        Reset();
    }
    // A destructor body runs before members and bases are destroyed, so the static state is reset
    // while the scenes, the navigator and the bus still exist.
    ~Overlays() { Reset(); }
    static void Reset() {
        SpinnerCanvasController::ResetState();
        NoInternetConnectionCanvasController::ResetState();
        // Undoes the delay of 0.05 that one test sets, so that it cannot reach the tests after it.
        NoInternetConnectionCanvasController::SetInfoPopupAutoPress(-1.0);
        GenericConfirmationPopupCanvasController::ResetState();
    }
    template <class T>
    void Register(const char*) {
        // The component registry and the navigator must know the class under the same name, which
        // is also the key in SetScreenTemplates.
        registry.Register<T>(T::FullName);
        navigator.RegisterClassName<T>(T::FullName);
    }
    // Returns the new child so that calls can be nested: three nested calls build
    // "Popup/Frame/Button" above.
    engine::GameObject& Add(engine::GameObject& parent, const char* name) { return scenes.CreateObject(name, parent.GetTransform()); }
    void Frame() { loop.RunFrame(); }
    // Completes the oldest held transition.
    void Finish() {
        // A fatal assertion returns from this helper alone; the calling test goes on after the
        // failure.
        ASSERT_FALSE(held->held.empty());
        held->CompleteOldest();
    }
    // The tests use the result without a null check, so the path has to name a child that carries
    // a button.
    static ui::Button* Part(storyboard::CanvasController& screen, const char* path) {
        return fw::FindChildComponent<ui::Button>(screen.GetGameObject(), path);
    }

    fw::DefaultTransitionAnimatorConfiguration configs;
    // Counts every ChangeInputStateSignal whatever it carries, so zero means that no screen
    // touched the input state.
    int inputSignals = 0;
};

// Runs the hide on both sides of the frame that creates the spinner. In either order the held list
// goes from one (appearing) to one (leaving) to empty, because the first Finish ends the
// appearance and the remembered hide starts the next transition at once.
TEST(Spinner, AHideBeforeItHasAppearedIsCarriedOutWhenItHas) {
    for (bool beforeCreation : {true, false}) {
        Overlays o;
        SpinnerCanvasController::ShowSpinner();
        // One frame runs in each case, either here or after the hide, so just the order differs.
        if (!beforeCreation) o.Frame();
        SpinnerCanvasController::HideSpinner();
        if (beforeCreation) o.Frame();
        ASSERT_NE(SpinnerCanvasController::Instance(), nullptr) << beforeCreation;
        EXPECT_EQ(o.held->held.size(), 1u) << "still appearing";
        o.Finish();  // appeared: it hides itself at once
        ASSERT_EQ(o.held->held.size(), 1u) << beforeCreation << ": now leaving";
        o.Finish();
        EXPECT_EQ(SpinnerCanvasController::Instance(), nullptr);
        EXPECT_FALSE(SpinnerCanvasController::IsHiding());
        EXPECT_FALSE(SpinnerCanvasController::IsShowing());
    }
}

// Guards against a hide being remembered when there is nothing to hide: otherwise the end of the
// appearance would start a leaving transition and the held list would not be empty.
TEST(Spinner, AHideWithNoSpinnerDoesNotTakeDownTheNextOne) {
    Overlays o;
    SpinnerCanvasController::HideSpinner();
    SpinnerCanvasController::ShowSpinner();
    o.Frame();
    o.Finish();
    EXPECT_TRUE(o.held->held.empty()) << "it stays";
    ASSERT_NE(SpinnerCanvasController::Instance(), nullptr);
    SpinnerCanvasController::ShowSpinner();  // one flag: a second show changes nothing
    // Gives a second spinner the chance to be created; the count of roots shows that none was.
    o.Frame();
    EXPECT_EQ(o.navigator.Roots().size(), 1u);
    // One hide is enough after two shows, since requests are not counted.
    SpinnerCanvasController::HideSpinner();
    o.Finish();
    EXPECT_EQ(SpinnerCanvasController::Instance(), nullptr);
}

TEST(Spinner, AShowDuringTheHideDetachesTheLeavingSpinner) {
    Overlays o;
    SpinnerCanvasController::ShowSpinner();
    o.Frame();
    o.Finish();
    // Kept to be told apart from its successor. It is dereferenced only while its leaving
    // transition is still held.
    SpinnerCanvasController* old = SpinnerCanvasController::Instance();
    SpinnerCanvasController::HideSpinner();
    ASSERT_EQ(o.held->held.size(), 1u) << "the old one is leaving";
    SpinnerCanvasController::ShowSpinner();
    EXPECT_TRUE(old->IsKilled());
    o.Frame();
    // The held list is now the old spinner's leaving, then the new one's appearance, and Finish
    // takes them in that order.
    ASSERT_EQ(o.held->held.size(), 2u) << "the new one is appearing";
    SpinnerCanvasController* fresh = SpinnerCanvasController::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    o.Finish();  // the old one has gone: it must not clear the new one's state
    EXPECT_EQ(SpinnerCanvasController::Instance(), fresh);
    EXPECT_TRUE(SpinnerCanvasController::IsShowing());
    // Ends the new spinner's appearance. An empty list afterwards shows that the hide meant for
    // the old one was not carried over.
    o.Finish();
    EXPECT_TRUE(o.held->held.empty()) << "the new one stays";
    EXPECT_EQ(SpinnerCanvasController::Instance(), fresh);
}

// Shows the popup first and the waiting overlay second, so that popup state surviving the close
// would be seen in the second half.
TEST(ConnectionOverlay, TheInformationPopupClosesOnItsButtonAndTheOverlayWorksAfter) {
    Overlays o;
    int closed = 0;
    NoInternetConnectionCanvasController::ShowInfoPopup([&] { ++closed; });
    o.Frame();
    NoInternetConnectionCanvasController* overlay = NoInternetConnectionCanvasController::Instance();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->RestartPopupContainer()->ActiveSelf()) << "configured at will-appear";
    EXPECT_FALSE(overlay->ConnectionOverlayContainer()->ActiveSelf());
    o.Finish();
    // Comes after the appearance has ended, so a hide that was obeyed would put a leaving
    // transition in the held list at once.
    NoInternetConnectionCanvasController::HideOverlay();
    EXPECT_TRUE(o.held->held.empty()) << "a popup ignores the hide";
    // The press starts the leaving transition, which Finish then ends; the callback count is read
    // after both.
    overlay->RestartButton()->onClick.Invoke();
    o.Finish();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(NoInternetConnectionCanvasController::Instance(), nullptr);
    EXPECT_EQ(o.inputSignals, 0) << "the input locks of others are left as they were";

    NoInternetConnectionCanvasController::ShowOverlay();
    o.Frame();
    overlay = NoInternetConnectionCanvasController::Instance();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->ConnectionOverlayContainer()->ActiveSelf()) << "the waiting indicator";
    EXPECT_FALSE(overlay->RestartPopupContainer()->ActiveSelf());
    NoInternetConnectionCanvasController::HideOverlay();  // while appearing: remembered
    o.Finish();
    // The one held transition is the leaving started by the remembered hide, as the appearance has
    // just been completed.
    ASSERT_EQ(o.held->held.size(), 1u);
    o.Finish();
    EXPECT_EQ(NoInternetConnectionCanvasController::Instance(), nullptr);
    EXPECT_EQ(closed, 1) << "the callback ran once";
}

TEST(ConnectionOverlay, APopupRequestTurnsTheWaitingOverlayIntoTheRestartPopupWhoseButtonReloadsTheStart) {
    Overlays o;
    // A token outlives the object it refers to, so it can still be asked after the restart whether
    // that object is alive.
    const engine::LifetimeToken oldRun = o.scenes.CreateObject("of the old run").GetTransform().Token();
    NoInternetConnectionCanvasController::ShowOverlay();
    o.Frame();
    o.Finish();
    NoInternetConnectionCanvasController* overlay = NoInternetConnectionCanvasController::Instance();
    ASSERT_NE(overlay, nullptr);
    NoInternetConnectionCanvasController::ShowRestartPopup();
    EXPECT_TRUE(overlay->RestartPopupContainer()->ActiveSelf()) << "switched in place";
    EXPECT_FALSE(overlay->ConnectionOverlayContainer()->ActiveSelf());
    NoInternetConnectionCanvasController::HideOverlay();
    EXPECT_NE(NoInternetConnectionCanvasController::Instance(), nullptr) << "the popup stays";
    EXPECT_EQ(o.inputSignals, 0);
    // The signal, the cleared popup flag and the null instance are all checked before another
    // frame runs, so they have to happen within the press itself.
    overlay->RestartButton()->onClick.Invoke();
    EXPECT_EQ(o.inputSignals, 1) << "the restart frees input for the new run";
    EXPECT_FALSE(NoInternetConnectionCanvasController::IsRestartPopupActive());
    EXPECT_EQ(NoInternetConnectionCanvasController::Instance(), nullptr) << "the overlay goes with the old run";
    // Two frames let the reload take place. An object of the old run would survive an additive
    // load, so its end shows that the old scene was replaced.
    o.Frame();
    o.Frame();
    EXPECT_FALSE(oldRun.Alive()) << "the bootstrap scene was loaded alone";
}

TEST(ConnectionOverlay, TheInformationPopupPressesItselfInRunsWithoutAPlayer) {
    Overlays o;
    NoInternetConnectionCanvasController::SetInfoPopupAutoPress(0.05);
    int closed = 0;
    NoInternetConnectionCanvasController::ShowInfoPopup([&] { ++closed; });
    o.Frame();
    o.Finish();
    // At 0.02 a frame the delay of 0.05 is passed on the third frame, counted from here (0.06).
    // The cap of ten frames, 0.2 in all, turns a press that never comes into a failed assertion
    // instead of an endless loop.
    for (int i = 0; i < 10 && o.held->held.empty(); ++i) o.loop.RunFrame(0.02);
    ASSERT_EQ(o.held->held.size(), 1u) << "pressed after its time";
    o.Finish();
    EXPECT_EQ(closed, 1);
}

TEST(Confirmation, OneAtATimeTemplateTextsKeptAndEveryWayOutAnswers) {
    // One way out of the popup. An empty answer means that neither callback may run, and "stays"
    // that no leaving transition may start.
    struct Case {
        const char* what;
        const char* part;  // the button pressed, or "hide"
        bool dismissOnAccept;
        const char* answered;
        bool stays;
    };
    const Case cases[] = {
        {"accept", GenericConfirmationPopupCanvasController::kAcceptPath, true, "accepted", false},
        {"accept that keeps it", GenericConfirmationPopupCanvasController::kAcceptPath, false, "accepted", true},
        {"cancel", GenericConfirmationPopupCanvasController::kCancelPath, true, "cancelled", false},
        {"the close button cancels", GenericConfirmationPopupCanvasController::kClosePath, true, "cancelled", false},
        {"the fill closes", GenericConfirmationPopupCanvasController::kFillPath, true, "", false},
        {"HidePopup", "hide", true, "", false},
    };
    for (const Case& c : cases) {
        Overlays o;
        std::vector<std::string> answers;
        // Sets the text and the accept label and leaves the title and the cancel label null, so
        // one popup shows both replaced and kept template texts.
        GenericConfirmationPopupCanvasController::ShowPopup(
            "Replace the quest?", std::nullopt, std::string("Replace"), std::nullopt, [&] { answers.push_back("accepted"); },
            [&] { answers.push_back("cancelled"); }, c.dismissOnAccept, true);
        // Arrives before the first popup is created, and the third request after it has appeared.
        // Both must be dropped: the title "x" would displace "template Title", and their callbacks
        // would add answers no case expects.
        GenericConfirmationPopupCanvasController::ShowPopup("second", std::string("x"), std::nullopt, std::nullopt,
                                                            [&] { answers.push_back("second accepted"); }, {}, true, true);
        o.Frame();
        o.Finish();
        GenericConfirmationPopupCanvasController::ShowPopup("third", std::nullopt, std::nullopt, std::nullopt,
                                                            [&] { answers.push_back("third accepted"); }, {}, true, true);
        o.Frame();
        ASSERT_EQ(o.navigator.Roots().size(), 1u) << c.what << ": one popup";
        GenericConfirmationPopupCanvasController* popup = GenericConfirmationPopupCanvasController::Instance();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->Text(), "Replace the quest?");
        EXPECT_EQ(popup->Title(), "template Title") << "a null title keeps the template's";
        EXPECT_EQ(popup->AcceptButtonText(), "Replace");
        EXPECT_EQ(popup->CancelButtonText(), "template Cancel");
        if (std::string(c.part) == "hide") {
            GenericConfirmationPopupCanvasController::HidePopup();
        } else {
            Overlays::Part(*popup, c.part)->onClick.Invoke();
        }
        // Compares the whole list, so a wrong, doubled or extra answer fails: cancel must give
        // exactly {"cancelled"}, the fill an empty list. It is read before Finish, so the answer
        // has to come with the press and not with the end of the leaving.
        EXPECT_EQ(answers, std::string(c.answered).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.answered})
            << c.what;
        // A popup that stays has started no transition, and Finish would fail on the empty list,
        // so the case ends here.
        if (c.stays) {
            EXPECT_TRUE(o.held->held.empty()) << c.what;
            continue;
        }
        o.Finish();
        EXPECT_EQ(GenericConfirmationPopupCanvasController::Instance(), nullptr) << c.what;
        // The closed popup must not block later requests; the single held transition is the
        // appearance of this one.
        GenericConfirmationPopupCanvasController::ShowPopup("next", std::nullopt, std::nullopt, std::nullopt, {}, {}, true, true);
        o.Frame();
        EXPECT_EQ(o.held->held.size(), 1u) << c.what << ": the next request is shown";
    }
}

TEST(QuitQuestion, TheBackButtonContinuesUnlessItIsAnimating) {
    Overlays o;
    // The fixture does not register this class, so the test does it under the same name in both
    // places.
    o.registry.Register<QuitApplicationConfirmationPopupCanvasController>(QuitApplicationConfirmationPopupCanvasController::FullName);
    o.navigator.RegisterClassName<QuitApplicationConfirmationPopupCanvasController>(
        QuitApplicationConfirmationPopupCanvasController::FullName);
    o.navigator.SetScreenTemplates({{QuitApplicationConfirmationPopupCanvasController::FullName, "quit"}});
    QuitApplicationConfirmationPopupCanvasController* quit = nullptr;
    // The first callback sets the held animator early enough for the appearance to be held. The
    // pointer from the second is relied on only after Finish; until then the screen is taken from
    // the roots.
    o.navigator.PresentAsRoot<QuitApplicationConfirmationPopupCanvasController>(
        [&o](QuitApplicationConfirmationPopupCanvasController& q) { q.SetTransitionAnimator(o.held); },
        [&quit](QuitApplicationConfirmationPopupCanvasController* q) { quit = q; }, true);
    o.Frame();
    std::vector<std::string> calls;
    // Appearing: the back button does nothing.
    auto* appearing = dynamic_cast<QuitApplicationConfirmationPopupCanvasController*>(o.navigator.Roots().front());
    ASSERT_NE(appearing, nullptr);
    appearing->SetCallbacks([&] { calls.push_back("quit"); }, [&] { calls.push_back("continue"); });
    appearing->Dismiss();
    EXPECT_TRUE(calls.empty());
    o.Finish();
    ASSERT_EQ(quit, appearing);
    quit->Dismiss();
    quit->OnQuitButtonPressed();
    quit->OnContinueButtonPressed();
    // Dismiss answers "continue", then each button gives its own answer. The Dismiss made during
    // the appearance has added nothing, neither then nor later.
    EXPECT_EQ(calls, (std::vector<std::string>{"continue", "quit", "continue"}));
}

}  // namespace

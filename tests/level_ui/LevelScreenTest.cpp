/*
 * Checks how the level screen answers signals, button clicks and the passing of time. Most tests
 * build a new LevelScreen, bring it into play, fire signals or click, run some frames, and then
 * look at the views, the popup on top, the level clock and the backend's record. Many end by
 * checking that the input lock count is back at 0, since a lock left over would keep the player
 * from acting. The frame counts are chosen around the fixture's slide times and the top bar's
 * delay, so changing those times means changing the waits here. The top bar's vertical alignment
 * is tested as a plain calculation, without a screen.
 */
#include "tests/level_ui/LevelScreenFixture.hpp"

namespace {

using namespace leveltest;
using kq::qb::bubbleshooter::DesperateBuyType;

// Reads the active flag of the view's own object, not of its parents. A view that is still sliding
// in already counts as shown.
bool Shown(const fw::BaseView* view) { return view->GetGameObject().ActiveSelf(); }

TEST(LevelScreen, TheIntroEndShowsThePanelAndPauseButtonAtOnceAndTheTopBarAfterItsDelay) {
    LevelScreen l;
    EXPECT_FALSE(Shown(l.selection));
    EXPECT_FALSE(Shown(l.topBar));
    l.bus.Fire(signals::IntroStateCompletedSignal{});
    // 0.3 s is longer than the 0.25 s slide and shorter than the top bar's 0.5 s delay, so the
    // panel has arrived while the bar has yet to start.
    l.Seconds(0.3f);
    EXPECT_TRUE(Shown(l.selection));
    EXPECT_TRUE(Shown(l.pause));
    EXPECT_TRUE(l.pause->pauseButton->interactable);
    EXPECT_FALSE(Shown(l.topBar));
    // Now at 0.6 s, past the delay. The bar's slide would end at 0.75 s, but its object is already
    // active.
    l.Seconds(0.3f);
    EXPECT_TRUE(Shown(l.topBar));
    EXPECT_EQ(l.InputLocks(), 0);
}

TEST(LevelScreen, CountersFollowTheGameModeAndBounceOnlyOnAChange) {
    LevelScreen l;
    l.bus.Fire(signals::EntitiesRemainingSignal{12});
    // The repeated 12 must not bounce the counter. The first 12 and the critter count give one
    // bounce each, which makes the 2 expected below.
    l.bus.Fire(signals::EntitiesRemainingSignal{12});
    // The label shows the second value minus the first, over the second: 10 - 3 gives "7/10".
    l.bus.Fire(signals::CritterRescueGameModeSignal{3, 10});
    EXPECT_EQ(l.topBar->rackEntitiesCounter->Text(), "12");
    EXPECT_EQ(l.topBar->crittersCounter->Text(), "7/10");
    EXPECT_EQ(l.topBar->Bounces(), 2);
    // Aiming sets the bar's target to its configured transparency, and cancelling sets it back to
    // 1. The target value is compared, so no frames have to run for a fade.
    l.bus.Fire(signals::AimingSignal{kq::lib::bubbleshooter::AimModel({}, {0, 1, 0}, nullptr)});
    EXPECT_FLOAT_EQ(l.topBar->targetedTransparency, l.topBar->transparencyAmount);
    l.bus.Fire(signals::AimingCancelledSignal{});
    EXPECT_FLOAT_EQ(l.topBar->targetedTransparency, 1.0f);
}

TEST(LevelScreen, QuittingBeforeTheFirstShotReturnsAtOnceAndAfterItReportsTheFailedLevelFirst) {
    struct Case {
        const char* name;
        bool shot;
        // The two levels of optional mean different things. An empty outer one says that no
        // backend call may happen; an empty inner one says that the call is answered without a
        // function result. The last case passes an empty optional string, which fills the outer
        // level.
        std::optional<std::optional<std::string>> answer;  // none: no call expected
        // The number of UpdateStatistics calls, not a statistic's value: the answer with "Failed"
        // at 3 leads to one call.
        int statistics;
        bool warned;
    };
    const std::vector<Case> cases = {
        {"before the first shot", false, std::nullopt, 0, false},
        {"after it, answered", true, std::optional<std::string>(R"({"playerStatistics":[{"StatisticName":"Failed","Value":3}]})"), 1, false},
        {"after it, an unreadable answer", true, std::optional<std::string>("not json"), 0, true},
        {"after it, no function result", true, std::optional<std::string>(), 0, true},
    };
    for (const Case& c : cases) {
        // A new screen for each case, so the shot, the recorded calls and the lock count do not
        // carry over.
        LevelScreen l;
        engine::CaptureLogSink log;
        l.Play();
        if (c.shot) l.Shoot();
        l.Back();
        l.Seconds(0.1f);
        auto* quit = l.Popup<QuitPopup>();
        ASSERT_NE(quit, nullptr) << c.name;
        quit->onQuit();
        l.Seconds(0.1f);
        // The failed signal is expected in all cases, also before the first shot; what the shot
        // changes is whether the backend is told and waited for.
        EXPECT_EQ(l.failed, (std::vector<std::string>{"level_048"})) << c.name;
        if (!c.answer) {
            EXPECT_TRUE(l.backend.actions.empty()) << c.name;
            EXPECT_EQ(l.metagameLoads, 1) << c.name;
        } else {
            // Stops the test if no call was made, because Answer further down needs the callback
            // that the call left behind.
            ASSERT_EQ(l.backend.actions, (std::vector<kq::lib::backend::CloudScriptAction>{kq::lib::backend::CloudScriptAction::LevelFailed})) << c.name;
            EXPECT_EQ(l.backend.stored, (std::vector<bool>{false})) << c.name << ": not stored for resending";
            EXPECT_TRUE(l.spinner) << c.name;
            EXPECT_EQ(l.metagameLoads, 0) << c.name << ": the scene waits for the answer";
            // An answer that cannot be used still has to end the wait: the spinner goes and the
            // metagame loads in all three answered cases, and the bad ones add a warning.
            l.backend.Answer(*c.answer);
            EXPECT_FALSE(l.spinner) << c.name;
            EXPECT_EQ(l.metagameLoads, 1) << c.name;
        }
        EXPECT_EQ(static_cast<int>(l.statistics.updates.size()), c.statistics) << c.name;
        EXPECT_EQ(log.Contains("Can't process LevelFailedResult from playfab: ", engine::LogLevel::Warning), c.warned) << c.name;
        // Quitting leaves the clock paused, unlike continuing, which starts it again.
        EXPECT_TRUE(l.clock.IsPaused()) << c.name;
        EXPECT_EQ(l.InputLocks(), 0) << c.name;
    }
}

TEST(LevelScreen, ContinuingFromTheQuitConfirmationResumesTheClockAndClosesThePausePanel) {
    LevelScreen l;
    l.Play();
    // Opens the panel first, so that the popup comes up over a level that is already paused.
    // Continuing then has to undo both the popup and the panel.
    l.pause->pauseButton->Click();
    EXPECT_TRUE(l.clock.IsPaused());
    EXPECT_TRUE(l.pause->IsVisible());
    l.pause->quitButton->Click();
    l.Seconds(0.1f);
    auto* quit = l.Popup<QuitPopup>();
    ASSERT_NE(quit, nullptr);
    EXPECT_TRUE(l.clock.IsPaused()) << "a popup over the open pause panel leaves the level paused";
    quit->onContinue();
    // Half a second outlasts the 0.3 s hide, so the checks see the settled state.
    l.Seconds(0.5f);
    EXPECT_EQ(l.screen->PresentedController(), nullptr);
    EXPECT_FALSE(l.clock.IsPaused());
    EXPECT_FALSE(l.pause->IsVisible());
    EXPECT_TRUE(l.failed.empty());
    EXPECT_EQ(l.metagameLoads, 0);
    EXPECT_EQ(l.InputLocks(), 0);
}

TEST(LevelScreen, TheBackButtonAsksToQuitOnlyInsideTheInteractionStateWithThePausePanelClosed) {
    struct Case {
        const char* name;
        std::function<void(LevelScreen&)> before;
        bool asks;
    };
    // The cases differ in what happens before the back button is pressed. The flying shot fires
    // the leave signal alone, because Shoot would enter the interaction state again and the button
    // would then ask.
    const std::vector<Case> cases = {
        {"during the intro", [](LevelScreen&) {}, false},
        {"while aiming", [](LevelScreen& l) { l.Play(); }, true},
        {"with the pause panel open", [](LevelScreen& l) { l.Play(); l.pause->pauseButton->Click(); }, false},
        {"while a shot flies", [](LevelScreen& l) { l.Play(); l.bus.Fire(signals::UserInteractionStateLeave{}); }, false},
        {"in a tutorial state", [](LevelScreen& l) { l.Play(); l.bus.Fire(kq::lib::signals::FTUEStateEnterSignal{}); }, false},
        {"after the loading screen began to show", [](LevelScreen& l) {
             l.Play();
             // WillAppear is enough to block the question; no later loading event is fired here.
             l.bus.Fire(kq::lib::signals::LoadingScreenSignal(kq::lib::signals::LoadingScreenSignal::Event::WillAppear));
         }, false},
    };
    for (const Case& c : cases) {
        LevelScreen l;
        c.before(l);
        l.Back();
        l.Seconds(0.1f);
        EXPECT_EQ(l.Popup<QuitPopup>() != nullptr, c.asks) << c.name;
    }
}

TEST(LevelScreen, TheContinueOfferOpensOnlyAfterAnEmptyLauncherAndOnceEachTime) {
    LevelScreen l;
    l.Play();
    l.bus.Fire(signals::DesperateBuyOfferSignal{});
    l.Seconds(0.1f);
    EXPECT_EQ(l.screen->PresentedController(), nullptr) << "no empty launcher yet";
    // Two rounds show that an offer uses up the empty launcher it answers, and that emptying the
    // launcher again allows a new one.
    for (int emptied = 1; emptied <= 2; ++emptied) {
        l.bus.Fire(signals::OutOfBubblesSignal{});
        // The lock is taken as soon as the launcher is empty, before any offer arrives, so the
        // player cannot act in between.
        EXPECT_EQ(l.InputLocks(), 1);
        l.bus.Fire(signals::DesperateBuyOfferSignal{});
        l.Seconds(0.1f);
        auto* offer = l.Popup<OfferPopup>();
        ASSERT_NE(offer, nullptr) << emptied;
        EXPECT_EQ(offer->type, DesperateBuyType::ExtraBubbles);
        l.ClosePopup();
        EXPECT_EQ(l.InputLocks(), 0) << emptied;
        // A second offer without a new OutOfBubblesSignal must open nothing.
        l.bus.Fire(signals::DesperateBuyOfferSignal{});
        l.Seconds(0.1f);
        EXPECT_EQ(l.screen->PresentedController(), nullptr) << "once per empty launcher";
    }
}

// A lost level that is restarted at once (the tutorial's first levels) sends no continue offer:
// the screen that waited for one must not take its input lock along when the level goes, or the
// restarted level starts with its buttons and the board locked.
TEST(LevelScreen, AScreenLeftWhileItWaitsForTheContinueOfferGivesItsInputLockBack) {
    LevelScreen l;
    l.Play();
    l.bus.Fire(signals::OutOfBubblesSignal{});
    // Shows that the lock was really held; without this, the 0 at the end would prove nothing.
    ASSERT_EQ(l.InputLocks(), 1);
    // From here on l.screen points to a destroyed object, so the rest of the test reads the
    // fixture's count alone.
    l.scenes.Destroy(l.screen->GetGameObject());
    l.Seconds(0.1f);
    EXPECT_EQ(l.InputLocks(), 0);
}

TEST(LevelScreen, TimeUpOpensItsPopupAndLocksInputUntilTheScreenIsCovered) {
    LevelScreen l;
    l.Play();
    l.bus.Fire(signals::GameModeTimeEndedSignal{});
    l.Seconds(0.1f);
    ASSERT_NE(l.screen->PresentedController(), nullptr);
    // The popup is a Plain controller, as LevelComplete is too, so its screen name is what
    // identifies it.
    EXPECT_EQ(l.screen->PresentedController()->ScreenName(), "TimeUp");
    EXPECT_EQ(l.InputLocks(), 0);
}

TEST(LevelScreen, LevelCompleteHidesTheHudAndOpensItsPopupAfterTheLongestHideEvenWhilePaused) {
    LevelScreen l;
    l.Play();
    l.pause->pauseButton->Click();
    // A time scale of 0 is what gives the test its point: the hides and the wait for them have to
    // advance on unscaled time, or the popup would never come.
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
    l.bus.Fire(signals::LevelCompleteLabelStateEnteredSignal{});
    // 27 frames, just short of the 30 that the 0.5 s hide takes. The next wait brings the total to
    // 36 frames, past the end of it.
    l.Seconds(0.45f);
    EXPECT_EQ(l.screen->PresentedController(), nullptr) << "the selection panel's hide takes 0.5 s";
    l.Seconds(0.15f);
    ASSERT_NE(l.screen->PresentedController(), nullptr);
    EXPECT_EQ(l.screen->PresentedController()->ScreenName(), "LevelComplete");
    EXPECT_TRUE(Shown(l.topBar)) << "the top bar stays";
    EXPECT_EQ(l.InputLocks(), 0);
}

TEST(LevelScreen, APowerUpTapIsAnsweredByTheLauncher) {
    struct Case {
        const char* name;
        bool success, notEnough;
        lu::BaseBubbleshooterCanvasController::PowerUpUiState state;
        bool purchase;
    };
    using S = lu::BaseBubbleshooterCanvasController::PowerUpUiState;
    // The launcher's two flags decide the outcome. Success makes the power-up active, notEnough
    // offers a purchase, and with neither the tap has no effect that is seen here.
    for (const Case& c : std::vector<Case>{{"loaded", true, false, S::Active, false},
                                           {"none left", false, true, S::Selecting, true},
                                           {"the launcher holds one already", false, false, S::Selecting, false}}) {
        LevelScreen l;
        l.Play();
        l.launcherAnswer = std::make_pair(c.success, c.notEnough);
        l.selection->OnPowerupButtonClicked(PowerUpType::ColorBomb);
        // Checked without running a frame, because the fixture's launcher replies while the tap is
        // still being handled.
        EXPECT_EQ(l.screen->CurrentPowerUpUiState(), c.state) << c.name;
        if (c.success) {
            EXPECT_EQ(l.InputLocks(), 1) << c.name << ": locked until the active view is shown";
            // 0.6 s outlasts the selection panel's 0.5 s hide. The 0.2 s further down makes 0.8 s,
            // which covers that hide and the active view's 0.25 s slide even one after the other,
            // so the lock must be gone by then.
            l.Seconds(0.6f);
            EXPECT_TRUE(Shown(l.active)) << c.name;
            EXPECT_FALSE(Shown(l.selection)) << c.name;
            EXPECT_EQ(l.active->Type(), PowerUpType::ColorBomb) << c.name;
        }
        l.Seconds(0.2f);
        auto* buy = l.Popup<BuyPopup>();
        // Popup gives null for the cases without a purchase, so one comparison covers both
        // outcomes.
        EXPECT_EQ(buy != nullptr, c.purchase) << c.name;
        if (buy != nullptr) {
            EXPECT_EQ(buy->type, PowerUpType::ColorBomb);
            EXPECT_TRUE(l.clock.IsPaused());
            l.ClosePopup();
            EXPECT_FALSE(l.clock.IsPaused()) << "closing the purchase resumes the level";
        }
        EXPECT_EQ(l.InputLocks(), 0) << c.name;
    }
}

TEST(LevelScreen, TheActivePowerUpIsTakenBackByItsViewOnlyUntilTheShot) {
    LevelScreen l;
    l.Play();
    l.selection->OnPowerupButtonClicked(PowerUpType::ColorBomb);
    l.Seconds(0.8f);
    l.active->CloseButtonClicked();
    // The second click comes before any frame has run and while the view is still hiding, and it
    // must not take the power-up back twice.
    l.active->CloseButtonClicked();
    EXPECT_EQ(l.removed, (std::vector<PowerUpType>{PowerUpType::ColorBomb}));
    l.Seconds(0.8f);
    EXPECT_EQ(l.screen->CurrentPowerUpUiState(), lu::BaseBubbleshooterCanvasController::PowerUpUiState::Selecting);
    EXPECT_TRUE(Shown(l.selection));
    EXPECT_FALSE(Shown(l.active));

    // Loads the power-up again on the same screen, so removed already holds one entry from the
    // first half and has to stay at one.
    l.selection->OnPowerupButtonClicked(PowerUpType::ColorBomb);
    l.Seconds(0.8f);
    // Once the bubble has left, the close button must do nothing, and the selection panel comes
    // back without it.
    l.Shoot();
    l.active->CloseButtonClicked();
    EXPECT_EQ(l.removed.size(), 1u) << "the shot has left";
    l.Seconds(0.8f);
    EXPECT_TRUE(Shown(l.selection));
    EXPECT_EQ(l.InputLocks(), 0);
}

TEST(LevelScreen, ReturnToMetagamePausesAndLoadsTheMetagame) {
    LevelScreen l;
    // Fired without Play, and checked without running a frame: the load and the pause happen while
    // the signal is handled.
    l.bus.Fire(signals::ReturnToMetagameSignal{});
    EXPECT_EQ(l.metagameLoads, 1);
    EXPECT_TRUE(l.clock.IsPaused());
    EXPECT_TRUE(l.backend.actions.empty());
}

TEST(TopBarView, IsLoweredByHalfTheHeightTheFieldLeavesFreeOnScreensNarrowerThanIt) {
    struct Case { float aspect, width, height, reference; std::optional<float> y; };
    // The field's height is the width divided by its aspect: 1080 / 0.6 = 1800. On a height of
    // 1920 that leaves 120, half of it 60, so y is -60. On 2400, half of 600 is 300, scaled by
    // 1920 / 2400 to -240. An aspect of 0.5 needs 2160 and 0.5625 needs exactly 1920, so nothing
    // is left over and no value is returned.
    for (const Case& c : std::vector<Case>{{0.6f, 1080.0f, 1920.0f, 1920.0f, -(1920.0f - 1800.0f) * 0.5f},
                                           {0.6f, 1080.0f, 2400.0f, 1920.0f, -(2400.0f - 1800.0f) * 0.5f * 1920.0f / 2400.0f},
                                           {0.5f, 1080.0f, 1920.0f, 1920.0f, std::nullopt},
                                           {0.5625f, 1080.0f, 1920.0f, 1920.0f, std::nullopt}}) {
        const auto y = lu::TopBarView::AlignedY(c.aspect, c.width, c.height, c.reference);
        // Ends the test on a mismatch, so that the comparison below does not read an empty
        // expected value.
        ASSERT_EQ(y.has_value(), c.y.has_value()) << c.aspect << " " << c.height;
        if (y) {
            EXPECT_NEAR(*y, *c.y, 1e-3f) << c.aspect << " " << c.height;
        }
    }
}

TEST(TopBarView, ShowsTheContainerOfTheGameMode) {
    LevelScreen l;
    // BuildHud makes no mode containers, so the test adds them and assigns them to the bar itself.
    auto& pop = l.scenes.CreateObject("Pop", l.topBar->GetTransform());
    auto& critters = l.scenes.CreateObject("Free", l.topBar->GetTransform());
    auto& escort = l.scenes.CreateObject("Escort", l.topBar->GetTransform());
    l.topBar->gameModePopEmAllContainer = &pop;
    l.topBar->gameModeFreeTheCrittersContainer = &critters;
    l.topBar->escortObjectPositionUI = &escort;
    using G = kq::qb::GameModeType;
    struct Case { G mode; engine::GameObject* shown; };
    // The modes run in turn on one screen, so each switch must also hide what the previous mode
    // showed. PopAll and TimeAttack share a container, and None matches no object, so all three
    // must be hidden.
    for (const Case& c : std::vector<Case>{{G::PopAll, &pop}, {G::TimeAttack, &pop}, {G::CritterRescue, &critters}, {G::EscortMode, &escort}, {G::None, nullptr}}) {
        l.bus.Fire(signals::GameModeSwipeSignal{c.mode, {}});
        for (engine::GameObject* o : {&pop, &critters, &escort}) EXPECT_EQ(o->ActiveSelf(), o == c.shown) << static_cast<int>(c.mode) << " " << o->Name();
    }
}

}  // namespace

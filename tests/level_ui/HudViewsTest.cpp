/*
 * Checks the widgets shown over a running level by building each on a bare object, wiring its
 * references by hand, firing signals and reading back labels, active flags and recorded events. A
 * shared harness owns the bus, frame loop, scene and level clock, and logs pause changes and
 * button clicks. A test fills the view's fields, calls Construct to hand it the bus, and only then
 * fires. Tables that need the harness build a new one per row, so no view or subscription carries
 * over. Frames pass only on request, so a check straight after a signal also proves that the
 * reaction needs no frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/signals/LevelCompleteSignal.hpp"
#include "board/signals/TriggerRackAnimationSignal.hpp"
#include "foundation/backend/InventoryUpdatedSignal.hpp"
#include "foundation/audio/PlayAudioButtonEventSignal.hpp"
#include "foundation/focus/AppReturnedFromBackgroundSignal.hpp"
#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "foundation/signals/FTUEStateEnterSignal.hpp"
#include "foundation/signals/FTUEStateLeaveSignal.hpp"
#include "level/signals/AddTimeSignal.hpp"
#include "level/signals/BubbleLaunchedSignal.hpp"
#include "level/signals/EscortModeWinSequenceStartedSignal.hpp"
#include "level/signals/GamePausedSignal.hpp"
#include "level/signals/IntroStateCompletedSignal.hpp"
#include "level/signals/LevelTimeUpSignal.hpp"
#include "level/signals/LowBubblesWarningChangedSignal.hpp"
#include "level/signals/OutOfBubblesSignal.hpp"
#include "level/signals/ScoreUpdatedSignal.hpp"
#include "level/signals/ShotResultScoreSignal.hpp"
#include "level_ui/hud/AppWentToBackgroundPanel.hpp"
#include "level_ui/hud/HudControllers.hpp"
#include "level_ui/hud/PauseMenuView.hpp"
#include "level_ui/hud/PowerUpButtonView.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Time.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/tween/TweenManager.hpp"

namespace {

namespace lu = kq::qb::level_ui;
namespace signals = kq::lib::bubbleshooter::signals;
using kq::lib::bubbleshooter::ShotResult;

// Holds what a HUD view needs to run without a real level. The constructor declares the signals,
// subscribes its own recorders and creates the root object, so a test can add its view at once.
// Signals that only one test needs are declared by that test.
struct Hud {
    Hud() {
        bus.DeclareSignal<signals::LowBubblesWarningChangedSignal>();
        bus.DeclareSignal<signals::ScoreUpdatedSignal>();
        bus.DeclareSignal<signals::ShotResultScoreSignal>();
        bus.DeclareSignal<signals::GamePausedSignal>();
        bus.DeclareSignal<signals::IntroStateCompletedSignal>();
        bus.DeclareSignal<signals::LevelTimeUpSignal>();
        bus.DeclareSignal<signals::OutOfBubblesSignal>();
        bus.DeclareSignal<signals::EscortModeWinSequenceStartedSignal>();
        bus.DeclareSignal<signals::BubbleLaunchedSignal>();
        bus.DeclareSignal<signals::AddTimeSignal>();
        bus.DeclareSignal<kq::qb::level::LevelCompleteSignal>();
        bus.DeclareSignal<kq::lib::signals::FTUEStateEnterSignal>();
        bus.DeclareSignal<kq::lib::signals::FTUEStateLeaveSignal>();
        bus.DeclareSignal<kq::lib::AppWentToBackgroundSignal>();
        bus.DeclareSignal<kq::lib::AppReturnedFromBackgroundSignal>();
        bus.DeclareSignal<kq::lib::audio::PlayAudioButtonEventSignal>();
        // Each pause signal adds one entry, so the growth of this list tells how often the pause
        // state was announced, which the clock's final state alone can't show.
        bus.Subscribe<signals::GamePausedSignal>(this, [this](const signals::GamePausedSignal& s) { pauses.push_back(s.IsPaused); });
        bus.Subscribe<kq::lib::audio::PlayAudioButtonEventSignal>(this, [this] { ++clicks; });
        scenes.RegisterScene("s", 0, {});
        scenes.LoadScene("s", engine::LoadSceneMode::Additive);
        loop.RunFrame();
        root = &scenes.CreateObject("Hud");
    }
    // Runs before any member is destroyed, so the clock lets go while the bus it was built on
    // still exists.
    ~Hud() { clock.Dispose(); }
    // Adds the component to the one root object. Calling it twice puts both views on the same
    // object.
    template <class T>
    T& Add() { return root->AddComponent<T>(); }

    // The order of these members matters: the tween manager and the scenes are built from the
    // loop, and the clock from the bus. Destruction runs in reverse, so the bus goes last, after
    // everything that was given a reference to it.
    di::SignalBus bus;
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    engine::SceneManager scenes{loop};
    kq::qb::bubbleshooter::LevelTimeManager clock{bus};
    engine::GameObject* root = nullptr;
    std::vector<bool> pauses;
    int clicks = 0;
};

// Feeds the warning four translations and checks the text, whether an error is logged, and that on
// and off each raise their own event once. A bad translation must not stop the warning from
// appearing.
TEST(LowBubblesWarning, ShowsThePhraseWithTheThresholdAndKeepsABrokenTranslationAsItIs) {
    struct Case { std::optional<std::string> phrase; std::string shown; bool error; };
    // The threshold 5 replaces {0}, giving "Only 5 bubbles left!". An unclosed brace, or the index
    // 1 where only one argument exists, leaves the phrase untouched and logs an error. A missing
    // translation shows the key itself and counts as no error.
    for (const Case& c : std::vector<Case>{{"Only {0} bubbles left!", "Only 5 bubbles left!", false},
                                           {"Nur noch {0 Blasen!", "Nur noch {0 Blasen!", true},
                                           {"{1} left", "{1} left", true},
                                           {std::nullopt, "bg_lowbubble_bubblesleft_first", false}}) {
        Hud h;
        // Created before Construct and the signals, so an error logged while the phrase is being
        // formatted is caught at whichever of those points it happens.
        engine::CaptureLogSink log;
        auto& warning = h.Add<lu::LowBubblesWarningController>();
        warning.warningText = &h.scenes.CreateObject("Text", h.root->GetTransform()).AddComponent<ui::Label>();
        std::vector<std::string> events;
        warning.warningEnabled.AddListener([&] { events.push_back("enabled"); });
        warning.warningDisabled.AddListener([&] { events.push_back("disabled"); });
        warning.Construct(&h.bus, [&](const std::string& key) {
            EXPECT_EQ(key, "bg_lowbubble_bubblesleft_first");
            return c.phrase;
        }, 5);
        // The flag in the signal picks the event: true raises the enabled one, false the disabled
        // one. The text is read after both, so it must also survive the warning being switched
        // off.
        h.bus.Fire(signals::LowBubblesWarningChangedSignal{true});
        h.bus.Fire(signals::LowBubblesWarningChangedSignal{false});
        EXPECT_EQ(warning.warningText->Text(), c.shown);
        EXPECT_EQ(log.Count(engine::LogLevel::Error) > 0, c.error) << c.shown;
        EXPECT_EQ(events, (std::vector<std::string>{"enabled", "disabled"}));
    }
}

// Follows one panel through a score, its repetition, a fall in progress and a full bar, with a
// single event log to prove both order and absence of repeats.
TEST(ScorePanel, ARepeatedScoreIsIgnoredAndStarsLightInOrderAsTheBarPassesThem) {
    Hud h;
    auto& panel = h.Add<lu::ScorePanelController>();
    panel.scoreValue = &h.scenes.CreateObject("Score", h.root->GetTransform()).AddComponent<ui::Label>();
    // One event per threshold passed to Construct. The list must have its size before the
    // listeners are attached by index below.
    panel.starsReached.resize(3);
    std::vector<std::string> events;
    panel.scoreUpdated.AddListener([&] { events.push_back("score"); });
    // The index is captured by value because the loop variable is gone by the time a star lights;
    // the log is captured by reference so that all listeners share it.
    for (int k = 0; k < 3; ++k) panel.starsReached[static_cast<std::size_t>(k)].AddListener([&events, k] { events.push_back("star" + std::to_string(k)); });
    panel.Construct(&h.bus, {0.3f, 0.6f, 1.0f});
    EXPECT_EQ(panel.scoreValue->Text(), "0");
    h.bus.Fire(signals::ScoreUpdatedSignal{1200, 0.65f});
    // The same score again must leave no trace: the log below holds "score" once although two
    // signals were fired.
    h.bus.Fire(signals::ScoreUpdatedSignal{1200, 0.65f});
    EXPECT_EQ(panel.scoreValue->Text(), "1200");
    // Gives the bar time to travel to 0.65. On its way it passes 0.3 and 0.6 but not 1.0, hence
    // star0 and star1 in that order and no star2.
    h.loop.RunFrames(60);
    EXPECT_EQ(events, (std::vector<std::string>{"score", "star0", "star1"}));
    // Calls the progress handler directly with 0.1, which is below the first threshold. The count
    // stays at 2, so stars only ever go up within a level.
    panel.OnScoreProgressUpdated(0.1f);
    EXPECT_EQ(panel.CurrentStarReached(), 2) << "never taken back";
    panel.OnScoreProgressUpdated(1.0f);
    EXPECT_EQ(events.back(), "star2");
}

TEST(ScorePanel, CountsOnlyTheLeadingThresholdsAtOrBelowTheProgress) {
    struct Case { std::vector<float> thresholds; float progress; int stars; };
    // A threshold equal to the progress counts, so 0.3 at 0.3 gives 1 star, and counting stops at
    // the first one above it. With 0.3, 0.9, 0.5 at 0.6 the 0.9 ends the count at 1, although 0.5
    // would also fit. An empty list gives 0.
    for (const Case& c : std::vector<Case>{{{0.3f, 0.6f, 1.0f}, 0.0f, 0}, {{0.3f, 0.6f, 1.0f}, 0.3f, 1}, {{0.3f, 0.6f, 1.0f}, 0.99f, 2},
                                           {{0.3f, 0.6f, 1.0f}, 1.0f, 3}, {{0.3f, 0.9f, 0.5f}, 0.6f, 1}, {{}, 1.0f, 0}}) {
        EXPECT_EQ(lu::ScorePanelController::StarsReachedAt(c.thresholds, c.progress), c.stars) << c.progress;
    }
}

// Several entries may name the same result, and all of them are raised in list order. Entries 0
// and 2 carry Great and answer the first signal; no entry carries Fail, so the second signal
// raises nothing.
TEST(ShotResultCelebration, RaisesEveryMatchingEntryInOrder) {
    Hud h;
    auto& celebration = h.Add<lu::ShotResultCelebrationController>();
    std::vector<std::string> raised;
    celebration.shotResultEvents.resize(3);
    const ShotResult results[] = {ShotResult::Great, ShotResult::Good, ShotResult::Great};
    for (int i = 0; i < 3; ++i) {
        celebration.shotResultEvents[static_cast<std::size_t>(i)].shotResult = results[i];
        celebration.shotResultEvents[static_cast<std::size_t>(i)].eventToInvoke.AddListener([&raised, i] { raised.push_back(std::to_string(i)); });
    }
    celebration.Construct(&h.bus);
    h.bus.Fire(signals::ShotResultScoreSignal{100, ShotResult::Great});
    h.bus.Fire(signals::ShotResultScoreSignal{10, ShotResult::Fail});
    EXPECT_EQ(raised, (std::vector<std::string>{"0", "2"}));
}

// Each row brings the level into a state, sends the app to the background and checks whether the
// panel covers the game. Where it does, the test goes on through the return, the first touch and
// the resume.
TEST(AppWentToBackgroundPanel, PausesOnlyAPlayedLevelAndResumesAtTheFirstTouchAfterTheReturn) {
    struct Case {
        const char* name;
        std::function<void(Hud&)> before;
        bool covers;
    };
    const std::vector<Case> cases = {
        {"during the intro", [](Hud&) {}, false},
        {"while aiming", [](Hud& h) { h.bus.Fire(signals::IntroStateCompletedSignal{}); }, true},
        {"after two intro ends (one watch)", [](Hud& h) {
             // A second intro end must not start a second watch, which would show up as two pause
             // signals for one trip to the background.
             h.bus.Fire(signals::IntroStateCompletedSignal{});
             h.bus.Fire(signals::IntroStateCompletedSignal{});
         }, true},
        {"with the pause menu open", [](Hud& h) {
             h.bus.Fire(signals::IntroStateCompletedSignal{});
             // The level is already paused by the player, so the panel stays away. Otherwise its
             // touch-to-resume would end a pause that the player had asked for.
             h.clock.SetPaused(true, true);
         }, false},
        {"after the pause menu closed", [](Hud& h) {
             h.bus.Fire(signals::IntroStateCompletedSignal{});
             h.clock.SetPaused(true, true);
             h.clock.SetPaused(false, true);
         }, true},
        {"in a tutorial state", [](Hud& h) {
             h.bus.Fire(signals::IntroStateCompletedSignal{});
             h.bus.Fire(kq::lib::signals::FTUEStateEnterSignal{});
         }, false},
        {"after the tutorial state", [](Hud& h) {
             // No intro end is fired here, so leaving a tutorial state is enough by itself to
             // start the watch.
             h.bus.Fire(kq::lib::signals::FTUEStateEnterSignal{});
             h.bus.Fire(kq::lib::signals::FTUEStateLeaveSignal{});
         }, true},
        {"after the launcher ran empty", [](Hud& h) {
             h.bus.Fire(signals::IntroStateCompletedSignal{});
             h.bus.Fire(signals::OutOfBubblesSignal{});
         }, false},
        {"after the level was won", [](Hud& h) {
             h.bus.Fire(signals::IntroStateCompletedSignal{});
             h.bus.Fire(kq::qb::level::LevelCompleteSignal("level_048"));
         }, false},
    };
    for (const Case& c : cases) {
        Hud h;
        bool touching = false;
        auto& watch = h.Add<lu::AppWentToBackgroundPanel>();
        watch.panel = &h.scenes.CreateObject("Panel", h.root->GetTransform());
        watch.panel->SetActive(false);
        // The touch state is read through a reference to the local flag, so the test lifts and
        // lowers the finger by changing that flag between frames.
        watch.Construct(&h.bus, &h.clock, [&] { return touching; });
        c.before(h);
        // Taken after the row's preparation, because some rows pause the clock themselves. Only
        // what the trip to the background adds is compared.
        const bool pausedBefore = h.clock.IsPaused();
        const std::size_t pausesBefore = h.pauses.size();
        h.bus.Fire(kq::lib::AppWentToBackgroundSignal{});
        EXPECT_EQ(watch.IsShown(), c.covers) << c.name;
        EXPECT_EQ(h.pauses.size(), pausesBefore + (c.covers ? 1u : 0u)) << c.name;
        if (!c.covers) {
            // An uncovered level keeps the pause state it had: still paused under the pause menu,
            // still running during the intro. The resume steps below don't apply to it.
            EXPECT_EQ(h.clock.IsPaused(), pausedBefore) << c.name;
            continue;
        }
        EXPECT_TRUE(h.clock.IsPaused()) << c.name;
        EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << c.name;
        touching = true;  // the touch that brings the app back
        h.bus.Fire(kq::lib::AppReturnedFromBackgroundSignal(kq::lib::TimeSpan{}));
        h.loop.RunFrame();
        EXPECT_TRUE(watch.IsShown()) << c.name << ": the returning touch does not count";
        // The finger has to be lifted once before a touch counts. The three idle frames show that
        // lifting it does not close the panel; only the next touch does.
        touching = false;
        h.loop.RunFrames(3);
        EXPECT_TRUE(watch.IsShown()) << c.name;
        touching = true;
        h.loop.RunFrame();
        EXPECT_FALSE(watch.IsShown()) << c.name;
        EXPECT_FALSE(h.clock.IsPaused()) << c.name;
        EXPECT_EQ(h.clicks, 1) << c.name;
        EXPECT_TRUE(watch.IsWatching()) << c.name << ": its own resume starts the watch again";
    }
}

}  // namespace

namespace {

// Checks both directions of each toggle with one row where music is on and effects are off, and
// one with the reverse, so a mix-up of the two keys would fail.
TEST(PauseMenuView, TogglesStartFromThePreferencesAndWriteOneOrZeroThenApplyThem) {
    struct Case { int music, sfx; };
    for (const Case& c : std::vector<Case>{{1, 0}, {0, 1}}) {
        // A new in-memory store for each row keeps the real preferences out of the test and the
        // first row's clicks out of the second.
        prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory());
        prefs::PlayerPrefs::SetInt("MusicEnabled", c.music);
        prefs::PlayerPrefs::SetInt("SFXEnabled", c.sfx);
        Hud h;
        auto& view = h.Add<lu::PauseMenuView>();
        view.pausePanel = &h.scenes.CreateObject("Panel", h.root->GetTransform());
        view.musicToggleButton = &h.scenes.CreateObject("Music", h.root->GetTransform()).AddComponent<qb::ui::framework::ToggleButton>();
        view.sfxToggleButton = &h.scenes.CreateObject("Sfx", h.root->GetTransform()).AddComponent<qb::ui::framework::ToggleButton>();
        std::vector<std::pair<int, int>> applied;
        // The callback reads the preferences at the moment it is called, so the recorded pairs
        // prove that a toggle writes its value before it asks for the settings to be applied.
        view.Construct([&] { applied.emplace_back(prefs::PlayerPrefs::GetInt("MusicEnabled"), prefs::PlayerPrefs::GetInt("SFXEnabled")); });
        h.loop.RunFrame();
        EXPECT_FALSE(view.pausePanel->ActiveSelf());
        EXPECT_EQ(view.musicToggleButton->IsToggled(), c.music == 1);
        EXPECT_EQ(view.sfxToggleButton->IsToggled(), c.sfx == 1);
        view.musicToggleButton->Click();
        view.sfxToggleButton->Click();
        // For music 1 and effects 0 the expected pairs are (0, 0) after the first click and (0, 1)
        // after the second: one call per click, each changing its own key only.
        EXPECT_EQ(applied, (std::vector<std::pair<int, int>>{{1 - c.music, c.sfx}, {1 - c.music, 1 - c.sfx}}));
    }
}

}  // namespace

namespace {

class PowerUps final : public kq::qb::bubbleshooter::IPowerUpsService {
public:
    std::int32_t GetPowerUpAmount(kq::lib::rack::PowerUpType) const override { return amount; }
    bool IsPowerupUnlimited(kq::lib::rack::PowerUpType) const override { return unlimited; }
    void ConsumePowerUp(kq::lib::rack::PowerUpType) override {}
    int amount = 0;
    bool unlimited = false;
};

TEST(PowerUpButtonView, ShowsTheAmountAPlusSignOrNeitherAndIsOffFromLaunchToTheBoardAnimation) {
    struct Case { int amount; bool unlimited; bool amountShown, plusShown; std::string text; };
    // An unlimited power-up shows neither the amount nor the plus sign, whatever the amount is.
    // Otherwise 3 shows "3", while 0 and also -1 show the plus sign and leave the label empty.
    for (const Case& c : std::vector<Case>{{3, false, true, false, "3"}, {0, false, false, true, ""}, {-1, false, false, true, ""},
                                           {0, true, false, false, ""}, {5, true, false, false, ""}}) {
        Hud h;
        h.bus.DeclareSignal<kq::lib::rack::signals::TriggerRackAnimationSignal>();
        h.bus.DeclareSignal<kq::lib::backend::InventoryUpdatedSignal>();
        PowerUps service;
        auto& view = h.Add<lu::PowerUpButtonView>();
        view.type = kq::lib::rack::PowerUpType::ColorBomb;
        view.amountContainer = &h.scenes.CreateObject("Amount", h.root->GetTransform());
        view.plusIconContainer = &h.scenes.CreateObject("Plus", h.root->GetTransform());
        view.amountLabel = &h.scenes.CreateObject("Label", view.amountContainer->GetTransform()).AddComponent<ui::Label>();
        view.button = &h.root->AddComponent<ui::Button>();
        view.Construct(&h.bus, &service);
        // The view starts with the service at 0 and not unlimited. The row's values are set
        // afterwards, so the view can show them only by asking the service again when the
        // inventory signal arrives.
        h.loop.RunFrame();
        service.amount = c.amount;  // the inventory changed
        service.unlimited = c.unlimited;
        h.bus.Fire(kq::lib::backend::InventoryUpdatedSignal{});
        EXPECT_EQ(view.amountContainer->ActiveSelf(), c.amountShown) << c.amount << c.unlimited;
        EXPECT_EQ(view.plusIconContainer->ActiveSelf(), c.plusShown) << c.amount << c.unlimited;
        EXPECT_EQ(view.amountLabel->Text(), c.text) << c.amount << c.unlimited;
        // The launch turns the button off until the rack animation signal turns it on again. It
        // holds for each row, so neither the amount nor the unlimited flag affects it.
        h.bus.Fire(signals::BubbleLaunchedSignal{});
        EXPECT_FALSE(view.Interactable());
        h.bus.Fire(kq::lib::rack::signals::TriggerRackAnimationSignal{});
        EXPECT_TRUE(view.Interactable());
    }
}

}  // namespace

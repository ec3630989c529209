// The level runner's screens over a real storyboard and the level's real statistics: each end
// opens the end screen with its reason, its statistics and (unless won) the free continue, which
// grants the configured item for the reason and the continues taken, or stays when that item
// cannot be found; a saved level file, the pause panel's quit and the end screen's restart reload
// the scene once with the clock running; the escort win hides the HUD; the charge bar charges for
// free; the debug panel names the level, or says it is not loaded.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/signals/GrulkPowerSignals.hpp"
#include "board/signals/LevelCompleteSignal.hpp"
#include "board/signals/LevelLoadedSignal.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "foundation/signals/LoadingScreenSignal.hpp"
#include "foundation/signals/UiStoryboardLoadedSignal.hpp"
#include "level/signals/AimingCancelledSignal.hpp"
#include "level/signals/AimingSignal.hpp"
#include "level/signals/EscortModeWinSequenceStartedSignal.hpp"
#include "level/signals/EventCollectiblesUpdateSignal.hpp"
#include "level/signals/LauncherEntityLoaded.hpp"
#include "level/signals/PowerUpInsertedIntoHopperSignal.hpp"
#include "level/signals/RemovePowerupFromHopperSignal.hpp"
#include "level/signals/RequestPowerUpForHopperSignal.hpp"
#include "level_ui/standalone/BubbleShooterStandaloneLevelDataChanged.hpp"
#include "level_ui/standalone/BubbleshooterStandaloneCanvasController.hpp"
#include "level_ui/standalone/StandaloneBubbleShooterEndCanvasController.hpp"
#include "level_ui/standalone/StandaloneViews.hpp"
#include "platform/engine/Log.hpp"
#include "platform/ui/Label.hpp"
#include "tests/level/ScoreFixture.hpp"
#include "tests/platform/storyboard/NavigationFixture.hpp"
#include "ui/framework/BaseStoryboard.hpp"
#include "ui/framework/ChildPath.hpp"

namespace {

namespace lu = kq::qb::level_ui;
namespace fw = qb::ui::framework;
namespace signals = kq::lib::bubbleshooter::signals;
using kq::lib::rack::BubbleColor;
using kq::qb::bubbleshooter::DesperateBuyType;
using leveltest::Bubble;

// "Test.Runner" and "Test.End" are the names under which Runner registers the real controllers,
// and the template names are what its build hook looks for. The edge has no animator, so 0.1 s of
// frames is enough for the end screen to be up.
constexpr const char* kRunnerScreens = R"({
  "name": "Runner", "initial": "Bubbleshooter",
  "screens": [
    {"name": "Bubbleshooter", "controller": "Test.Runner", "template": "runner"},
    {"name": "LevelEnd", "controller": "Test.End", "template": "end"}
  ],
  "edges": [{"id": "Bubbleshooter->LevelEnd", "from": "Bubbleshooter", "to": "LevelEnd"}]
})";

// The continue items: two for an empty launcher (the second once the first was taken), one for time.
constexpr const char* kContinues = R"({"extraBubblesItems": "continue_bubbles_1,continue_bubbles_2",
                                       "timeExtenderItems": "continue_time_1,missing_item"})";

// Asks first, so that a signal ScoreLevel has already declared on its bus is not declared a second
// time.
template <class T>
void Ensure(di::SignalBus& bus) {
    if (!bus.IsDeclared<T>()) bus.DeclareSignal<T>();
}

// The level goes last, once the screens that talk to its bus have ended.
struct RunnerLevel {
    // The first member is built first and destroyed last, so the sink catches what the level logs
    // from its start to its end.
    engine::CaptureLogSink logged;
    leveltest::ScoreLevel level{""};
    // A fixed number in place of a random one keeps every run the same; a test that shows the seed
    // overrides it.
    kq::qb::level::SeedProviderService seeds{[] { return 7; }};
};

// Builds the whole runner in its constructor: signals, catalogue, hooks and finally the
// storyboard, which presents the screen. A test then fires level signals on level.bus and reads
// the outcome from End(), granted, reloads and freeCharges. RunnerLevel is the first base because
// bases are destroyed in reverse order, the screens before the level.
struct Runner : RunnerLevel, navtest::Navigation {
    Runner() {
        // These declarations come before the storyboard and the screens receive the bus and start
        // to use it.
        Ensure<kq::lib::signals::ChangeInputStateSignal>(level.bus);
        Ensure<kq::lib::signals::UiStoryboardLoadedSignal>(level.bus);
        Ensure<kq::lib::signals::LoadingScreenSignal>(level.bus);
        Ensure<signals::AimingSignal>(level.bus);
        Ensure<signals::AimingCancelledSignal>(level.bus);
        Ensure<signals::EventCollectiblesUpdateSignal>(level.bus);
        Ensure<signals::PowerUpInsertedIntoHopperSignal>(level.bus);
        Ensure<signals::RequestPowerUpForHopperSignal>(level.bus);
        Ensure<signals::RemovePowerupFromHopperSignal>(level.bus);
        Ensure<lu::BubbleShooterStandaloneLevelDataChanged>(level.bus);
        // Turns each grant into one line, such as "continue_bubbles_1 +5 bubbles +0 s", so a test
        // can compare the item and its contents in one go. The cast drops any fraction of a
        // second.
        level.bus.Subscribe<signals::DesperateBuyPurchasedSignal>(this, [this](const signals::DesperateBuyPurchasedSignal& s) {
            granted.push_back(s.CatalogItem + " +" + std::to_string(s.DesperateBuyItemData.ExtraBubbles) + " bubbles +" +
                              std::to_string(static_cast<int>(s.DesperateBuyItemData.ExtraTime)) + " s");
        });
        level.bus.Subscribe<kq::qb::level::GrulkPowerExtraChargeBuySignal>(this, [this] { ++freeCharges; });
        level.provider.level->Id = "level_dummy_06";
        level.provider.level->Name = "Dummy 06";
        // The amounts of a continue live in the item's custom data as JSON. "missing_item", which
        // kContinues names, gets no entry here on purpose: a test relies on its absence.
        catalogue["continue_bubbles_1"].CustomData = R"({"extraBubbles": 5, "extraTime": 0, "grulkPowers": 0})";
        catalogue["continue_bubbles_2"].CustomData = R"({"extraBubbles": 10, "extraTime": 0, "grulkPowers": 0})";
        catalogue["continue_time_1"].CustomData = R"({"extraBubbles": 0, "extraTime": 15, "grulkPowers": 0})";

        registry.Register<lu::BubbleshooterStandaloneCanvasController>("Test.Runner");
        registry.Register<lu::StandaloneBubbleShooterEndCanvasController>("Test.End");
        // Runs before the inject hook for the same screen: that one takes pause and chargeBar,
        // which BuildHud sets, and follows the child objects made here without a null check.
        build = [this](engine::GameObject& object) {
            if (object.Name() == "runner") BuildHud(object);
            if (object.Name() == "end") {
                for (const char* name : {"Reason", "Statistics"}) scenes.CreateObject(name, object.GetTransform()).AddComponent<ui::Label>();
                auto& continueObject = scenes.CreateObject("Continue", object.GetTransform());
                continueObject.AddComponent<ui::Button>();
                scenes.CreateObject("Restart", object.GetTransform()).AddComponent<ui::Button>();
            }
        };
        inject = [this](engine::Component& added) {
            if (auto* screen = dynamic_cast<lu::BubbleshooterStandaloneCanvasController*>(&added)) {
                screen->pauseMenu = pause;
                screen->chargeBar = chargeBar;
                // Just the bus and the level's clock are supplied; the other base services keep
                // their defaults, which is enough for what these tests do.
                lu::BaseBubbleshooterCanvasController::BaseServices base;
                base.signalBus = &level.bus;
                base.levelTimeManager = &level.clock;
                // The reload is an action handed in from outside, so it can be counted here
                // without loading a scene.
                screen->Construct(base, [this] { ++reloads; });
            }
            if (auto* end = dynamic_cast<lu::StandaloneBubbleShooterEndCanvasController*>(&added)) {
                engine::GameObject& object = end->GetGameObject();
                end->levelEndReasonText = fw::FindChild(object, "Reason")->GetComponent<ui::Label>();
                end->levelStatistics = fw::FindChild(object, "Statistics")->GetComponent<ui::Label>();
                // The object and the button on it are wired separately: the object is what is
                // hidden after a win, the button is what takes the click.
                end->desperateBuyButton = fw::FindChild(object, "Continue");
                end->continueButton = end->desperateBuyButton->GetComponent<ui::Button>();
                end->restartButton = fw::FindChild(object, "Restart")->GetComponent<ui::Button>();
                lu::StandaloneBubbleShooterEndCanvasController::Services services;
                services.signalBus = &level.bus;
                // Null is the answer for an unknown id. A found item is returned by pointer into
                // the map, whose elements stay where they are when others are added.
                services.catalogItem = [this](const std::string& id) -> const kq::lib::backend::CatalogItem* {
                    const auto it = catalogue.find(id);
                    return it != catalogue.end() ? &it->second : nullptr;
                };
                services.statistics = &level.statistics;
                services.funnelProgressProvider = &level.provider;
                services.seedProviderService = &seeds;
                services.desperateBuyConfiguration = std::make_shared<const kq::qb::bubbleshooter::DesperateBuyConfiguration>(
                    kq::qb::bubbleshooter::DesperateBuyConfiguration::FromJson(kContinues).value());
                end->Construct(std::move(services));
            }
        };
        // The order matters: the storyboard needs the bus from Construct and the screens from
        // Setup before it can present the first one, which in turn runs the build and inject hooks
        // above.
        auto& object = scenes.CreateObject("storyboard");
        runnerBoard = &object.AddComponent<fw::BaseStoryboard>();
        runnerBoard->Construct(level.bus);
        // The text is read with the navigator's own checks, so a controller name that was not
        // registered beforehand can be noticed here and not first when the screen opens.
        auto data = storyboard::ReadStoryboard(std::string(kRunnerScreens), navigator.Checks());
        EXPECT_TRUE(data.has_value());
        runnerBoard->Setup(navigator, data.value_or(storyboard::StoryboardData{}));
        runnerBoard->PresentInitial();
        // The cast gives null if the storyboard opened with another controller than the runner's.
        screen = dynamic_cast<lu::BubbleshooterStandaloneCanvasController*>(runnerBoard->InitialController());
        Seconds(0.1f);
    }

    // Resume and quit hang below the panel and so show and hide with it, while the pause button is
    // the panel's sibling and stays independent of it.
    void BuildHud(engine::GameObject& root) {
        engine::GameObject& pauseObject = scenes.CreateObject("PauseMenu", root.GetTransform());
        pause = &pauseObject.AddComponent<lu::PauseMenuView>();
        pause->pauseButton = &scenes.CreateObject("Pause", pauseObject.GetTransform()).AddComponent<ui::Button>();
        pause->pausePanel = &scenes.CreateObject("PausePanel", pauseObject.GetTransform());
        pause->resumeButton = &scenes.CreateObject("Resume", pause->pausePanel->GetTransform()).AddComponent<ui::Button>();
        pause->quitButton = &scenes.CreateObject("Quit", pause->pausePanel->GetTransform()).AddComponent<ui::Button>();
        chargeBar = &scenes.CreateObject("ChargeBar", root.GetTransform()).AddComponent<lu::ChargeBarController>();
    }

    // Converts to frames at 60 per second; the added half rounds to the nearest count, so 0.1 s
    // gives 6 frames even if the float product falls just short of 6.
    void Seconds(float s) { loop.RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    // Null as long as no end screen is presented above the runner's screen, so it also serves as
    // the test for "closed".
    lu::StandaloneBubbleShooterEndCanvasController* End() const {
        return dynamic_cast<lu::StandaloneBubbleShooterEndCanvasController*>(OnChain(screen, "LevelEnd"));
    }
    // A small level: three launcher loads (one without a colour), two coloured shots.
    void PlayALittle() {
        level.bus.Fire(signals::LauncherEntityLoaded{Bubble(BubbleColor::Color1)});
        // An entity without any colour component: it must leave no letter in the colour block,
        // which reads "B R" after three loads.
        level.bus.Fire(signals::LauncherEntityLoaded{std::make_shared<kq::lib::rack::HexCellEntity>()});
        level.bus.Fire(signals::LauncherEntityLoaded{Bubble(BubbleColor::Color4)});
        level.bus.Fire(signals::BubbleLaunchedSignal{Bubble(BubbleColor::Color1)});
        level.bus.Fire(signals::BubbleLaunchedSignal{Bubble(BubbleColor::Color4)});
    }

    std::map<std::string, kq::lib::backend::CatalogItem> catalogue;
    fw::BaseStoryboard* runnerBoard = nullptr;
    lu::BubbleshooterStandaloneCanvasController* screen = nullptr;
    lu::PauseMenuView* pause = nullptr;
    lu::ChargeBarController* chargeBar = nullptr;
    std::vector<std::string> granted;
    int reloads = 0;
    int freeCharges = 0;
};

// One row per way a level can end. The end functions capture nothing, so they convert to plain
// function pointers and the table stays simple.
TEST(StandaloneScreens, EachEndOpensTheEndScreenWithItsReasonAndTheContinueUnlessWon) {
    const struct {
        const char* what;
        void (*end)(di::SignalBus&);
        DesperateBuyType reason;
        const char* text;
        bool continues;
    } cases[] = {
        {"won", [](di::SignalBus& b) { b.Fire(kq::qb::level::LevelCompleteSignal("level_dummy_06")); }, DesperateBuyType::None,
         "Level Won!", false},
        {"launcher empty", [](di::SignalBus& b) { b.Fire(signals::OutOfBubblesSignal{}); }, DesperateBuyType::ExtraBubbles,
         "Out of Bubbles!", true},
        {"time up", [](di::SignalBus& b) { b.Fire(signals::GameModeTimeEndedSignal{}); }, DesperateBuyType::TimeExtender, "Time up!",
         true},
    };
    for (const auto& c : cases) {
        // A fresh level for each row, so that an ending or a continue taken in one cannot affect
        // the next.
        Runner r;
        c.end(r.level.bus);
        r.Seconds(0.1f);
        // The runner's screen holds the reason as a type, and the end screen turns it into text;
        // both are checked, so a failure tells which side went wrong.
        EXPECT_EQ(r.screen->LevelEndDesperateBuyType(), c.reason) << c.what;
        auto* end = r.End();
        ASSERT_NE(end, nullptr) << c.what;
        EXPECT_EQ(end->ReasonText(), c.text) << c.what;
        EXPECT_EQ(end->levelEndReasonText->Text(), c.text) << c.what;
        EXPECT_EQ(end->desperateBuyButton->ActiveSelf(), c.continues) << c.what;
        // A won level has no continue to take, even when asked.
        end->DesperateBuy();
        // The request goes out in every row: after a loss something is granted, after a win the
        // list stays empty.
        EXPECT_EQ(r.granted.empty(), !c.continues) << c.what;
    }
}

TEST(StandaloneScreens, TheStatisticsComeFromTheLevelsCountsAndTheColourBlockIsLoggedOnOneLine) {
    Runner r;
    // Set before the level ends, since the end screen takes the seed when it puts its text
    // together; otherwise the fixture's 7 would be printed.
    r.seeds.OverrideSeed(-1);
    r.PlayALittle();
    r.level.bus.Fire(signals::OutOfBubblesSignal{});
    r.Seconds(0.1f);
    auto* end = r.End();
    ASSERT_NE(end, nullptr);
    // No power-up was shot, so those lines are missing altogether instead of showing 0, and the
    // shots by colour follow the total directly.
    EXPECT_EQ(end->StatisticsText(),
              "Dummy 06 (level_dummy_06) Seed: Chaos!"
              "\nTime spent: 0s"
              "\nEntities left in Rack: 0"
              "\nRemaining Bubbles: 0"
              "\nTotal Bubbles shot: 2"
              "\nShot Blue Bubbles: 1"
              "\nShot Red Bubbles: 1"
              "\nLoadedColors:\n B R");
    EXPECT_EQ(end->levelStatistics->Text(), end->StatisticsText());
    // Removing the line breaks from "\nLoadedColors:\n B R" leaves the single space that stood
    // before the first letter, hence this exact text.
    EXPECT_TRUE(r.logged.Contains("LoadedColors: B R", engine::LogLevel::Info));
}

TEST(StandaloneScreens, TheFreeContinueGrantsTheNextItemForTheReasonAndClosesTheScreen) {
    Runner r;
    r.level.bus.Fire(signals::OutOfBubblesSignal{});
    r.Seconds(0.1f);
    ASSERT_NE(r.End(), nullptr);
    // Goes through the wired button, while the later steps call DesperateBuy() directly, so both
    // ways into the grant are covered.
    r.End()->continueButton->onClick.Invoke();
    // Asked twice before it closes: granted once.
    if (r.End() != nullptr) r.End()->DesperateBuy();
    // Long enough for the screen to close, and for a second grant to arrive if the repeated
    // request had caused one.
    r.Seconds(1.0f);
    EXPECT_EQ(r.granted, std::vector<std::string>{"continue_bubbles_1 +5 bubbles +0 s"});
    EXPECT_EQ(r.End(), nullptr);

    // The second empty launcher of the level offers the second item.
    r.level.bus.Fire(signals::OutOfBubblesSignal{});
    // The end screen is a new one here, so the count of continues has to outlive the screen that
    // granted the first.
    r.Seconds(0.1f);
    ASSERT_NE(r.End(), nullptr);
    r.End()->DesperateBuy();
    r.Seconds(1.0f);
    EXPECT_EQ(r.granted.back(), "continue_bubbles_2 +10 bubbles +0 s");
}

TEST(StandaloneScreens, AContinueItemMissingFromTheCatalogueIsLoggedAndTheScreenStays) {
    Runner r;
    // Time is used here because the second entry of its list is the one the catalogue lacks; the
    // first continue has to be granted before that entry is reached.
    r.level.bus.Fire(signals::GameModeTimeEndedSignal{});
    r.Seconds(0.1f);
    ASSERT_NE(r.End(), nullptr);
    r.End()->DesperateBuy();
    r.Seconds(1.0f);
    EXPECT_EQ(r.granted, std::vector<std::string>{"continue_time_1 +0 bubbles +15 s"});
    r.level.bus.Fire(signals::GameModeTimeEndedSignal{});
    r.Seconds(0.1f);
    ASSERT_NE(r.End(), nullptr);
    r.End()->DesperateBuy();
    r.Seconds(1.0f);
    // The failed continue adds nothing to the list, and the screen stays open so the player can
    // still restart.
    EXPECT_EQ(r.granted.size(), 1u);
    EXPECT_NE(r.End(), nullptr);
    EXPECT_TRUE(r.logged.Contains("missing_item is not in the catalogue", engine::LogLevel::Error));
}

TEST(StandaloneScreens, ASavedLevelTheQuitAndTheRestartReloadTheSceneOnceWithTheClockRunning) {
    const struct {
        const char* what;
        void (*restart)(Runner&);
    } cases[] = {
        {"a saved level file", [](Runner& r) { r.level.bus.Fire(lu::BubbleShooterStandaloneLevelDataChanged{}); }},
        {"the pause panel's quit", [](Runner& r) { r.pause->quitButton->onClick.Invoke(); }},
        {"the end screen's restart",
         [](Runner& r) {
             // The restart button exists once the end screen is up, so the level is ended first.
             // The assertion leaves just this function, not the whole test, when the screen is
             // missing.
             r.level.bus.Fire(signals::OutOfBubblesSignal{});
             r.Seconds(0.1f);
             ASSERT_NE(r.End(), nullptr);
             r.End()->restartButton->onClick.Invoke();
         }},
    };
    for (const auto& c : cases) {
        Runner r;
        // The clock is stopped beforehand, so the check below proves that the restart itself sets
        // it running and that it was not simply never paused.
        r.level.clock.SetPaused(true, true);
        c.restart(r);
        // No frames run between the request and this check: the reload is asked for at once.
        EXPECT_EQ(r.reloads, 1) << c.what;
        EXPECT_FALSE(r.level.clock.IsPaused()) << c.what;
        // A second request while the reload runs does not reload twice.
        r.level.bus.Fire(lu::BubbleShooterStandaloneLevelDataChanged{});
        EXPECT_EQ(r.reloads, 1) << c.what;
    }
}

TEST(StandaloneScreens, TheEscortWinHidesTheWholeHud) {
    Runner r;
    // Makes sure the menu is visible first; otherwise its being hidden afterwards would prove
    // nothing.
    r.pause->GetGameObject().SetActive(true);
    r.Seconds(0.1f);
    r.level.bus.Fire(signals::EscortModeWinSequenceStartedSignal{});
    // Leaves time for a HUD that goes out over several frames instead of at once.
    r.Seconds(0.5f);
    EXPECT_FALSE(r.pause->GetGameObject().ActiveSelf());
    // The win itself still opens the end screen.
    r.level.bus.Fire(kq::qb::level::LevelCompleteSignal("level_dummy_06"));
    r.Seconds(0.1f);
    ASSERT_NE(r.End(), nullptr);
    EXPECT_EQ(r.End()->ReasonText(), "Level Won!");
}

TEST(StandaloneScreens, TheChargeBarChargesForFreeAndNoPurchasePopupOpens) {
    Runner r;
    // Raises the bar's own event, which the runner's screen answers with the signal for an extra
    // charge; Runner counts that signal.
    r.chargeBar->OnChargeBarPressed.Invoke();
    r.Seconds(0.1f);
    EXPECT_EQ(r.freeCharges, 1);
    // Nothing may be presented on top of the level, as the charge was granted without asking for a
    // purchase.
    EXPECT_EQ(r.screen->PresentedController(), nullptr);
}

// The panel needs no storyboard, so the test gets by with a bus, a frame loop and one empty scene.
TEST(StandaloneViews, TheDebugPanelNamesTheLevelOnceItLoadsAndSaysWhenNoneLoaded) {
    di::SignalBus bus;
    bus.DeclareSignal<kq::lib::rack::signals::LevelLoadedSignal>();
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    scenes.RegisterScene("s", 0, {});
    scenes.LoadScene("s", engine::LoadSceneMode::Additive);
    // The scene load is carried out by the frame loop, so frames run before objects are created in
    // it.
    loop.RunFrames(2);
    leveltest::FixedLevelProvider provider;
    kq::qb::level::SeedProviderService seeds{[] { return 3; }};
    kq::qb::level::PlayerSkillService skill;
    auto& object = scenes.CreateObject("Debug");
    auto& label = scenes.CreateObject("Text", object.GetTransform()).AddComponent<ui::Label>();
    // A text that the panel has to replace: without it, a view that never wrote to its label could
    // not be told apart from one that did.
    label.SetText("from the template");
    // The object stays inactive while the view is added, wired and constructed, so whatever the
    // view does on becoming active at SetActive(true) finds its label and services in place.
    object.SetActive(false);
    auto& panel = object.AddComponent<lu::DebugPanelView>();
    panel.debugText = &label;
    panel.Construct(&seeds, &provider, bus, &skill);
    object.SetActive(true);
    loop.RunFrames(1);
    // The provider already holds a level object here, as the lines below write into it, yet the
    // panel names no level before one has been loaded.
    EXPECT_EQ(label.Text(), "Level not loaded");

    provider.level->Id = "level_dummy_06";
    provider.level->Name = "Dummy 06";
    seeds.OverrideSeed(-1);
    skill.OverrideDifficulty(kq::qb::level::LevelDifficulty::Hard);
    bus.Fire(kq::lib::rack::signals::LevelLoadedSignal{});
    // The text is there as soon as the signal has fired, with no frame in between.
    EXPECT_EQ(label.Text(), "Dummy 06 (level_dummy_06) | Seed: Chaos! | Difficulty: Hard");
    // With the level gone, the same signal must bring the fallback text back and not leave the
    // previous name standing.
    provider.level = nullptr;
    bus.Fire(kq::lib::rack::signals::LevelLoadedSignal{});
    EXPECT_EQ(label.Text(), "Level not loaded");
}

TEST(StandaloneViews, TheProgressViewClampsItsFillAndLabel) {
    // The view takes no services; a scene to hold its objects and three wired fields are all it
    // needs.
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    scenes.RegisterScene("s", 0, {});
    scenes.LoadScene("s", engine::LoadSceneMode::Additive);
    loop.RunFrames(2);
    auto& object = scenes.CreateObject("Progress");
    auto& view = object.AddComponent<lu::StandaloneAutoplayProgressView>();
    view.filler = &scenes.CreateObject("Filler", object.GetTransform()).AddComponent<ui::Image>();
    view.percentText = &scenes.CreateObject("Percent", object.GetTransform()).AddComponent<ui::Label>();
    view.reportsPathText = &scenes.CreateObject("Path", object.GetTransform()).AddComponent<ui::Label>();
    const struct {
        float progress;
        float fill;
        const char* text;
    } cases[] = {{0.25f, 0.25f, "25.0%"}, {1.5f, 1.0f, "100.0%"}, {-1.0f, 0.0f, "0.0%"}};
    // Fill and label are limited alike: 1.5 gives a full bar with "100.0%", and -1 an empty one
    // with "0.0%", so the two cannot disagree.
    for (const auto& c : cases) {
        view.SetProgress(c.progress);
        EXPECT_FLOAT_EQ(view.filler->fillAmount, c.fill) << c.progress;
        EXPECT_EQ(view.percentText->Text(), c.text) << c.progress;
    }
    view.SetReportPath("out/autoplay");
    EXPECT_EQ(view.reportsPathText->Text(), "out/autoplay");
    // The view switches the object it sits on, which takes the bar and both labels below it out of
    // sight together.
    view.SetActive(false);
    EXPECT_FALSE(object.ActiveSelf());
}

}  // namespace

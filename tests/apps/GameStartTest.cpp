// The game's start-up in a project context: the bootstrap scene with the real manager, the step
// members the project binds and the boot screen, up to the first game scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "apps/bootstrap/BootstrapSceneManager.hpp"
#include "apps/contexts/ProjectContext.hpp"
#include "apps/contexts/SceneStoryboard.hpp"
#include "apps/standins/FoundationStandIns.hpp"
#include "apps/standins/InputManager.hpp"
#include "apps/standins/LevelStandIns.hpp"
#include "apps/standins/StandIn.hpp"
#include "foundation/scenes/SceneLoadedSignal.hpp"
#include "foundation/scenes/UnloadSceneStartSignal.hpp"
#include "foundation/signals/ClientUpdateSignal.hpp"
#include "foundation/startup/OrderedInitStatusSignal.hpp"
#include "foundation/startup/OrderedResetStatusSignal.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Log.hpp"
#include "presentation/trace/ViewTrace.hpp"
#include "ui/framework/Overlays.hpp"
#include "ui/metagame/BootstrapCanvasController.hpp"
#include "tests/apps/GameResources.hpp"
#include "tests/foundation/TempFolder.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/tween/TweenManager.hpp"
#include "foundation/backend/PlayerStatisticsReceivedSignal.hpp"

namespace {

using qb::ui::metagame::BootstrapCanvasController;
using qb::ui::framework::NoInternetConnectionCanvasController;
using kq::standins::StandInInitItem;
using kq::standins::StandInScript;
namespace scenes = kq::lib::scenes;
namespace startup = kq::lib::startup;

TEST(BootScreen, ThePercentageLabelHasOneDecimalAtMost) {
    // Midpoints go to the even digit on the exact value: 37.25 and 12.75 are exact floats.
    const struct {
        float percentage;
        const char* label;
    } cases[] = {{0.0f, " 0 % "},        {6.5f, " 6.5 % "},     {12.34f, " 12.3 % "},   {67.56f, " 67.6 % "},
                 {99.96f, " 100 % "},    {100.0f, " 100 % "},   {12.5f, " 12.5 % "},    {37.25f, " 37.2 % "},
                 {12.75f, " 12.8 % "},   {0.05f, " 0.1 % "},    {0.25f, " 0.2 % "},     {50.0f, " 50 % "}};
    for (const auto& c : cases) EXPECT_EQ(BootstrapCanvasController::PercentageText(c.percentage), c.label) << c.percentage;
}

// The boot screen at the root of the active scene's storyboard, or null while it is not there.
BootstrapCanvasController* BootScreen(kq::contexts::ProjectContext& project) {
    di::Container* context = project.ContextOf(project.Scenes().GetActiveScene());
    auto* storyboard = context != nullptr ? context->TryResolve<kq::contexts::SceneStoryboard>() : nullptr;
    auto* board = storyboard != nullptr ? storyboard->Storyboard() : nullptr;
    return board != nullptr ? dynamic_cast<BootstrapCanvasController*>(board->RootCanvasController()) : nullptr;
}

class GameStartTest : public ::testing::Test {
protected:
    GameStartTest() {
        auto& bus = project.Container().Bus();
        bus.Subscribe<startup::OrderedInitStatusSignal>(this, [this](const startup::OrderedInitStatusSignal& s) {
            statuses.push_back(s);
        });
        bus.Subscribe<scenes::SceneLoadedSignal>(this, [this](const scenes::SceneLoadedSignal& s) {
            loaded.push_back(s.Scene().Name());
        });
        bus.Subscribe<scenes::UnloadSceneStartSignal>(this, [this](const scenes::UnloadSceneStartSignal& s) {
            if (s.Scene().Name() != "bootstrap") return;
            // The completion actions have run by the time the bootstrap scene goes.
            swipeAtUnload = Input().ThresholdSlowSwipe();
        });
    }
    ~GameStartTest() override {
        StandInInitItem::ForgetScripts();
        kq::qb::bootstrap::BootstrapSceneManager::ForgetAppStart();
    }

    kq::standins::InputManager& Input() { return project.Container().Resolve<kq::standins::InputManager>(); }
    void Start(int frames = 40) {
        project.Scenes().LoadScene("bootstrap");
        loop.RunFrames(frames);
    }

    struct Fresh {
        Fresh() {
            kq::qb::bootstrap::BootstrapSceneManager::ForgetAppStart();
            StandInInitItem::ForgetScripts();
        }
    } fresh;
    // The covering screens have their templates (the restart popup is a real screen).
    appstest::ResourcesWithoutBundles resources;
    engine::CaptureLogSink log;
    engine::FrameLoop loop{engine::ClockMode::FixedStep};
    tween::TweenManager tweens{loop};
    kq::contexts::ProjectContext project{loop};
    // The connection overlay keeps its state in statics: each test starts without one.
    struct NoOverlay {
        NoOverlay() { NoInternetConnectionCanvasController::ResetState(); }
        ~NoOverlay() { NoInternetConnectionCanvasController::ResetState(); }
    } noOverlay;
    std::vector<startup::OrderedInitStatusSignal> statuses;
    std::vector<std::string> loaded;
    float swipeAtUnload = -1.0f;
};

// Without app files the first step (the real asset-bundle download) fails at once; a completed
// status fired on the project bus then stands for the rest of the start-up.
void Complete(di::SignalBus& bus) { bus.Fire(startup::OrderedInitStatusSignal(100.0f, "Done", true, false)); }

TEST_F(GameStartTest, ACompletedStartUpLoadsTheLevelSceneBelowLevelFourAndTheMetagameFromIt) {
    const struct {
        int level;
        const char* scene;
    } cases[] = {{0, "bubbleshooter"}, {3, "bubbleshooter"}, {4, "metagame"}, {5, "metagame"}};
    for (const auto& c : cases) {
        kq::qb::bootstrap::BootstrapSceneManager::ForgetAppStart();
        engine::FrameLoop caseLoop{engine::ClockMode::FixedStep};
        tween::TweenManager caseTweens{caseLoop};
        kq::contexts::ProjectContext caseProject{caseLoop};
        // The level the start-up reads is the player's TitleLevelNumber as the login's statistics
        // bring it.
        caseProject.Container().Bus().Fire(kq::lib::backend::PlayerStatisticsReceivedSignal(
            std::vector<kq::lib::backend::StatisticValue>{{"TitleLevelNumber", c.level, 0}}));
        std::vector<std::string> caseLoaded;
        int key = 0;
        caseProject.Container().Bus().Subscribe<scenes::SceneLoadedSignal>(
            &key, [&](const scenes::SceneLoadedSignal& s) { caseLoaded.push_back(s.Scene().Name()); });
        caseProject.Scenes().LoadScene("bootstrap");
        caseLoop.RunFrames(5);
        Complete(caseProject.Container().Bus());
        caseLoop.RunFrames(20);
        EXPECT_EQ(caseLoaded, std::vector<std::string>{c.scene}) << "level " << c.level;
    }
}

TEST_F(GameStartTest, TheCompletionActionsRunBeforeTheBootstrapSceneGoes) {
    Start(5);
    EXPECT_EQ(Input().ThresholdSlowSwipe(), 0.0f);
    Complete(project.Container().Bus());
    loop.RunFrames(20);
    EXPECT_EQ(loaded, std::vector<std::string>{"bubbleshooter"});
    // The input manager has no swipe threshold until the swipe configuration is set up.
    EXPECT_GT(swipeAtUnload, 0.0f);
    EXPECT_EQ(swipeAtUnload, Input().ThresholdSlowSwipe());
}

TEST_F(GameStartTest, AFailingFirstStepStaysOnTheBootScreenAndARestartRunsItAgain) {
    Start();
    ASSERT_FALSE(statuses.empty());
    EXPECT_TRUE(statuses.back().HasError());
    EXPECT_EQ(statuses.back().StatusMessage(), "Asset bundles list load error");
    // The failure's message stays on the boot screen, the bar where the start-up stopped.
    BootstrapCanvasController* screen = BootScreen(project);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->StatusText(), "Asset bundles list load error");
    EXPECT_FLOAT_EQ(screen->SliderValue(), statuses.back().PercentageProgress() / 100.0f);
    EXPECT_TRUE(log.Contains("Restart popup: Asset bundles list load error"));
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(project.Scenes().GetActiveScene().Name(), "bootstrap");
    ASSERT_EQ(kq::qb::bootstrap::BootstrapSceneManager::ItemsToInitializeOnAppStart()->size(), 8u);

    // The start-up's failure brought the restart popup up; its button (clicked once the popup has
    // appeared) runs the start-up again.
    loop.RunFrames(30);
    NoInternetConnectionCanvasController* popup = NoInternetConnectionCanvasController::Instance();
    ASSERT_NE(popup, nullptr) << "the restart popup is shown";
    EXPECT_TRUE(NoInternetConnectionCanvasController::IsRestartPopupActive());
    EXPECT_FALSE(NoInternetConnectionCanvasController::IsInfoPopup());
    ASSERT_NE(popup->RestartButton(), nullptr);
    statuses.clear();
    popup->RestartButton()->Click();
    EXPECT_FALSE(NoInternetConnectionCanvasController::IsRestartPopupActive()) << "the press took the popup away";
    loop.RunFrames(40);
    EXPECT_TRUE(NoInternetConnectionCanvasController::IsRestartPopupActive()) << "the step failed again: the popup is back";
    // The re-entry after a stopped start-up runs the first entry's eight steps again.
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back().StatusMessage(), "Asset bundles list load error");
    EXPECT_EQ(kq::qb::bootstrap::BootstrapSceneManager::ItemsToInitializeOnAppStart()->size(), 8u);
    EXPECT_EQ(project.Scenes().GetActiveScene().Name(), "bootstrap");
}

TEST_F(GameStartTest, AClientUpdateOpensTheAppUpdateEdgeFromTheBootScreen) {
    StandInInitItem::ScriptAll(StandInScript::Never());
    std::ostringstream out;
    kq::qb::presentation::ViewTrace trace(out, project.Container().Bus());
    Start(4);
    project.Container().Bus().Fire(kq::lib::signals::ClientUpdateSignal());
    loop.RunFrames(2);
    // The update prompt is a resource of its own, so it opens even before any bundle.
    for (const char* line : {"Bootstrap->AppUpdate", R"("kind": "present", "name": "AppUpdate")"}) {
        EXPECT_NE(out.str().find(line), std::string::npos) << line << " missing from\n" << out.str();
    }
    EXPECT_TRUE(loaded.empty());
}

// With the bootstrap storyboard's root on screen, a client-update request opens the app-update
// screen over it through the edge (its stand-in template given beside the game's resources here,
// since no bundle is loaded in this start).
TEST(BootScreenEdges, AClientUpdateOpensTheAppUpdateScreenOverTheBootstrapRoot) {
    kq::qb::bootstrap::BootstrapSceneManager::ForgetAppStart();
    StandInInitItem::ScriptAll(StandInScript::Never());
    testing_support::TempFolder folder;
    const std::filesystem::path resources = std::filesystem::path(folder.Path()) / "resources";
    std::filesystem::copy(std::filesystem::path(QB_SOURCE_DIR) / "content" / "resources", resources);
    std::filesystem::copy_file(std::filesystem::path(QB_SOURCE_DIR) / "content" / "commons_ui_scenes" / "StandInScreen.json",
                               resources / "StandInScreen.json");
    const std::string appFiles = engine::Application::AppFilesPath();
    engine::Application::SetAppFilesPath((std::filesystem::path(folder.Path()) / "appfiles").string());
    std::ostringstream out;
    {
        engine::FrameLoop loop{engine::ClockMode::FixedStep};
        tween::TweenManager tweens{loop};
        kq::contexts::ProjectContext project{loop};
        kq::qb::presentation::ViewTrace trace(out, project.Container().Bus());
        project.Scenes().LoadScene("bootstrap");
        loop.RunFrames(4);
        project.Container().Bus().Fire(kq::lib::signals::ClientUpdateSignal());
        loop.RunFrames(2);
    }
    engine::Application::SetAppFilesPath(appFiles);
    StandInInitItem::ForgetScripts();
    kq::qb::bootstrap::BootstrapSceneManager::ForgetAppStart();
    const std::string trace = out.str();
    for (const char* line : {R"("kind": "present", "name": "Bootstrap")", R"("kind": "edge", "name": "Bootstrap")",
                             R"("kind": "present", "name": "AppUpdate")", R"("kind": "screen", "name": "AppUpdate", "detail": "DidAppear")"}) {
        EXPECT_NE(trace.find(line), std::string::npos) << line << " missing from\n" << trace;
    }
    EXPECT_EQ(trace.find(R"("kind": "refused")"), std::string::npos) << trace;
}

TEST_F(GameStartTest, TheBootScreenShowsAFailedResetsMessageButNoResetProgress) {
    StandInInitItem::ScriptAll(StandInScript::Never());
    Start(4);
    auto& bus = project.Container().Bus();
    BootstrapCanvasController* screen = BootScreen(project);
    ASSERT_NE(screen, nullptr);
    const std::string status = screen->StatusText();
    const std::string percentage = screen->PercentageLabel();
    bus.Fire(startup::OrderedResetStatusSignal(50.0f, "", false, false));
    EXPECT_EQ(screen->StatusText(), status);
    EXPECT_EQ(screen->PercentageLabel(), percentage);
    bus.Fire(startup::OrderedResetStatusSignal(50.0f, "Chapters reset failed", false, true));
    EXPECT_EQ(screen->StatusText(), "Chapters reset failed");
    EXPECT_EQ(screen->PercentageLabel(), percentage);
}

}  // namespace

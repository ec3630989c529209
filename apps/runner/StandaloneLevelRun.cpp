#include "apps/runner/StandaloneLevelRun.hpp"

#include <chrono>
#include <iostream>
#include <thread>

#include "apps/installers/LevelSceneBindings.hpp"
#include "apps/standins/LevelPlaceholderArt.hpp"
#include "apps/standins/LevelStandIns.hpp"
#include "foundation/assets/AssetFactory.hpp"
#include "foundation/coroutines/ICoroutineService.hpp"
#include "foundation/utils/RandomExtensions.hpp"
#include "level/input/InputManager.hpp"
#include "level/progress/PlayerProgressService.hpp"
#include "level/seeds/SeedProviderService.hpp"
#include "level/selection/LevelSelectionService.hpp"
#include "level_ui/standalone/BubbleShooterStandaloneLevelDataChanged.hpp"
#include "level_ui/standalone/StandaloneViews.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"
#include "presentation/trace/ViewTrace.hpp"

namespace kq::apps {

namespace {

using qb::bubbleshooter::BubbleShooterStandaloneManager;
using Check = BubbleShooterStandaloneManager::LevelFileCheck;
constexpr const char* kScene = "bubbleshooter_standalone";

// The settings the runner's scene is played with, put back when the run ends.
class HandPlayedScene {
public:
    explicit HandPlayedScene(const LevelRunnerOptions& options) {
        installers::LevelSceneSettings::presentation = installers::LevelPresentation::Full;
        installers::LevelSceneSettings::levelTutorial = false;
        installers::LevelSceneSettings::standaloneScreens = true;
        // A headless run repeats: its generators are seeded (1 unless told otherwise).
        const std::optional<int> seed = options.seed ? options.seed : (options.headless ? std::optional<int>(1) : std::nullopt);
        if (seed) {
            lib::RandomExtensions::SeedShared(*seed);
            installers::LevelSceneSettings::seedTicks = *seed;
            installers::LevelSceneSettings::presentationSeed = *seed;
        }
        // A level that cannot start is reported; the runner stays, and the next good save loads.
        installers::LevelSceneSettings::onRestartPopup = [](const std::string& reason) {
            std::cout << "the level could not start: " << (reason.empty() ? "no reason given" : reason) << "\n";
        };
    }
    ~HandPlayedScene() {
        installers::LevelSceneSettings::standaloneScreens = false;
        installers::LevelSceneSettings::onRestartPopup = nullptr;
        installers::LevelSceneSettings::seedTicks.reset();
        installers::LevelSceneSettings::presentationSeed.reset();
    }
    HandPlayedScene(const HandPlayedScene&) = delete;
    HandPlayedScene& operator=(const HandPlayedScene&) = delete;
};

// The runner's scene's context, or null while it is not up (between a reload's two scenes).
di::Container* LevelContext(contexts::ProjectContext& project) {
    return project.ContextOf(project.Scenes().GetSceneByName(kScene));
}

}  // namespace

int PlayLevelFileByHand(const LevelRunnerOptions& options, contexts::ProjectContext& project, engine::FrameLoop& loop,
                        BubbleShooterStandaloneManager& manager, GameView& view, qb::presentation::ViewTrace* trace) {
    di::Container& container = project.Container();
    const auto templateText = container.Resolve<lib::assetbundles::AssetFactory>().GetAsset<lib::assetbundles::TextAsset>(
        BubbleShooterStandaloneManager::LEVEL_FILE_TEMPLATE_ASSET);
    std::string error;
    const auto levelFile = manager.FindLevelFile(engine::Application::PersistentDataPath(),
                                                 templateText ? std::optional<std::string>(*templateText) : std::nullopt, error);
    if (!levelFile) {
        std::cout << "the level runner has no level file: " << error << "\n";
        return 1;
    }
    std::cout << "level file: " << *levelFile << "\n";
    manager.WatchLevelFile(*levelFile);
    // The first look now, so that the scene boots with the level; a file that is no level leaves
    // the debug label saying so until a good save.
    if (manager.CheckLevelFile() == Check::Malformed) std::cout << manager.LevelFileError() << "\n";

    const HandPlayedScene settings(options);
    auto& selection = container.Resolve<qb::level::LevelSelectionService>();
    // The player's progress takes the level selection when it is first made (the level's end
    // makes it): made now, it no longer takes it from the runner on the next scene.
    container.Resolve<qb::level::PlayerProgressService>();
    selection.ProgressProvider(&manager);
    if (const auto& start = manager.StandaloneStartSettings()) {
        container.Resolve<standins::PlayerSkillService>().OverrideDifficulty(start->LevelDifficulty);
    }
    if (view.HasWindow()) {
        if (const auto height = view.DisplayHeight()) {
            const auto size = BubbleShooterStandaloneManager::WindowedSize(*height);
            view.ResizeWindow(size.width, size.height);
        }
    }

    // From the first look on, once per scaled second: a good save restarts the scene (which also
    // boots a level after a first file that was none), a malformed one is reported.
    manager.StartWatch(container.Resolve<lib::coroutines::ICoroutineService>(), [&project, &manager](Check found) {
        if (found == Check::Malformed) std::cout << manager.LevelFileError() << "\n";
        if (found != Check::Changed && found != Check::Loaded) return;
        std::cout << "the level file changed: the level restarts\n";
        if (di::Container* level = LevelContext(project)) level->Bus().Fire(qb::level_ui::BubbleShooterStandaloneLevelDataChanged{});
    });

    ::input::TouchInput& touch = container.Resolve<lib::input::InputManager>().Touch();
    ::input::ITouchSource* previousTouch = touch.Source();
    project.Scenes().LoadScene(kScene);
    const bool windowed = view.HasWindow();
    const int frames = options.frames > 0 ? options.frames : (windowed ? 0 : kDefaultScriptedFrames);
    di::Container* seeded = nullptr;
    bool started = false;
    auto next = std::chrono::steady_clock::now();
    for (int frame = 0; frames == 0 || frame < frames; ++frame) {
        loop.RunFrame();
        di::Container* level = LevelContext(project);
        if (level != nullptr && level != seeded) {
            // Each scene of the run (a restart makes a new one) plays the start settings' seed.
            seeded = level;
            if (const auto& start = manager.StandaloneStartSettings()) level->Resolve<qb::level::SeedProviderService>().OverrideSeed(start->Seed);
        }
        if (level != nullptr && !started) {
            // Frames are counted, and the script plays, from the first scene on.
            started = true;
            view.StartGameFrames(loop.FramesRun(), engine::Time::GameTime());
            if (trace != nullptr) trace->Restart();
            if (view.TouchSource() != nullptr) touch.SetSource(view.TouchSource());
        }
        if (level != nullptr) standins::LevelPlaceholderArt::Dress(*level);
        view.AfterFrame(loop.FramesRun(), engine::Time::GameTime());
        if (view.QuitRequested() || engine::Application::QuitRequested()) break;
        if (windowed) {
            next += std::chrono::microseconds(1000000 / engine::Time::TargetFrameRate);
            std::this_thread::sleep_until(next);
            if (next < std::chrono::steady_clock::now()) next = std::chrono::steady_clock::now();
        }
    }
    manager.StopWatch();
    touch.SetSource(previousTouch);
    if (selection.ProgressProvider() == &manager) selection.ProgressProvider(nullptr);
    return 0;
}

}  // namespace kq::apps

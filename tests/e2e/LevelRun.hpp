#pragma once
// A whole game process for the end-to-end level runs. The fixture content of tests/fixtures/level
// is packed by the game's own packer into app files, an object store and a resources folder of
// the test; the process (fixed-step frame loop, prefs in the test's data folder, project context)
// then brings the bundles in through the real asset-bundle steps, logs in to the local backend
// (mounted in-process over backend.sqlite in the data folder, serving the fixture funnel and the
// scoring title data) through the gateway, the account, the initialisation and the inventory,
// starts the funnels and enters the level scene through the composition root.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/EmbeddedStore.hpp"
#include "apps/backend/GameBackend.hpp"
#include "backend/account/PlayerAccountService.hpp"
#include "backend/gateway/PlayFabService.hpp"
#include "backend/inventory/InventoryService.hpp"
#include "backend/inventory/PlayerInitializationService.hpp"
#include "platform/backendclient/BackendSettings.hpp"
#include "apps/contexts/ProjectContext.hpp"
#include "apps/installers/LevelSceneBindings.hpp"
#include "foundation/assets/AssetBundleDownloadService.hpp"
#include "foundation/assets/AssetBundleService.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/collections/OrderedMap.hpp"
#include "foundation/scenes/ILoadingScreen.hpp"
#include "board/grid/HexGridService.hpp"
#include "foundation/environment/BuildInfo.hpp"
#include "foundation/fsm/IState.hpp"
#include "foundation/text/EnumName.hpp"
#include "level/funnels/FunnelService.hpp"
#include "level/hopper/HopperManager.hpp"
#include "level/states/StateMachineManager.hpp"
#include "level/selection/LevelSelectionService.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/input/ScriptedTouchSource.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/render/Camera.hpp"
#include "platform/tween/TweenManager.hpp"
#include "tests/foundation/TempFolder.hpp"
#include "tools/packer/ContentPacker.hpp"

namespace e2e {

// A state's class name without its namespace ("UserInteractionState"); empty for no state.
inline std::string StateShortName(const kq::lib::fsm::IState* state) {
    const std::string text = kq::lib::fsm::StateText(state);
    const auto colon = text.rfind("::");
    const auto dot = text.rfind('.');
    const auto cut = colon != std::string::npos ? colon + 2 : dot != std::string::npos ? dot + 1 : 0;
    return text.substr(cut);
}

namespace fs = std::filesystem;

inline fs::path FixtureContent() { return fs::path(QB_SOURCE_DIR) / "tests" / "fixtures" / "level"; }

inline std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Packs the fixture content (without the named assets) into `root`; the error, or empty.
inline std::string PackFixtures(const fs::path& root, const std::vector<std::string>& leaveOut,
                                const std::vector<std::string>& gameContent = {}) {
    const fs::path content = root / "content";
    fs::copy(FixtureContent(), content, fs::copy_options::recursive);
    // Files of the game's own content the run needs too (for example a scene's storyboard).
    for (const auto& file : gameContent) {
        fs::create_directories((content / file).parent_path());
        fs::copy_file(fs::path(QB_SOURCE_DIR) / "content" / file, content / file, fs::copy_options::overwrite_existing);
    }
    // The gateway's settings are the game's own.
    fs::copy_file(fs::path(QB_SOURCE_DIR) / "content" / "commons_config" / "PlayFabConfiguration.json",
                  content / "commons_config" / "PlayFabConfiguration.json");
    for (const auto& name : leaveOut)
        for (auto it = fs::recursive_directory_iterator(content); it != fs::recursive_directory_iterator(); ++it)
            if (it->is_regular_file() && it->path().stem() == name) {
                fs::remove(it->path());
                break;
            }
    kq::qb::tools::PackSettings settings;
    settings.contentDirs = {content};
    settings.appFilesDir = root / "appfiles";
    settings.objectStoreDir = root / "objectstore";
    settings.resourcesDir = root / "resources";
    settings.environment = Lower(kq::lib::EnumText(kq::lib::BuildInfo::Environment()));
    settings.versionRawNumber = kq::lib::BuildInfo::VersionRawNumber;
    settings.endpoint = "objectstore://" + (root / "objectstore").string();
    const auto result = kq::qb::tools::PackContent(settings);
    return result.ok ? std::string() : result.error;
}

// Scoring of the fixture levels: a popped bubble 10, a dropped one 20; one star from 10 points.
inline constexpr const char* kScoring =
    R"({"bubbleMatchScore": 10, "bubbleDropScore": 20, "unusedHopperBubblesScore": 5, "secondsLeftScore": 1,
        "starThresholds": [10, 1000, 100000]})";

// The main-sequence stand-in of a test: the level at `index` of the fixture funnel.
class FunnelLevels final : public kq::qb::level::IFunnelProgressProvider {
public:
    explicit FunnelLevels(kq::qb::level::LevelSelectionService& selection) : selection_(selection) {}
    int CurrentLevel() const override { return index; }
    std::shared_ptr<const kq::qb::level::LevelModel> CurrentLevelModel() const override {
        return selection_.GetLevelModel(funnel, index);
    }
    bool HasReachedFunnelEnd() const override { return index >= selection_.GetFunnelSize(funnel); }
    Modifiers GetLevelModifiers(const Modifiers&) const override { return {}; }

    std::string funnel = "e2e_main";
    int index = 0;

private:
    kq::qb::level::LevelSelectionService& selection_;
};

// A main sequence of one level given by the test (null: no level).
class OneLevel final : public kq::qb::level::IFunnelProgressProvider {
public:
    explicit OneLevel(std::shared_ptr<const kq::qb::level::LevelModel> model) : model_(std::move(model)) {}
    int CurrentLevel() const override { return 0; }
    std::shared_ptr<const kq::qb::level::LevelModel> CurrentLevelModel() const override { return model_; }
    bool HasReachedFunnelEnd() const override { return false; }
    Modifiers GetLevelModifiers(const Modifiers&) const override { return {}; }

private:
    std::shared_ptr<const kq::qb::level::LevelModel> model_;
};

struct ProcessOptions {
    // Fixture assets the run does without (a missing level, a missing configuration).
    std::vector<std::string> leaveOut = {};
    // The persistent data folder (prefs store) to use instead of one inside the process's own
    // folder: a later process on the same folder sees what an earlier one kept.
    std::string dataFolder = {};
    // A folder already holding packed content (appfiles/ and resources/, as the build packs the
    // game's content) to run on instead of the packed fixtures; read only.
    std::string packedRoot = {};
    // The scoring title data the backend sends.
    std::string scoring = kScoring;
    // Files of the game's content (paths below content/) packed with the fixtures.
    std::vector<std::string> gameContent = {};
};

// The state's class name without its namespaces.
inline std::string ShortStateName(const kq::lib::fsm::IState* state) {
    const std::string text = kq::lib::fsm::StateText(state);
    const auto colon = text.rfind("::");
    const auto dot = text.rfind('.');
    const auto cut = colon != std::string::npos ? colon + 2 : dot != std::string::npos ? dot + 1 : 0;
    return text.substr(cut);
}

inline std::string CurrentStateName(di::Container& level) {
    auto* machine = level.Resolve<kq::qb::bubbleshooter::StateMachineManager>().StateMachine();
    return machine == nullptr ? std::string() : ShortStateName(machine->CurrentState());
}

inline std::size_t StackDepth(di::Container& level) {
    auto* machine = level.Resolve<kq::qb::bubbleshooter::StateMachineManager>().StateMachine();
    return machine == nullptr ? 0u : machine->Stack().size();
}

// A scripted finger on the level's touch input: it goes down on a screen point between the
// launcher and a board cell, is held for some frames and lifts. Detached when it ends.
class Finger {
public:
    Finger() : touch_(input::TouchInput::Instance()) {}
    ~Finger() {
        if (touch_ != nullptr) touch_->SetSource(nullptr);
    }
    Finger(const Finger&) = delete;
    Finger& operator=(const Finger&) = delete;

    // Scripts the aim at the cell (offset coordinates); false when the level has no camera or input.
    bool AimAt(di::Container& level, engine::Vector2Int cell, int holdFrames = 60, bool lift = true) {
        auto* camera = render::Camera::Main();
        if (camera == nullptr || touch_ == nullptr) return false;
        const engine::Vector3 from = level.Resolve<kq::qb::bubbleshooter::HopperManager>().ShootingBubblePosition();
        const engine::Vector3 target = level.Resolve<kq::lib::rack::HexGridService>().ConvertOffsetToWorldCoordinates(cell);
        const engine::Vector3 screen = camera->WorldToScreenPoint(from + (target - from) * 0.5f);
        script_ = input::ScriptedTouchSource();
        script_.Down(0, {screen.x, screen.y});
        if (lift) script_.Up(holdFrames);
        touch_->SetSource(&script_);
        return true;
    }
    void Lift() {
        if (touch_ != nullptr) touch_->SetSource(nullptr);
    }

private:
    input::TouchInput* touch_;
    input::ScriptedTouchSource script_;
};

// One game process; its content and data folders belong to the test.
class GameProcess {
public:
    explicit GameProcess(ProcessOptions options = {}) {
        const fs::path packed = options.packedRoot.empty() ? fs::path(folder.Path()) : fs::path(options.packedRoot);
        if (options.packedRoot.empty()) packError = PackFixtures(folder.Path(), options.leaveOut, options.gameContent);
        engine::Application::SetAppFilesPath((packed / "appfiles").string());
        engine::Application::SetPersistentDataPath(
            options.dataFolder.empty() ? (fs::path(folder.Path()) / "data").string() : options.dataFolder);
        prefs::PlayerPrefs::OpenInPersistentDataFolder();
        kq::installers::LevelSceneSettings::presentation = kq::installers::LevelPresentation::Instant;
        kq::installers::LevelSceneSettings::onRestartPopup = [this](const std::string& reason) {
            restartReasons.push_back(reason);
        };
        project = std::make_unique<kq::contexts::ProjectContext>(loop);
        MountEmbeddedObjectStore(project->Container().Resolve<net::WebClient>(), (packed / "resources").string());
        bundlesReady = RunItem(project->Container().Resolve<kq::lib::assetbundles::AssetBundleDownloadService>()) &&
                       RunItem(project->Container().Resolve<kq::lib::assetbundles::AssetBundleService>());
        backendReady = bundlesReady && StartBackend(options);
        funnelsReady = backendReady && RunItem(project->Container().Resolve<kq::qb::level::FunnelService>());
        provider = std::make_unique<FunnelLevels>(project->Container().Resolve<kq::qb::level::LevelSelectionService>());
    }
    ~GameProcess() {
        backend.reset();
        project.reset();
        backendclient::BackendClientSettings::Reset();
        kq::installers::LevelSceneSettings::onRestartPopup = nullptr;
        kq::installers::LevelSceneSettings::presentation = kq::installers::LevelPresentation::Full;
    }

    // Enters the level scene with the test's funnel provider, as a screen that starts a level does.
    void EnterLevel(int frames = 5) {
        project->Container().Resolve<kq::qb::level::LevelSelectionService>().ProgressProvider(provider.get());
        project->Scenes().LoadScene("bubbleshooter");
        loop.RunFrames(frames);
    }
    di::Container* Level() { return project->ContextOf(project->Scenes().GetSceneByName("bubbleshooter")); }
    // Starts the project's audio manager over the fixture sound package (silent output), as the
    // start-up does; true when it started.
    bool StartAudio() { return RunItem(project->Container().Resolve<kq::lib::audio::AudioManager>()); }

    // Enters the level with the given provider (the test's funnel stand-in when null) behind the
    // loading screen and runs frames until the level waits for the player (with or without a clock); the level, or null.
    di::Container* EnterLevelAndWaitForPlay(kq::qb::level::IFunnelProgressProvider* levels = nullptr) {
        project->Container().Resolve<kq::lib::scenes::ILoadingScreen>().ShowLoadingScreen([] {});
        project->Container().Resolve<kq::qb::level::LevelSelectionService>().ProgressProvider(
            levels != nullptr ? levels : provider.get());
        project->Scenes().LoadScene("bubbleshooter");
        for (int frame = 0; frame < 900; ++frame) {
            loop.RunFrame();
            di::Container* level = Level();
            if (level == nullptr) continue;
            const std::string state = CurrentStateName(*level);
            if (state == "UserInteractionState" || state == "TimeUserInteractionState") return level;
        }
        return nullptr;
    }
    // Runs frames until the condition holds (checked before each frame) or the frames run out.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 900) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) return true;
            loop.RunFrame();
        }
        return done();
    }

    testing_support::TempFolder folder;
    std::string packError;
    engine::FrameLoop loop{engine::ClockMode::FixedStep};
    tween::TweenManager tweens{loop};
    std::unique_ptr<kq::contexts::ProjectContext> project;
    // Goes before the project: it leaves the project's web client.
    std::unique_ptr<kq::apps::InProcessBackend> backend;
    std::unique_ptr<FunnelLevels> provider;
    std::vector<std::string> restartReasons;
    bool bundlesReady = false;
    bool backendReady = false;
    bool funnelsReady = false;

private:
    // Mounts the backend over the data folder's database, its standard funnel the fixture's main
    // one, and runs the start-up's backend items: the gateway, the login, the initialisation and the
    // inventory. True when all succeeded.
    bool StartBackend(const ProcessOptions& options) {
        std::string error;
        auto content = kq::qb::services::LoadBackendContent(kq::apps::DefaultBackendContentFolder(), error);
        if (!content) {
            engine::Log::Error("backend content: " + error);
            return false;
        }
        if (options.packedRoot.empty()) {
            const auto funnel = nlohmann::json::parse(
                ReadText(FixtureContent() / "commons_levels" / "e2e_main.json"), nullptr, false);
            if (funnel.is_discarded() || !funnel.contains("Levels")) return false;
            content->standardLevels = funnel["Levels"].get<std::vector<std::string>>();
        }
        std::map<std::string, std::string> titleData{{"KQ.QB.BubbleShooter.Score.ScoringConfiguration", options.scoring}};
        backendclient::BackendClientSettings::Reset();
        backend = kq::apps::InProcessBackend::Mount(
            project->Container().Resolve<net::WebClient>(),
            (fs::path(engine::Application::PersistentDataPath()) / "backend.sqlite").string(), std::move(titleData),
            std::move(*content), error);
        if (!backend) {
            engine::Log::Error("backend: " + error);
            return false;
        }
        auto& c = project->Container();
        return RunItem(c.Resolve<kq::qb::playfab::PlayFabService>()) &&
               RunItem(c.Resolve<kq::qb::account::PlayerAccountService>()) &&
               RunItem(c.Resolve<kq::qb::playfab::PlayerInitializationService>()) &&
               RunItem(c.Resolve<kq::qb::playfab::InventoryService>());
    }
    static std::string ReadText(const fs::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Runs a start-up item to its end over frames; true when it succeeded.
    bool RunItem(kq::lib::startup::IOrderedInitItem& item) {
        int outcome = 0;
        item.StartLoading([&] { outcome = 1; }, [&](const std::string& message) {
            engine::Log::Error("start-up item failed: " + message);
            outcome = -1;
        });
        for (int frame = 0; frame < 600 && outcome == 0; ++frame) loop.RunFrame();
        return outcome == 1;
    }
};

}  // namespace e2e

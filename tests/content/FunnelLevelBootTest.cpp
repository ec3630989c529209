// Every level of the standard funnel booted headless from the packed bundles and title data,
// through the composition root into the real level scene, until it waits for the player's first
// shot. A boot that logs an error (a configuration the level asks for and the bundles lack, a
// template that does not build, ...) or that fails fails the test, naming the level.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "apps/EmbeddedStore.hpp"
#include "apps/TitleDataFile.hpp"
#include "apps/contexts/ProjectContext.hpp"
#include "apps/installers/LevelSceneBindings.hpp"
#include "foundation/assets/AssetBundleDownloadService.hpp"
#include "foundation/assets/AssetBundleService.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/fsm/IState.hpp"
#include "foundation/scenes/ILoadingScreen.hpp"
#include "level/funnels/FunnelService.hpp"
#include "level/selection/LevelSelectionService.hpp"
#include "level/states/StateMachineManager.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/tween/TweenManager.hpp"
#include "tests/foundation/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;
namespace level = kq::qb::level;

constexpr int kLevelsPerCase = 10;
constexpr int kBootFrames = 1200;

// The standard funnel, one level at a time, as the main sequence offers it.
class StandardFunnel final : public level::IFunnelProgressProvider {
public:
    explicit StandardFunnel(level::LevelSelectionService& selection) : selection_(selection) {}
    int CurrentLevel() const override { return index; }
    std::shared_ptr<const level::LevelModel> CurrentLevelModel() const override { return selection_.GetLevelModel(index); }
    bool HasReachedFunnelEnd() const override { return index >= selection_.GetFunnelSize(); }
    Modifiers GetLevelModifiers(const Modifiers&) const override { return {}; }
    int index = 0;

private:
    level::LevelSelectionService& selection_;
};

// The state the level's machine is in, without namespaces.
std::string StateName(di::Container& scene) {
    auto* machine = scene.Resolve<kq::qb::bubbleshooter::StateMachineManager>().StateMachine();
    if (machine == nullptr) return {};
    const std::string text = kq::lib::fsm::StateText(machine->CurrentState());
    const auto cut = text.find_last_of(":.");
    return cut == std::string::npos ? text : text.substr(cut + 1);
}

// The game's project context over the build's packed content, its data folder the test's own,
// with the start-up items a level relies on: bundles, audio, title data and funnels.
class PackedGame {
public:
    PackedGame() {
        FindAppFiles();
        engine::Application::SetPersistentDataPath(data_.Path());
        prefs::PlayerPrefs::OpenInPersistentDataFolder();
        kq::installers::LevelSceneSettings::presentation = kq::installers::LevelPresentation::Instant;
        kq::installers::LevelSceneSettings::onRestartPopup = [this](const std::string& reason) {
            bootFailure = reason.empty() ? "the level could not start" : reason;
        };
        project = std::make_unique<kq::contexts::ProjectContext>(loop);
        MountEmbeddedObjectStore(project->Container().Resolve<net::WebClient>(),
                                 kq::lib::assetbundles::AssetBundleDownloadEnvironment::FromBuild(nullptr).resourcesFolder);
        ready = Run(project->Container().Resolve<kq::lib::assetbundles::AssetBundleDownloadService>()) &&
                Run(project->Container().Resolve<kq::lib::assetbundles::AssetBundleService>()) &&
                Run(project->Container().Resolve<kq::lib::audio::AudioManager>());
        const auto titleData = kq::apps::ReadTitleDataFile(std::string(QB_SOURCE_DIR) + "/content/server/title-data.json");
        ready = ready && titleData.has_value();
        if (titleData) project->Container().Bus().Fire(kq::lib::backend::TitleDataReceivedSignal(*titleData));
        ready = ready && Run(project->Container().Resolve<level::FunnelService>());
        funnel = std::make_unique<StandardFunnel>(project->Container().Resolve<level::LevelSelectionService>());
        project->Container().Resolve<level::LevelSelectionService>().ProgressProvider(funnel.get());
    }
    ~PackedGame() {
        project->Container().Resolve<level::LevelSelectionService>().ProgressProvider(nullptr);
        project.reset();
        kq::installers::LevelSceneSettings::onRestartPopup = nullptr;
        kq::installers::LevelSceneSettings::presentation = kq::installers::LevelPresentation::Full;
    }

    // Enters the level at `index` behind the loading screen and runs frames until it waits for
    // the player; the state it reached (empty when its scene never started).
    std::string Boot(int index) {
        funnel->index = index;
        bootFailure.clear();
        project->Container().Resolve<kq::lib::scenes::ILoadingScreen>().ShowLoadingScreen([] {});
        project->Scenes().LoadScene("bubbleshooter");
        std::string state;
        for (int frame = 0; frame < kBootFrames && bootFailure.empty(); ++frame) {
            loop.RunFrame();
            di::Container* scene = project->ContextOf(project->Scenes().GetSceneByName("bubbleshooter"));
            if (scene == nullptr) continue;
            state = StateName(*scene);
            if (state == "UserInteractionState" || state == "TimeUserInteractionState") break;
        }
        return state;
    }

    testing_support::TempFolder data_;
    engine::FrameLoop loop{engine::ClockMode::FixedStep};
    tween::TweenManager tweens{loop};
    std::unique_ptr<kq::contexts::ProjectContext> project;
    std::unique_ptr<StandardFunnel> funnel;
    std::string bootFailure;
    bool ready = false;

private:
    bool Run(kq::lib::startup::IOrderedInitItem& item) {
        int outcome = 0;
        item.StartLoading([&] { outcome = 1; }, [&](const std::string&) { outcome = -1; });
        for (int frame = 0; frame < 2000 && outcome == 0; ++frame) loop.RunFrame();
        return outcome == 1;
    }
};

// Levels [10 * block, 10 * block + 10) of the funnel; the last block also takes every level after.
class FunnelLevelBootTest : public testing::TestWithParam<int> {};

TEST_P(FunnelLevelBootTest, EachLevelBootsToThePlayersFirstShotWithoutAnError) {
    engine::CaptureLogSink log;
    PackedGame game;
    ASSERT_TRUE(game.ready) << "the packed bundles, title data or funnels did not load";
    const int size = game.project->Container().Resolve<level::LevelSelectionService>().GetFunnelSize();
    const int first = GetParam() * kLevelsPerCase;
    const int last = GetParam() == 3 ? size : std::min(size, first + kLevelsPerCase);
    ASSERT_LT(first, last) << "the funnel has only " << size << " levels";
    for (int index = first; index < last; ++index) {
        log.Clear();
        const std::string name = "level " + std::to_string(index + 1);
        const std::string state = game.Boot(index);
        EXPECT_EQ(game.bootFailure, "") << name;
        EXPECT_TRUE(state == "UserInteractionState" || state == "TimeUserInteractionState")
            << name << " stopped in \"" << state << "\"";
        for (const engine::LogEntry& entry : log.Entries()) {
            const bool missingConfiguration = entry.message.rfind("Configuration ", 0) == 0 &&
                                              entry.message.find(" not found.") != std::string::npos;
            EXPECT_FALSE(entry.level == engine::LogLevel::Error || missingConfiguration) << name << ": " << entry.message;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, FunnelLevelBootTest, testing::Range(0, 4));

}  // namespace

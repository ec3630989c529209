/*
 * Builds a real project context on a hand-driven frame loop and checks which object each container
 * hands out for a contract, and which signals its bus declares. Tests start from the bootstrap
 * scene that the fixture loads, resolve from the project container, and enter further scenes
 * through the scene service to reach their containers. Identity is checked by comparing addresses,
 * and the class behind an interface by a dynamic cast. The project container serves the whole
 * test, while each scene entered brings its own container, which sees the project's bindings but
 * not the other way round. The final test needs no context and checks only how an asset name is
 * cut from a class name.
 */
#include <gtest/gtest.h>

#include "tests/apps/LevelRestartRecorder.hpp"

#include <string>

#include "apps/adapters/AssetBytesSource.hpp"
#include "apps/adapters/ConfigurationSource.hpp"
#include "apps/adapters/TextAssetSource.hpp"
#include "apps/contexts/ProjectContext.hpp"
#include "apps/standins/MetaStandIns.hpp"
#include "foundation/scenes/ILoadingScreen.hpp"
#include "board/colors/ColorProvider.hpp"
#include "board/factory/RackEntityFactory.hpp"
#include "board/grid/HexGridService.hpp"
#include "board/randomizers/SimpleColorBubblesRandomizer.hpp"
#include "board/resolution/ResolutionSystemsManager.hpp"
#include "board/signals/LevelLoadedSignal.hpp"
#include "foundation/assets/AssetBundleDownloadService.hpp"
#include "foundation/assets/AssetBundleService.hpp"
#include "foundation/assets/AssetFactory.hpp"
#include "foundation/audio/AudioManager.hpp"
#include "foundation/configuration/ABTestConfigsProvider.hpp"
#include "foundation/localisation/LocalisationService.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/schedulables/SchedulableStartedSignal.hpp"
#include "foundation/schedulables/SchedulablesManager.hpp"
#include "foundation/scenes/SceneService.hpp"
#include "foundation/timeprovider/TimeProviderService.hpp"
#include "level/funnels/FunnelService.hpp"
#include "level/score/ScoreService.hpp"
#include "level/seeds/SeedProviderService.hpp"
#include "level/selection/LevelSelectionService.hpp"
#include "level/signals/ScoreUpdatedSignal.hpp"
#include "level/statistics/BubbleShooterStatisticManager.hpp"
#include "level/time/LevelTimeManager.hpp"
#include "platform/engine/Log.hpp"
#include "platform/tween/Tweens.hpp"

namespace {

using kq::lib::scenes::SceneIndex;
namespace lib = kq::lib;
namespace qb = kq::qb;

// Needs a binding that only the level context has.
struct NeedsLevelScore {
    using Inject = di::Deps<qb::bubbleshooter::score::ScoreService&>;
    // Keeps the reference it was injected with, so a test can compare its address with the service
    // the level container resolves.
    explicit NeedsLevelScore(qb::bubbleshooter::score::ScoreService& score) : score(score) {}
    qb::bubbleshooter::score::ScoreService& score;
};

// Member order matters here. The loop is built before the tween manager and the project context,
// which both take it by reference, and destruction in reverse order ends the project first, while
// the loop still exists.
class BoundClassesTest : public ::testing::Test {
protected:
    // The members are complete when this body runs, so the project can already react to the scene
    // load. Running frames here means that every test body starts after the bootstrap scene has
    // had its turn.
    BoundClassesTest() {
        project.Scenes().LoadScene("bootstrap");
        loop.RunFrames(2);
    }
    di::Container& Project() { return project.Container(); }
    // Switches through the scene service, as a screen does, and hides the canvas as the scene would.
    di::Container* EnterScene(SceneIndex index) {
        // Set by the completion callback. A load counts as done only if the callback has run
        // within the twelve frames below; otherwise the caller gets null.
        bool completed = false;
        Project().Resolve<lib::scenes::SceneService>().LoadScene(index, [&] { completed = true; });
        // Only the test advances the loop, so the load gets its frames here, before the loading
        // screen is hidden.
        loop.RunFrames(10);
        Project().Resolve<kq::lib::scenes::ILoadingScreen>().HideLoadingScreen();
        loop.RunFrames(2);
        // Null means the load did not complete. Callers assert on it before using the pointer,
        // which they do not own.
        if (!completed) return nullptr;
        return project.ContextOf(project.Scenes().GetActiveScene());
    }

    // Declared ahead of the project context so that messages logged during the context's own
    // construction are captured too.
    engine::CaptureLogSink log;
    appstest::LevelRestartRecorder restarts;
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    kq::contexts::ProjectContext project{loop};
};

// A contract without a binding makes Resolve throw, so the no-throw checks prove that the class
// can be built with all its dependencies. The cast checks go further and pin the class behind an
// interface.
TEST_F(BoundClassesTest, TheProjectServesTheBuiltClassesUnderTheirContracts) {
    auto& factory = Project().Resolve<lib::assetbundles::AssetFactory>();
    // A factory injects from the container it holds, so the project's factory must hold the
    // project container and no other.
    EXPECT_EQ(&factory.Container(), &Project());
    EXPECT_NO_THROW(Project().Resolve<lib::assetbundles::AssetBundleDownloadService>());
    EXPECT_NO_THROW(Project().Resolve<lib::assetbundles::AssetBundleService>());
    EXPECT_NO_THROW(Project().Resolve<lib::localisation::LocalisationService>());
    EXPECT_NO_THROW(Project().Resolve<lib::audio::AudioManager>());
    EXPECT_NO_THROW(Project().Resolve<lib::schedulables::SchedulablesManager>());
    EXPECT_NO_THROW(Project().Resolve<qb::level::FunnelService>());
    EXPECT_NO_THROW(Project().Resolve<qb::level::LevelSelectionService>());
    // The narrow asset sources are the adapters over the asset factory.
    EXPECT_NE(dynamic_cast<lib::configuration::ABTestConfigsProvider*>(&Project().Resolve<lib::configuration::ConfigsProvider>()), nullptr);
    // The pointer form of dynamic_cast gives null for a different class, so a wrong binding shows
    // up as a failed expectation instead of an exception.
    EXPECT_NE(dynamic_cast<kq::adapters::AssetBytesSource*>(&Project().Resolve<lib::assetbundles::IAssetSource>()), nullptr);
    EXPECT_NE(dynamic_cast<kq::adapters::TextAssetSource*>(&Project().Resolve<qb::level::ITextAssetSource>()), nullptr);
    EXPECT_NE(dynamic_cast<kq::adapters::ConfigurationSource*>(&Project().Resolve<lib::configs::IConfigurationSource>()), nullptr);
    // Both contracts must lead to one object. The cast to the interface makes the two pointers
    // comparable even if that base does not sit at the start of the class.
    EXPECT_EQ(&Project().Resolve<lib::timeprovider::IServerClock>(),
              static_cast<lib::timeprovider::IServerClock*>(&Project().Resolve<lib::timeprovider::TimeProviderService>()));
    EXPECT_TRUE(Project().Bus().IsDeclared<lib::schedulables::SchedulableStartedSignal>());
    // The composition root registered the game's classes, and this context (not the first of the
    // run) registered nothing twice.
    auto& classes = lib::registry::ClassRegistry::Shared();
    EXPECT_NE(classes.Find("KQ.QB.BubbleShooter.BubbleShooterConfiguration"), nullptr);
    EXPECT_NE(classes.Find("KQ.Lib.Rack.Systems.ResolutionSystemsManagerConfiguration"), nullptr);
    // The registry is shared by the whole process, while the sink belongs to this fixture, so only
    // messages from this context's setup can make this fail.
    EXPECT_FALSE(log.Contains("Class registry:"));
}

TEST_F(BoundClassesTest, TheHudReadsTheVillageAndTheChestsThroughTheirStandInsWithTheAnswersSet) {
    namespace meta = ::qb::ui::metagame;
    auto& village = Project().Resolve<meta::IVillageProgressService>();
    auto& chests = Project().Resolve<meta::IRewardChestService>();
    auto& villageStandIn = Project().Resolve<kq::standins::VillageProgressService>();
    auto& chestStandIn = Project().Resolve<kq::standins::RewardChestService>();
    ASSERT_EQ(&village, static_cast<meta::IVillageProgressService*>(&villageStandIn));
    ASSERT_EQ(&chests, static_cast<meta::IRewardChestService*>(&chestStandIn));
    // Unset: level 0 with no points, no chest result waiting.
    EXPECT_EQ(village.GetLastAcknowledgedVillageLevelInfo().GrulkCollectionPoints, 0);
    EXPECT_FALSE(chests.HasReward());

    struct Case {
        int perLevel;
        int points;
        int level;
        float progress;
        int kept;
    };
    // At 100 per level, 250 points give level 2 with 50 left over, so progress is 0.5, while 90
    // points at 30 per level land exactly on level 3 with progress 0. With 0 per level, 5 points
    // give level 5, as if each level cost one point. Negative points are kept as 0.
    const std::vector<Case> cases = {
        {100, 40, 0, 0.4f, 40}, {100, 250, 2, 0.5f, 250}, {30, 90, 3, 0.0f, 90}, {0, 5, 5, 0.0f, 5}, {100, -20, 0, 0.0f, 0},
    };
    for (const Case& c : cases) {
        villageStandIn.SetPointsPerLevel(c.perLevel);
        villageStandIn.SetLastAcknowledgedPoints(c.points);
        for (const auto& info : {village.GetVillageLevelInfo(c.points), village.GetLastAcknowledgedVillageLevelInfo()}) {
            EXPECT_EQ(info.Level, c.level) << c.perLevel << " per level, " << c.points;
            EXPECT_FLOAT_EQ(info.ProgressToNextLevel, c.progress) << c.perLevel << " per level, " << c.points;
            EXPECT_EQ(info.GrulkCollectionPoints, c.kept) << c.perLevel << " per level, " << c.points;
        }
    }
    // Switched on and off again to show that the contract reads the current flag and does not hold
    // on to its first answer.
    chestStandIn.SetHasReward(true);
    EXPECT_TRUE(chests.HasReward());
    chestStandIn.SetHasReward(false);
    EXPECT_FALSE(chests.HasReward());
}

TEST_F(BoundClassesTest, EnteringTheLevelSceneBuildsItsContextWithTheBuiltLevelClasses) {
    di::Container* level = EnterScene(SceneIndex::bubbleshooter);
    ASSERT_NE(level, nullptr);
    EXPECT_NO_THROW(level->Resolve<lib::rack::RackEntityFactory>());
    auto& grid = level->Resolve<lib::rack::HexGridService>();
    // Code asking for the grid by interface or by class must reach the same object, or the two
    // would work on different boards.
    EXPECT_EQ(&level->Resolve<lib::rack::IGridManager>(), static_cast<lib::rack::IGridManager*>(&grid));
    EXPECT_NE(dynamic_cast<lib::rack::ColorProvider*>(&level->Resolve<lib::rack::IColorProvider>()), nullptr);
    EXPECT_NE(dynamic_cast<lib::rack::SimpleColorBubblesRandomizer*>(&level->Resolve<lib::rack::IRackRandomizer>()),
              nullptr);
    EXPECT_NO_THROW(level->Resolve<lib::rack::systems::ResolutionSystemsManager>());
    EXPECT_NO_THROW(level->Resolve<qb::level::SeedProviderService>());
    EXPECT_NO_THROW(level->Resolve<qb::bubbleshooter::LevelTimeManager>());
    EXPECT_NO_THROW(level->Resolve<qb::bubbleshooter::BubbleShooterStatisticManager>());
    EXPECT_NO_THROW(level->Resolve<qb::bubbleshooter::score::ScoreService>());
    EXPECT_TRUE(level->Bus().IsDeclared<lib::rack::signals::LevelLoadedSignal>());
    EXPECT_TRUE(level->Bus().IsDeclared<lib::bubbleshooter::signals::ScoreUpdatedSignal>());
    // The level's signals stay on the level's bus. The project bus does not know them even while
    // the level scene is active.
    EXPECT_FALSE(Project().Bus().IsDeclared<lib::rack::signals::LevelLoadedSignal>());
}

TEST_F(BoundClassesTest, EachSceneGetsItsOwnAssetFactoryThatInjectsFromThatScene) {
    // Taken before any scene change, so the last line can show that the project's factory is the
    // same object after two switches.
    auto& projectFactory = Project().Resolve<lib::assetbundles::AssetFactory>();
    di::Container* level = EnterScene(SceneIndex::bubbleshooter);
    ASSERT_NE(level, nullptr);
    auto& levelFactory = level->Resolve<lib::assetbundles::AssetFactory>();
    EXPECT_NE(&levelFactory, &projectFactory);
    EXPECT_EQ(&levelFactory.Container(), level);
    // What the level's factory makes is injected from the level context ...
    auto made = levelFactory.Instantiate<NeedsLevelScore>();
    // Equal addresses show that the injected service is the level's own single one and not a
    // second instance.
    EXPECT_EQ(&made->score, &level->Resolve<qb::bubbleshooter::score::ScoreService>());
    // ... which the project's factory cannot see.
    EXPECT_THROW(projectFactory.Instantiate<NeedsLevelScore>(), di::InjectionError);

    // This switch leaves the level scene, so nothing resolved from the level container is used
    // from here on.
    di::Container* metagame = EnterScene(SceneIndex::metagame);
    ASSERT_NE(metagame, nullptr);
    auto& metagameFactory = metagame->Resolve<lib::assetbundles::AssetFactory>();
    EXPECT_EQ(&metagameFactory.Container(), metagame);
    // The score service is bound neither in the metagame container nor in the project, so the
    // injection fails here as well.
    EXPECT_THROW(metagameFactory.Instantiate<NeedsLevelScore>(), di::InjectionError);
    EXPECT_EQ(&Project().Resolve<lib::assetbundles::AssetFactory>(), &projectFactory);
}

// The name is the part after the last dot of the class name, once anything from the comma on is
// dropped. The comma must be dealt with first: in the second case the last dot of the whole string
// is inside "KQ.Lib", which would give "Lib". A name without dots is returned whole.
TEST(ConfigurationSourceTest, AConfigurationAssetIsNamedAfterItsClass) {
    const struct {
        const char* fullName;
        const char* assetName;
    } cases[] = {
        {"KQ.QB.BubbleShooter.BubbleShooterConfiguration", "BubbleShooterConfiguration"},
        {"KQ.Lib.Rack.Systems.ResolutionSystemsManagerConfiguration, KQ.Lib", "ResolutionSystemsManagerConfiguration"},
        {"Plain", "Plain"},
    };
    for (const auto& c : cases) EXPECT_EQ(kq::adapters::ConfigurationSource::AssetNameOf(c.fullName), c.assetName) << c.fullName;
}

}  // namespace

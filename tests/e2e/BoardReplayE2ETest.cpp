// The board replay of the full presentation over the real level scene: the escort set-up hears a
// playback's end before the animating state lets the shot go on, and the simulated player's tried
// shots leave nothing to replay.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "apps/installers/LevelSceneBindings.hpp"
#include "board/grid/HexGridService.hpp"
#include "board/levelfile/LevelModel.hpp"
#include "board/resolution/ResolutionSystemsManager.hpp"
#include "board/signals/MaxRowsLimitUpdatedSignal.hpp"
#include "level/autoplay/AutoplayShotPlanner.hpp"
#include "level/headless/IRackVfxRegistry.hpp"
#include "level/highlighting/HighlightSystemsManager.hpp"
#include "level/hopper/HopperManager.hpp"
#include "level/services/IRackAnimationsManager.hpp"
#include "presentation/animation/RackAnimationGroup.hpp"
#include "presentation/animation/RackAnimationsManager.hpp"
#include "presentation/effects/IDroppingVfxManager.hpp"
#include "tests/e2e/AutoplayLevels.hpp"
#include "tests/e2e/LevelRun.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
namespace anim = kq::qb::bubbleshooter::animation;
namespace autoplay = kq::qb::bubbleshooter::autoplay;
using engine::Vector2Int;

std::shared_ptr<const kq::qb::level::LevelModel> Model(const std::string& json) {
    auto model = kq::qb::level::LevelModel::FromJson(json);
    return model ? std::make_shared<const kq::qb::level::LevelModel>(std::move(*model)) : nullptr;
}

// The launcher shoots colour 1. Row 0 is 2 1 1 2 2; below it (1, 1) of colour 2 hangs only from the
// pair (1, 0)-(2, 0), so a shot that pops the pair drops it. Row 2 of colour 2 hangs from row 1's
// (3, 1) and (2, 1) of colour 1, which a later shot can pop.
std::string ClusterLevel() {
    e2e::InlineLevel level{"cluster", 1, {1}, 6, {}};
    const int rowZero[] = {2, 1, 1, 2, 2};
    for (int x = 0; x < 5; ++x) level.bubbles.push_back({rowZero[x], x, 0});
    level.bubbles.push_back({2, 1, 1});
    level.bubbles.push_back({1, 2, 1});
    level.bubbles.push_back({1, 3, 1});
    level.bubbles.push_back({2, 3, 2});
    level.rows = 4;
    return level.Json();
}

// A fixture level file's text (tests/fixtures/level/commons_levels/NAME.json).
std::string FixtureLevel(const std::string& name) {
    std::ifstream file(e2e::FixtureContent() / "commons_levels" / (name + ".json"));
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The game's own replay configurations, packed with the fixtures: the step order, the chain steps'
// times and the effects' delays.
e2e::ProcessOptions WithReplayContent() {
    e2e::ProcessOptions options;
    options.gameContent = {"commons_config/RackAnimationConfiguration.json",
                           "commons_config/PreChainReactionConfiguration.json",
                           "commons_config/VfxManagerConfiguration.json"};
    return options;
}

// A level of the full presentation over the fixture content with the game's replay
// configurations, booted to the player's turn.
struct FullLevel {
    explicit FullLevel(e2e::ProcessOptions options = WithReplayContent()) : game(std::move(options)) {
        kq::installers::LevelSceneSettings::presentation = kq::installers::LevelPresentation::Full;
    }

    void Boot(const std::string& json) {
        ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
        model = Model(json);
        ASSERT_NE(model, nullptr);
        levels = std::make_unique<e2e::OneLevel>(model);
        level = game.EnterLevelAndWaitForPlay(levels.get());
        ASSERT_NE(level, nullptr);
        // The full presentation's replay is bound, not the instant one.
        ASSERT_NE(dynamic_cast<anim::RackAnimationsManager*>(&level->Resolve<bs::IRackAnimationsManager>()), nullptr);
    }
    // Aims at the cell and runs frames until the level waits for the player again; false when the
    // scene ended or the frames ran out.
    bool Shoot(Vector2Int cell) {
        if (!finger.AimAt(*level, cell)) return false;
        bool left = false;
        const bool back = game.RunUntil(
            [&] {
                if (game.Level() != level) return true;
                const std::string state = e2e::CurrentStateName(*level);
                if (state != "UserInteractionState") left = true;
                return left && state == "UserInteractionState";
            },
            1800);
        finger.Lift();
        if (game.Level() != level) {
            ADD_FAILURE() << "the level scene ended";
            return false;
        }
        if (!back) ADD_FAILURE() << "the level did not come back to the player; it is in " << e2e::CurrentStateName(*level);
        return back;
    }

    e2e::GameProcess game;
    std::shared_ptr<const kq::qb::level::LevelModel> model;
    std::unique_ptr<e2e::OneLevel> levels;
    di::Container* level = nullptr;
    e2e::Finger finger;
};

// The escort set-up raises the row limit on every playback's end (its handler was added when the
// level started); the animating state's handler, added when the shot landed, comes after it, so
// the limit is in place while the shot is still being animated.
TEST(BoardReplayE2E, TheEscortSetUpHearsThePlaybacksEndBeforeTheAnimatingStateMovesOn) {
    FullLevel run;
    run.Boot(FixtureLevel("e2e_escort_wall"));  // rows 0-2 full, no way up
    ASSERT_NE(run.level, nullptr);
    std::vector<std::string> statesAtLimit;  // declared after the level: unsubscribed below
    run.level->Bus().Subscribe<kq::lib::rack::signals::MaxRowsLimitUpdatedSignal>(
        &statesAtLimit, [&](const kq::lib::rack::signals::MaxRowsLimitUpdatedSignal&) {
            statesAtLimit.push_back(e2e::CurrentStateName(*run.level));
        });
    // The level's launcher holds one bubble: the shot sticks below the full rows, pops nothing,
    // and the level is lost after its playback.
    ASSERT_TRUE(run.finger.AimAt(*run.level, {2, 3}));
    ASSERT_TRUE(run.game.RunUntil([&] { return !statesAtLimit.empty(); }, 900));
    run.game.loop.RunFrames(10);
    run.finger.Lift();
    run.level->Bus().TryUnsubscribe<kq::lib::rack::signals::MaxRowsLimitUpdatedSignal>(&statesAtLimit);
    std::string seen;
    for (const auto& state : statesAtLimit) seen += " " + state;
    ASSERT_EQ(statesAtLimit.size(), 1u) << seen;
    for (const auto& state : statesAtLimit) EXPECT_EQ(state, "RackAnimatingState");
}

// The simulated player tries every candidate shot on the grid's second slot in emulation: none of
// those reports reaches an effect manager or a group, and nothing is remembered for a later fall.
// A real shot afterwards does reach them, so the listener below hears what there is to hear.
class CountingVfx final : public bs::IRackVfxManager {
public:
    void ProcessSystemResolveSignal(kq::lib::registry::TypeId, const kq::lib::rack::systems::ResolvedEntities& e) override {
        reports += 1;
        entities += e.size();
    }
    int reports = 0;
    std::size_t entities = 0;
};

TEST(BoardReplayE2E, TheSimulatedPlayersCandidatesLeaveNoGroupAndNothingRememberedInTheFullPresentation) {
    CountingVfx heard;  // registered with the level: outlives it
    FullLevel run;
    run.Boot(ClusterLevel());
    ASSERT_NE(run.level, nullptr);
    di::Container& level = *run.level;
    auto& animations = level.Resolve<anim::RackAnimationsManager>();
    level.Resolve<bs::IRackVfxRegistry>().RegisterRackVfxManager(heard);
    auto& dropping = level.Resolve<bs::IDroppingVfxManager>();
    auto& pool = level.Resolve<anim::RackAnimationGroup::Pool>();
    const std::size_t activeBefore = pool.NumActive();

    const autoplay::AutoplayConfiguration configuration = e2e::BotConfiguration();
    autoplay::AutoplayShotPlanner planner({level.Resolve<bs::BubbleShooterConfiguration>(),
                                           level.Resolve<kq::lib::rack::HexGridService>(),
                                           level.Resolve<kq::lib::rack::systems::ResolutionSystemsManager>(),
                                           level.Resolve<kq::lib::bubbleshooter::highlighting::HighlightSystemsManager>()},
                                          configuration.settings.front(), configuration.gameModeSettings.front(), 11);
    const auto& hopper = level.Resolve<bs::HopperManager>();
    const auto& loaded = hopper.EntitiesInHopper();
    const auto candidates = planner.FindCandidates(hopper.ShootingBubblePosition(), hopper.PrimaryEntity(),
                                                   loaded.size() >= 2 ? loaded[1] : nullptr);
    ASSERT_FALSE(candidates.empty());
    // Some tried shot pops the pair: the rules did run on the copy.
    bool popping = false;
    for (const auto& candidate : candidates) popping = popping || candidate.Shot.Score > 0;
    EXPECT_TRUE(popping);

    EXPECT_EQ(heard.reports, 0);
    EXPECT_EQ(animations.QueuedGroups(), 0u);
    EXPECT_EQ(pool.NumActive(), activeBefore);
    EXPECT_EQ(dropping.ClustersCount(), 0);
    for (const auto& entity : level.Resolve<kq::lib::rack::HexGridService>().GetAllEntities()) {
        if (entity) {
            EXPECT_FALSE(animations.HeldByAnEffectManager(entity));
        }
    }

    ASSERT_TRUE(run.Shoot({0, 1}));
    EXPECT_GT(heard.reports, 0);
    EXPECT_GT(heard.entities, 0u);
}

}  // namespace

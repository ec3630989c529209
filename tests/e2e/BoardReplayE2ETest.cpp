// The board replay of the full presentation over the real level scene: the escort set-up hears a
// playback's end before the animating state lets the shot go on, and the simulated player's tried
// shots leave nothing to replay.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/grid/HexGridService.hpp"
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
#include "tests/e2e/FullPresentationLevel.hpp"
#include "tests/e2e/LevelRun.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
namespace anim = kq::qb::bubbleshooter::animation;
namespace autoplay = kq::qb::bubbleshooter::autoplay;
using engine::Vector2Int;

using FullLevel = e2e::FullPresentationLevel;

// The escort set-up raises the row limit on every playback's end (its handler was added when the
// level started); the animating state's handler, added when the shot landed, comes after it, so
// the limit is in place while the shot is still being animated.
TEST(BoardReplayE2E, TheEscortSetUpHearsThePlaybacksEndBeforeTheAnimatingStateMovesOn) {
    FullLevel run;
    run.Boot(e2e::FixtureLevelText("e2e_escort_wall"));  // rows 0-2 full, no way up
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
    run.Boot(e2e::HangingClusterLevel());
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

// The simulated player uses the character power it charges: on a level where its first shot pops
// enough bubbles of the power's colour to fill the bar, the next turn discharges the power and a
// power bubble is spawned on the board before the player shoots on. The plays run over the game's
// packed content (its board rules charge the power; the fixture content has no charging rule).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/components/qb/GrulkPowerComponent.hpp"
#include "level/signals/GrulkPowerSpawnSignal.hpp"
#include "tests/e2e/AutoplayLevels.hpp"

namespace {

namespace autoplay = kq::qb::bubbleshooter::autoplay;
namespace sig = kq::lib::bubbleshooter::signals;

// Two bubbles of colour 1 at the left of the top row and a launcher of colour 1 only: the first
// shot beside them pops three of the power's colour, which fills a bar of three. The bubbles of
// colours 2 and 3 across the rest of the board's eleven columns stay, so the level goes on after
// the charge.
std::string ChargeLevel() {
    e2e::InlineLevel level{"charge", 1, {1}, 4, {{1, 0, 0}, {1, 1, 0}}};
    for (int x = 2; x < 11; ++x) level.bubbles.push_back({2 + x % 2, x, 0});
    for (int x = 0; x < 10; ++x) level.bubbles.push_back({3 - x % 2, x, 1});
    level.rows = 3;
    return level.Json();
}

// The job: the vertical blast power (2) of colour 1, charged by three bubbles.
std::string PowerJob(int bubblesToCharge) {
    return R"({"LevelId": "charge", "AutoplaySkillLevel": 1, "LevelDifficulty": 1, "Seed": 3, "TimesToPlay": 1,
               "GrulkPowerType": 2, "GrulkPowerColor": 1, "GrulkPowerBubblesToCharge": )" +
           std::to_string(bubblesToCharge) + "}";
}

// Counts the power bubbles the runner's level scene spawns, as the board announces them.
class SpawnWatch {
public:
    explicit SpawnWatch(e2e::GameProcess& game) : game_(game) {
        hook_ = game_.loop.AddHook([this] { Watch(); });
    }
    ~SpawnWatch() { game_.loop.RemoveHook(hook_); }
    int spawned = 0;
    int withPowerComponent = 0;

private:
    void Watch() {
        di::Container* level = game_.project->ContextOf(
            game_.project->Scenes().GetSceneByName(autoplay::LevelPlaySession::SCENE_NAME));
        if (level == nullptr || level == watched_) return;
        watched_ = level;
        level->Bus().Subscribe<sig::GrulkPowerSpawnSignal>(this, [this](const sig::GrulkPowerSpawnSignal& s) {
            for (const auto& entity : s.Entities) {
                ++spawned;
                if (entity && entity->HasComponent<kq::qb::rack::components::GrulkPowerComponent>()) ++withPowerComponent;
            }
        });
    }
    e2e::GameProcess& game_;
    di::Container* watched_ = nullptr;
    engine::FrameLoop::HookId hook_{};
};

TEST(AutoplayPowerE2E, TheBotDischargesTheChargedPowerAndItsBubbleIsSpawned) {
    e2e::GameProcess game({.packedRoot = QB_BINARY_DIR});
    ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
    SpawnWatch watch(game);
    const auto reports = e2e::PlayTask(game, e2e::BotConfiguration(), {ChargeLevel()}, PowerJob(3));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Failure, "");
    ASSERT_EQ(reports[0].Plays.size(), 1u);
    const auto& play = reports[0].Plays[0];
    EXPECT_EQ(play.Failure, "");
    EXPECT_NE(play.End, autoplay::AutoplayPlayEnd::None) << "the play ended";
    EXPECT_GE(play.Result.GrulkPowerDischarges, 1);
    EXPECT_GE(watch.spawned, 1) << "the discharge spawned a power bubble";
    EXPECT_EQ(watch.withPowerComponent, watch.spawned) << "every spawned entity carries the power";
    EXPECT_TRUE(game.restartReasons.empty());
}

TEST(AutoplayPowerE2E, ABarTheBoardCannotFillIsNeverDischarged) {
    e2e::GameProcess game({.packedRoot = QB_BINARY_DIR});
    ASSERT_TRUE(game.bundlesReady && game.funnelsReady) << game.packError;
    SpawnWatch watch(game);
    // Forty bubbles to charge: the board holds two of the colour and the launcher four.
    const auto reports = e2e::PlayTask(game, e2e::BotConfiguration(), {ChargeLevel()}, PowerJob(40));
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_EQ(reports[0].Plays.size(), 1u);
    EXPECT_EQ(reports[0].Plays[0].Failure, "");
    EXPECT_EQ(reports[0].Plays[0].Result.GrulkPowerDischarges, 0);
    EXPECT_EQ(watch.spawned, 0);
}

}  // namespace

/*
 * Exercises the score of a level from load to win: the target and star thresholds, the points per
 * rule, shot grades, announcements, win bonuses and incomplete configurations. Most tests share a
 * fixture that fills the board before Load and records the score and shot signals. Points enter
 * through reports raised by rule name or through signals on the level bus, and the results are
 * read from the service, the recorded signals and the captured log. Tests that need another board
 * or configuration build their own ScoreLevel.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "board/components/RackResolutionComponent.hpp"
#include "board/components/RecolorComponent.hpp"
#include "level/signals/BubbleHitRackSignal.hpp"
#include "level/signals/BubbleLaunchedSignal.hpp"
#include "level/signals/RemainingBubblesChangedSignal.hpp"
#include "level/signals/ScoreUpdatedSignal.hpp"
#include "level/signals/ShotResultScoreSignal.hpp"
#include "level/signals/TriggerRackAnimationSignal.hpp"
#include "platform/engine/Log.hpp"
#include "tests/level/ScoreFixture.hpp"

namespace {

namespace s = kq::lib::bubbleshooter::signals;
using kq::lib::bubbleshooter::ShotResult;
using kq::lib::rack::HexCellEntity;
using leveltest::Bubble;
using leveltest::ScoreLevel;

// Weights 10 and 50, mode PopAll 1.5, difficulty Hard 1.2, stars 0.3 / 0.6 / 1.0, match 10, drop 20,
// hazard 50, blast 100, bubbles left 200, seconds 50, colour bomb 150, grades Normal 100, Good 500.
// Entries with unknown names are skipped.
constexpr const char* kScoring = R"({
  "rtlsBubbleScore": 10, "rtlsHazardScore": 50,
  "gameModeMultipliers": [{"gameMode": "PopAll", "multiplier": 1.5}, {"gameMode": "Nonsense", "multiplier": 9}],
  "difficultyMultipliers": [{"difficulty": "Hard", "multiplier": 1.2}],
  "starThresholds": [0.3, 0.6, 1.0],
  "bubbleMatchScore": 10, "bubbleDropScore": 20, "hazardClearScore": 50, "grulkPowerClearScore": 100,
  "unusedHopperBubblesScore": 200, "secondsLeftScore": 50,
  "powerUpUsageScores": [{"powerUp": "ColorBomb", "score": 150}, {"powerUp": "Rocket", "score": 1}],
  "shotResultThresholds": [{"shotResult": "Normal", "score": 100}, {"shotResult": "Good", "score": 500}]
})";

// A bare entity: the lack of a colour tag is what makes the score count it as a hazard.
kq::lib::rack::HexCellEntityPtr Hazard() { return std::make_shared<HexCellEntity>(); }

// 30 coloured bubbles and 5 entities without a colour tag on an 8-row board, PopAll on Hard.
void Prepare(ScoreLevel& level) {
    // `placed` runs across rows, so the first 30 cells get bubbles and the next 5 hazards. Odd
    // rows are one cell shorter; with five columns, 8 rows offer 4 * 5 + 4 * 4 = 36 cells, enough
    // for all 35.
    int placed = 0;
    for (int row = 0; row < level.board.grid.Rows(); ++row) {
        for (int column = 0; column < level.board.grid.Columns() - row % 2 && placed < 35; ++column, ++placed) {
            level.board.Put({column, row}, placed < 30 ? Bubble() : Hazard());
        }
    }
    level.provider.level->GameModeModel.GameModeType = kq::qb::GameModeType::PopAll;
    level.provider.level->Difficulty = kq::qb::level::LevelDifficultyTag::Hard;
}

class ScoreTest : public ::testing::Test {
protected:
    explicit ScoreTest(const char* scoring = kScoring) : level(scoring) {
        // The board is filled and the handlers subscribed before a test calls Load, so the target
        // sees this content and the announcement made on loading is recorded as updates[0].
        Prepare(level);
        level.bus.Subscribe<s::ScoreUpdatedSignal>(this, &ScoreTest::OnScore);
        level.bus.Subscribe<s::ShotResultScoreSignal>(this, &ScoreTest::OnShot);
    }
    void OnScore(const s::ScoreUpdatedSignal& signal) { updates.push_back(signal); }
    void OnShot(const s::ShotResultScoreSignal& signal) { shots.push_back(signal); }
    // A report of `count` fresh coloured bubbles by the match rule (10 points each).
    void Match(int count) {
        kq::lib::rack::systems::ResolvedEntities entities;
        for (int i = 0; i < count; ++i) entities.push_back(Bubble());
        level.Report("ColorMatchingSystem", entities);
    }

    // Declared before `level`, so messages logged while the level is being constructed are
    // captured as well.
    engine::CaptureLogSink log;
    ScoreLevel level;
    std::vector<s::ScoreUpdatedSignal> updates;
    std::vector<s::ShotResultScoreSignal> shots;
};

TEST_F(ScoreTest, TargetAndStarThresholdsFromTheBoardAndTheLogEntry) {
    level.Load();
    // (30 * 10 + 5 * 50) * 1.5 * 1.2 = 550 * 1.8 = 990.
    EXPECT_EQ(level.service->RequiredTotalLevelScore(), 990);
    // The shares of 990 are 297, 594 and 990, which are rounded to 300, 600 and 1000. The third
    // star therefore lies above the target itself.
    EXPECT_EQ(level.service->StarThresholds(), (std::vector<std::int32_t>{300, 600, 1000}));
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].Score, 0);
    EXPECT_EQ(updates[0].ProgressToMaxStars, 0.0f);
    EXPECT_TRUE(log.Contains("Level target score: 990\nBubbles: 30 * 10 = 300\nHazards: 5 * 50 = 250\n"
                             "Game mode modifier: 1.5\nDifficulty modifier: 1.2\n"
                             "Star thresholds: | 1 - 300 | 2 - 600 | 3 - 1000 |",
                             engine::LogLevel::Info));
}

TEST_F(ScoreTest, NothingIsScoredBeforeTheLevelIsLoaded) {
    Match(3);
    EXPECT_EQ(level.service->Score(), 0);
    level.Load();
    Match(3);
    // The report made before loading is dropped, not kept for later; otherwise the score would be
    // 60.
    EXPECT_EQ(level.service->Score(), 30);
}

TEST_F(ScoreTest, EachRuleScoresItsReportedEntities) {
    level.Load();
    struct Case {
        const char* rule;
        bool coloured;
        bool resolved;  // carries a RackResolutionComponent
        int points;
    };
    // A hazard brings 50 under the match, destroy and damage rules alike, while a bubble brings 10
    // when matched and 20 under the other scoring rules. Damage counts only for an entity that
    // carries the resolution component, and recolouring brings nothing.
    const Case cases[] = {
        {"ColorMatchingSystem", true, true, 10},   {"MultiMatchingSystem", true, true, 10},
        {"ColorMatchingSystem", false, true, 50},  {"DropEntitiesSystem", true, true, 20},
        {"ManualDropSystem", true, true, 20},      {"BombSystem", true, true, 20},
        {"PopNeighbourColorBubblesSystem", true, true, 20},
        {"ClearScreenSystem", true, true, 20},     {"DestroyColorSystem", true, true, 20},
        {"DestroyColorSystem", false, true, 50},   {"DamageSystem", true, true, 20},
        {"DamageSystem", false, true, 50},         {"DamageSystem", true, false, 0},
        {"DamageSystem", false, false, 0},         {"RecolorEntitiesSystem", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + (c.coloured ? " coloured" : " other") + (c.resolved ? "" : " unresolved"));
        auto entity = c.coloured ? Bubble() : Hazard();
        // Added before the report, since the damage rule's points depend on its presence at that
        // moment.
        if (c.resolved) entity->AddComponent<kq::lib::rack::components::RackResolutionComponent>();
        // The score keeps growing over the cases, so each one is judged by its difference.
        const int before = level.service->Score();
        level.Report(c.rule, {entity});
        EXPECT_EQ(level.service->Score() - before, c.points);
        // The first read returns the entity's points and clears them, so the second read gives 0
        // while the total score stays as it is.
        EXPECT_EQ(level.service->GetScoreForEntity(entity), c.points);
        EXPECT_EQ(level.service->GetScoreForEntity(entity), 0) << "points are taken once";
    }
}

TEST_F(ScoreTest, OneBlastBonusPerBlastOnTheBlastingEntity) {
    level.Load();
    auto blaster = Bubble();
    auto hit = Bubble();
    level.Report("BlastSystem", {blaster, hit});
    level.Report("BlastSystem", {Hazard()});
    // The first entity of a report is the blasting one and takes the bonus on top of its own 20
    // points; the others keep their plain points.
    EXPECT_EQ(level.service->GetScoreForEntity(blaster), 20 + 100);
    EXPECT_EQ(level.service->GetScoreForEntity(hit), 20);
    // The second report has a single hazard, which gets 50 for itself and 100 for its blast. The
    // sum is 290.
    EXPECT_EQ(level.service->Score(), 120 + 20 + 50 + 100);
    level.Report("BlastSystem", {});  // an empty report adds nothing
    EXPECT_EQ(level.service->Score(), 290);
}

TEST_F(ScoreTest, GradeWalkPassesGradesWithoutThreshold) {
    // The level is not loaded here: a grade depends on the given points and the configuration
    // alone. A threshold counts as reached when the points equal it, so 99 fails and 100 is
    // Normal.
    const std::pair<int, ShotResult> cases[] = {{0, ShotResult::Fail},   {99, ShotResult::Fail},
                                                {100, ShotResult::Normal}, {499, ShotResult::Normal},
                                                {500, ShotResult::Best}, {600, ShotResult::Best}};
    // Good is reached at 500, and nothing above it has a threshold to stop the walk.
    for (const auto& [points, grade] : cases) {
        EXPECT_EQ(level.service->GetShotResultForScore(points), grade) << points;
    }
}

TEST_F(ScoreTest, ShotScoreCountsFromTheLaunchAndIncludesTheUsageScore) {
    level.Load();
    Match(5);  // 50 points before the shot
    auto bomb = std::make_shared<HexCellEntity>();
    // The recolour component is what identifies the entity as a colour bomb, worth 150 points of
    // usage score.
    bomb->AddComponent<kq::lib::rack::components::RecolorComponent>();
    level.bus.Fire(s::BubbleLaunchedSignal{bomb});
    // The usage score is added at the launch: 50 + 150 = 200.
    EXPECT_EQ(level.service->Score(), 200);
    level.bus.Fire(s::BubbleHitRackSignal{});
    ASSERT_EQ(shots.size(), 1u);
    // 200 minus the 50 points held before the launch. The starting mark is thus taken before the
    // usage score is added, and 150 reaches Normal's 100 but not Good's 500.
    EXPECT_EQ(shots[0].ShotScore, 150);
    EXPECT_EQ(shots[0].ShotResult, ShotResult::Normal);
    // The usage points are also credited to the bomb itself, where they can be read like those of
    // a reported entity.
    EXPECT_EQ(level.service->GetScoreForEntity(bomb), 150);

    level.bus.Fire(s::BubbleLaunchedSignal{Bubble()});
    Match(1);
    level.bus.Fire(s::BubbleHitRackSignal{});
    // The new launch moves the mark to 200, so only the single match of 10 counts for this shot.
    EXPECT_EQ(shots[1].ShotScore, 10);
    EXPECT_EQ(shots[1].ShotResult, ShotResult::Fail);
}

TEST_F(ScoreTest, ScoreIsAnnouncedWhenTheAnimationsStartWithClampedProgress) {
    level.Load();
    Match(99);  // 990: the whole target, but below the third star's 1000
    EXPECT_EQ(updates.size(), 1u) << "the model changes before the HUD hears of it";
    level.bus.Fire(s::TriggerRackAnimationSignal{});
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[1].Score, 990);
    // Progress is measured against the target of 990 and not the last threshold of 1000, so it is
    // full while the level still has two stars.
    EXPECT_EQ(updates[1].ProgressToMaxStars, 1.0f);
    EXPECT_EQ(level.service->GetStars(), 2);
    Match(100);
    level.bus.Fire(s::TriggerRackAnimationSignal{});
    // The score is now 1990, about twice the target, and the progress is held at 1.
    EXPECT_EQ(updates.back().ProgressToMaxStars, 1.0f);
}

TEST(ScoreStars, CountTheReachedRoundedThresholds) {
    std::string scoring = kScoring;
    // With one point per bubble the score can stop exactly beside a threshold. The 22 characters
    // replaced include the value 10, and the trailing space keeps the text the same length.
    scoring.replace(scoring.find("\"bubbleMatchScore\": 10"), 22, "\"bubbleMatchScore\": 1 ");
    ScoreLevel level(scoring);
    Prepare(level);
    level.Load();
    ASSERT_EQ(level.service->StarThresholds(), (std::vector<std::int32_t>{300, 600, 1000}));
    const std::pair<int, int> cases[] = {{0, 0}, {299, 0}, {300, 1}, {599, 1}, {600, 2}, {999, 2}, {1000, 3}, {1500, 3}};
    int score = 0;
    for (const auto& [target, stars] : cases) {
        kq::lib::rack::systems::ResolvedEntities entities;
        // `score` carries over between cases, so a report holds only the missing bubbles, such as
        // one for the step from 299 to 300. The targets must therefore be in ascending order.
        for (; score < target; ++score) entities.push_back(Bubble());
        level.Report("ColorMatchingSystem", entities);
        ASSERT_EQ(level.service->Score(), target);
        EXPECT_EQ(level.service->GetStars(), stars) << target;
    }
}

TEST_F(ScoreTest, ReportsInEmulationModeScoreNothing) {
    level.Load();
    {
        // Emulation lasts until this object is destroyed at the closing brace, so the match after
        // the block scores again.
        kq::lib::rack::systems::ResolutionSystemsManager::EmulationModeScope emulating;
        Match(10);
    }
    EXPECT_EQ(level.service->Score(), 0);
    Match(1);
    EXPECT_EQ(level.service->Score(), 10);
}

TEST_F(ScoreTest, DisableStopsScoring) {
    level.Load();
    level.service->Disable();
    // A second call must do no harm.
    level.service->Disable();
    Match(3);
    level.bus.Fire(s::TriggerRackAnimationSignal{});
    EXPECT_EQ(level.service->Score(), 0);
    // The one update is from Load; after Disable the animation signal no longer announces a score.
    EXPECT_EQ(updates.size(), 1u);
}

TEST_F(ScoreTest, WinBonusesForBubblesAndSecondsLeft) {
    struct Case {
        const char* name;
        int remaining;  // -1: unlimited launcher
        float limit;    // infinity: no time limit
        int expectedBonus;
    };
    const float none = std::numeric_limits<float>::infinity();
    // A bubble left is worth 200, so 3 give 600. Seconds count as whole ones: 20 - 7.1 = 12.9
    // becomes 12, and 12 * 50 = 600. An unlimited launcher or an infinite limit adds no bonus for
    // its part.
    const Case cases[] = {
        {"3 bubbles, no limit", 3, none, 600},
        {"unlimited, no limit", -1, none, 0},
        {"0 bubbles, 12.9 s left", 0, 20.0f, 600},
        {"unlimited, 12.9 s left", -1, 20.0f, 600},
        {"3 bubbles, 12.9 s left", 3, 20.0f, 1200},
        // Bonuses past the score's 32-bit range give the largest score, not a wrapped one.
        {"2147483647 bubbles, no limit", 2147483647, none, 2147483647},
        {"unlimited, 3e38 s left", -1, 3e38f, 2147483647},
        {"2147483647 bubbles, 3e38 s left", 2147483647, 3e38f, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh level, because both the score and the time have to start from
        // zero.
        ScoreLevel win(kScoring);
        win.provider.level->GameModeModel.GameModeType = kq::qb::GameModeType::PopAll;
        kq::qb::level::TimeModel time;
        time.Time = c.limit;
        win.clock.Initialize(time);
        // With thresholds of 0 the win is not lifted to a first star, so the final score is the
        // bonus alone.
        win.Load();  // an empty board: target 0, thresholds 0
        win.bus.Fire(s::RemainingBubblesChangedSignal{c.remaining});
        win.bus.Fire(s::BubbleLaunchedSignal{Bubble()});
        engine::TimeState::BeginFrame(7.1);
        win.clock.Tick();
        win.bus.Fire(kq::qb::level::LevelCompleteSignal{"level"});
        EXPECT_EQ(win.service->Score(), c.expectedBonus);
    }
}

TEST_F(ScoreTest, AWinBelowTheFirstStarIsLiftedToItAfterTheBonus) {
    level.Load();
    Match(2);  // 20
    level.bus.Fire(s::RemainingBubblesChangedSignal{1});  // +200
    level.bus.Fire(kq::qb::level::LevelCompleteSignal{"level"});
    // 20 + 200 = 220 is below the first threshold of 300, so 80 points are added.
    EXPECT_EQ(level.service->Score(), 300);
    EXPECT_TRUE(log.Contains("Add score to at least one star: 80", engine::LogLevel::Info));
    EXPECT_EQ(level.service->GetStars(), 1);
    ASSERT_GE(updates.size(), 3u);
    // The bonus and the lift are announced separately, one after the other.
    EXPECT_EQ(updates[updates.size() - 2].Score, 220);
    EXPECT_EQ(updates.back().Score, 300);
}

class ScoreWithoutConfigurationTest : public ScoreTest {
protected:
    // Only the bubble weight is given, so multipliers, thresholds and the remaining scores are
    // absent from the configuration.
    ScoreWithoutConfigurationTest() : ScoreTest(R"({"rtlsBubbleScore": 10})") {}
};

TEST_F(ScoreWithoutConfigurationTest, MissingKeysAreLoggedAndNeverCrash) {
    level.Load();
    // The 5 hazards have no weight and add nothing, which leaves 30 * 10 * 1 * 1 = 300.
    EXPECT_EQ(level.service->RequiredTotalLevelScore(), 300) << "missing multipliers count 1";
    EXPECT_TRUE(log.Contains("game mode multiplier for PopAll", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("difficulty multiplier for Hard", engine::LogLevel::Error));
    auto bomb = std::make_shared<HexCellEntity>();
    bomb->AddComponent<kq::lib::rack::components::RecolorComponent>();
    level.bus.Fire(s::BubbleLaunchedSignal{bomb});
    // A missing usage score counts as 0 and is logged as an error; the launch itself goes on.
    EXPECT_EQ(level.service->Score(), 0);
    EXPECT_TRUE(log.Contains("power-up usage score for ColorBomb", engine::LogLevel::Error));
    level.bus.Fire(kq::qb::level::LevelCompleteSignal{"level"});
    // Without thresholds there is no first star to lift the win to, and the star count stays 0.
    EXPECT_EQ(level.service->GetStars(), 0);
    EXPECT_TRUE(log.Contains("no star thresholds", engine::LogLevel::Error));
}

TEST(ScoreTargetZero, GivesFullProgressInsteadOfNaN) {
    ScoreLevel empty(kScoring);
    std::vector<float> progress;
    // The address of `progress` identifies the subscriber, where the fixture passes `this`.
    empty.bus.Subscribe<s::ScoreUpdatedSignal>(&progress, [&progress](const s::ScoreUpdatedSignal& signal) {
        progress.push_back(signal.ProgressToMaxStars);
    });
    empty.Load();
    EXPECT_EQ(empty.service->RequiredTotalLevelScore(), 0);
    // Score and target are both 0, and 0 / 0 would give NaN; such a level is reported as complete.
    EXPECT_EQ(progress, std::vector<float>{1.0f});
    EXPECT_EQ(empty.service->StarThresholds(), (std::vector<std::int32_t>{0, 0, 0}));
}

TEST(ScoringConfiguration, NamedArraysBecomeDictionariesSkippingUnknownNames) {
    ScoreLevel level(kScoring);
    // The configuration is available without loading the level, since the title data was sent
    // during construction.
    const auto config = level.configs.Get<kq::qb::bubbleshooter::score::ScoringConfiguration>();
    ASSERT_TRUE(config);
    // Two entries were sent, and the one named "Nonsense" is dropped; "Rocket" is dropped from the
    // power-up scores in the same way.
    EXPECT_EQ(config->GameModeMultipliers().size(), 1u);
    EXPECT_EQ(config->GameModeMultipliers().at(kq::qb::GameModeType::PopAll), 1.5f);
    EXPECT_EQ(config->DifficultyMultipliers().at(kq::qb::level::LevelDifficultyTag::Hard), 1.2f);
    EXPECT_EQ(config->PowerUpUsageScores().size(), 1u);
    EXPECT_EQ(config->ShotResultThresholds().at(ShotResult::Good), 500);
    EXPECT_EQ(config->StarThresholds().size(), 3u);
}

}  // namespace

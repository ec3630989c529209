// The simulated player's planning on a small real board: the candidates it finds, the scores the
// board's own rules give them on the spare model slot, its choice within the score band, and that
// the real board and its listeners are untouched by the evaluation.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/components/Extensions.hpp"
#include "board/components/TriggerComponent.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "board/systems/ColorMatchingSystem.hpp"
#include "board/systems/EntityCleanupSystem.hpp"
#include "level/autoplay/AutoplayShotPlanner.hpp"
#include "level/signals/HighlightResolvedSignal.hpp"
#include "level/signals/ShotPredictionSignal.hpp"
#include "level/states/AimingState.hpp"
#include "tests/level/ScoreFixture.hpp"

namespace {

using namespace leveltest;
namespace autoplay = kq::qb::bubbleshooter::autoplay;
namespace systems = kq::lib::rack::systems;
using kq::lib::rack::BubbleColor;

// These are the level's own scoring values. The bot does not count with them: its candidates are
// scored through the settings from ModeSettings below.
constexpr const char* kScoring = R"({"bubbleMatchScore": 10, "bubbleDropScore": 20, "starThresholds": [0.3, 0.6, 1.0]})";

// The sweep step and the score band vary between tests, while the extra visible rows stay at 2.
// The band holds its lower bound in x and its upper bound in y, both as percentages.
autoplay::AutoplaySettings Settings(float step, engine::Vector2 band) {
    autoplay::AutoplaySettings settings;
    settings.shotAngleStep = step;
    settings.additionalVisibleRows = 2;
    settings.shotSelectionScorePercentRange = band;
    return settings;
}

// Every removed coloured bubble is worth 10 points to the bot.
autoplay::AutoplayGameModeSettings ModeSettings() {
    autoplay::AutoplayGameModeSettings mode;
    mode.entityScoreConfig.defaultScore = 10;
    return mode;
}

// The board as text, row by row: each cell's colour number or ".", and which entity object stands there.
struct BoardState {
    // A "T" after a colour number marks a cell whose entity carries a TriggerComponent, so a
    // trigger left behind by an evaluation shows up as a difference even when no bubble moved.
    std::string colours;
    // Raw pointers compared by identity: a bubble replaced by another of the same colour still
    // makes two states differ. They own nothing, and an empty cell is stored as null.
    std::vector<const kq::lib::rack::HexCellEntity*> entities;
    bool operator==(const BoardState&) const = default;
};

// Builds a loaded level with colour matching and cleanup as its resolution systems, and a planner
// on request. Members are initialised in declaration order and the constructor body runs last, so
// Load happens after the signals are declared and the highlight manager exists.
class Planning : public ::testing::Test {
protected:
    Planning() : level(kScoring) {
        level.board.configuration.minShootingAngle = 10.0f;
        level.resolution->AddSystem<systems::ColorMatchingSystem>();
        level.resolution->AddSystem<systems::EntityCleanupSystem>();
        level.Load();
    }

    // Each call replaces the planner held by the fixture, so a reference from an earlier call
    // dangles afterwards. A new planner also starts its generator afresh from the seed, which the
    // replay test relies on.
    autoplay::AutoplayShotPlanner& Planner(autoplay::AutoplaySettings settings, int seed = 7) {
        planner = std::make_unique<autoplay::AutoplayShotPlanner>(
            autoplay::AutoplayShotPlannerDeps{level.board.configuration, level.board.grid, *level.resolution, highlights},
            std::move(settings), ModeSettings(), seed);
        return *planner;
    }

    // Walks the rows from 0 down and closes each with "|", so equal runs of cells split
    // differently over rows do not compare equal. Null cells are handled before any component is
    // read.
    BoardState State() const {
        BoardState state;
        const auto& grid = level.board.grid;
        for (int row = 0; row < grid.Rows(); ++row) {
            for (const auto& entity : grid.RowCells(row)) {
                state.entities.push_back(entity.get());
                state.colours += entity ? std::to_string(static_cast<int>(kq::lib::rack::components::extensions::GetColor(entity))) : ".";
                state.colours += entity && entity->HasComponent<kq::lib::rack::components::TriggerComponent>() ? "T" : "";
            }
            state.colours += "|";
        }
        return state;
    }

    // Plays the shot on the real board as the launcher does.
    void PlayForReal(const kq::lib::bubbleshooter::EntityShotModel& shot) {
        // The shot's own entity goes into the grid first, then gets its trigger, and only then
        // starts the resolution, which is handed that same entity.
        level.board.grid.SetEntity(shot.LandingGridCoord, shot.ShotEntity);
        shot.ShotEntity->AddComponent<kq::lib::rack::components::TriggerComponent>()->Radius = 1;
        level.resolution->TriggerRackResolution(shot.ShotEntity);
    }

    // Column 2 is the middle of columns 0 to 4, and Rows() - 1 is the last row, so the point moves
    // down with a deeper board.
    engine::Vector3 ShootingPoint() const {
        // Below the middle of the five-column board, under its lowest row.
        return level.board.grid.ConvertOffsetToWorldCoordinates({2, level.board.grid.Rows() - 1}) - engine::Vector3{0.0f, 1.0f, 0.0f};
    }

    ScoreLevel level;
    // The value is unused. The initialiser exists for its timing: it runs after level is built and
    // before highlights below is constructed on the same bus, so both signals are declared by
    // then.
    int declared = [this] {
        level.bus.DeclareSignal<kq::lib::bubbleshooter::signals::ShotPredictionSignal>();
        level.bus.DeclareSignal<kq::lib::bubbleshooter::signals::HighlightResolvedSignal>();
        return 0;
    }();
    kq::lib::bubbleshooter::highlighting::HighlightSystemFactory highlightFactory{level.board.grid};
    kq::lib::bubbleshooter::highlighting::HighlightSystemsManager highlights{
        level.bus, highlightFactory, kq::lib::bubbleshooter::highlighting::HighlightSystemsConfiguration{}, ScoreClasses()};
    // Declared last, so it is destroyed before the level and the highlight manager it was built
    // with.
    std::unique_ptr<autoplay::AutoplayShotPlanner> planner;
};

// Snapshots the grid, score and statistics, runs a full candidate search, and compares. The
// snapshots are taken after the last Put, because filling the board changes the grid too.
TEST_F(Planning, EvaluatingEveryCandidateLeavesTheRealBoardScoreAndStatisticsAsTheyWere) {
    level.board.Put({0, 0}, Bubble(BubbleColor::Color1));
    level.board.Put({1, 0}, Bubble(BubbleColor::Color1));
    level.board.Put({3, 0}, Bubble(BubbleColor::Color2));
    const BoardState before = State();
    const auto changes = level.board.grid.ChangeCount();
    const auto score = level.service->Score();
    const auto left = level.statistics.EntitiesLeft();

    auto& bot = Planner(Settings(1.0f, {100.0f, 100.0f}));
    const auto candidates = bot.FindCandidates(ShootingPoint(), Bubble(BubbleColor::Color1), Bubble(BubbleColor::Color2));

    ASSERT_FALSE(candidates.empty());
    // Guards the checks below against passing for nothing: an untouched board only means something
    // if at least one shot was really evaluated and scored.
    EXPECT_TRUE(std::any_of(candidates.begin(), candidates.end(), [](const auto& c) { return c.Shot.Score > 0; }))
        << "a Color1 shot next to the two Color1 bubbles pops three";
    EXPECT_EQ(State(), before);
    EXPECT_EQ(level.board.grid.ChangeCount(), changes);
    // Slot 0 holds the real board, so the search has to switch back to it after working on the
    // spare one.
    EXPECT_EQ(level.board.grid.ActiveHexGridModelIndex(), 0);
    EXPECT_EQ(level.service->Score(), score);
    EXPECT_EQ(level.statistics.EntitiesLeft(), left);
    // The flag is read from the class, not from this level's object, so a value left on would
    // reach beyond this test.
    EXPECT_FALSE(systems::ResolutionSystemsManager::EmulationMode());
}

// Checks the candidate list in a single pass, then plays the chosen shot on the real board and
// counts it with a second calculator to compare the two scores.
TEST_F(Planning, CandidatesAreDistinctShotsInSweepOrderAndTheirScoresMatchTheRealOutcome) {
    level.board.Put({0, 0}, Bubble(BubbleColor::Color1));
    level.board.Put({1, 0}, Bubble(BubbleColor::Color1));
    level.board.Put({3, 0}, Bubble(BubbleColor::Color2));
    auto& bot = Planner(Settings(0.5f, {100.0f, 100.0f}));
    const auto candidates = bot.FindCandidates(ShootingPoint(), Bubble(BubbleColor::Color1), Bubble(BubbleColor::Color2));

    // The key is the landing cell plus the address of the touched entity, so two shots into one
    // cell count as different when they touch different bubbles.
    std::set<std::pair<std::pair<int, int>, const void*>> seen;
    bool swapped = false;
    // Starts below the angle of every upward aim, which lies between 0 and pi, so the first
    // candidate of a pass satisfies the strict comparison.
    float lastAngle = -1.0f;
    for (const auto& c : candidates) {
        const auto& shot = c.Shot.ShotModel;
        // The first secondary candidate may repeat a key of the primary's pass, so a failed insert
        // is accepted at the moment Swap changes.
        EXPECT_TRUE(seen.insert({{shot.LandingGridCoord.x, shot.LandingGridCoord.y}, shot.CollidedEntity.get()}).second ||
                    c.Swap != swapped)
            << "one candidate per landing cell and touched entity";
        // Entered once, at the change from primary to secondary. If a primary candidate came after
        // that, Swap would differ again with swapped already true, and the expectation inside
        // would fail.
        if (c.Swap != swapped) {
            EXPECT_FALSE(swapped) << "the primary's candidates come first";
            swapped = true;
            seen.clear();
            // Clearing also dropped the current candidate's key, so it is put back to catch a
            // later duplicate of it.
            seen.insert({{shot.LandingGridCoord.x, shot.LandingGridCoord.y}, shot.CollidedEntity.get()});
            lastAngle = -1.0f;
        }
        // In radians, growing anticlockwise from the right, so the sweep is expected to run from
        // right to left.
        const float angle = std::atan2(c.Direction.y, c.Direction.x);
        EXPECT_GT(angle, lastAngle) << "sweep order";
        // The end angles of the sweep round to just outside the limits; the level would refuse those.
        EXPECT_TRUE(kq::qb::bubbleshooter::AimingState::ValidAimDirection(c.Direction, 1, 0.0f, level.board.configuration))
            << "only aims the aiming state takes, angle " << angle;
        lastAngle = angle;
    }
    EXPECT_TRUE(swapped) << "the secondary bubble gives candidates of its own";

    // The best candidate's score is what the same shot really scores with the bot's counting.
    const auto chosen = bot.Choose(candidates);
    ASSERT_TRUE(chosen);
    const auto& best = candidates[*chosen];
    // The shot bubble and the Color1 pair make three removed bubbles at 10 points each.
    EXPECT_EQ(best.Shot.Score, 30);
    autoplay::BaseScoreCalculator real(ModeSettings());
    // Subscribed before the shot is played, so the calculator hears the whole resolution.
    level.resolution->SystemResolved().Subscribe(&real, &autoplay::BaseScoreCalculator::SystemResolved);
    PlayForReal(best.Shot.ShotModel);
    // The calculator is local while the level belongs to the fixture, so the subscription has to
    // end before this scope does.
    level.resolution->SystemResolved().Unsubscribe(&real, &autoplay::BaseScoreCalculator::SystemResolved);
    EXPECT_EQ(real.Score(), best.Shot.Score);
    EXPECT_EQ(level.board.grid.GetEntity({0, 0}), nullptr) << "the chosen shot popped the pair";
    EXPECT_NE(level.board.grid.GetEntity({3, 0}), nullptr);
}

// A Color1 shot finds no partner on this board, while a Color2 shot completes a group of three for
// 30 points. With the band at 100 to 100 only the best score qualifies, which forces the swap.
TEST_F(Planning, TheSwapIsChosenWhenOnlyTheSecondaryBubbleScores) {
    level.board.Put({0, 0}, Bubble(BubbleColor::Color2));
    level.board.Put({1, 0}, Bubble(BubbleColor::Color2));
    auto& bot = Planner(Settings(1.0f, {100.0f, 100.0f}));
    const auto plan = bot.PlanTurn(ShootingPoint(), Bubble(BubbleColor::Color1), Bubble(BubbleColor::Color2));
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->Swap);
    EXPECT_EQ(plan->Shot.Score, 30);
}

// A candidate with a score and no real shot, enough for Choose, which is tested here without a
// board.
autoplay::AutoplayCandidate Scored(int score) {
    autoplay::AutoplayCandidate c{autoplay::PossibleShot({}, 0), {}, false};
    c.Shot.Score = score;
    return c;
}

// The scores run from 0 to 100, so a percentage of the band equals a score. For 90 to 100 the
// indices 2, 3 and 5 qualify with 100, 95 and 100. Both bounds are inclusive, as the 100 to 100
// and 0 to 0 cases show.
TEST_F(Planning, TheChoiceDrawsOnlyFromTheScoreBandAndReplaysWithTheSameSeed) {
    std::vector<autoplay::AutoplayCandidate> candidates;
    for (int score : {10, 50, 100, 95, 0, 100}) candidates.push_back(Scored(score));
    const struct {
        engine::Vector2 band;
        std::set<std::size_t> allowed;
    } cases[] = {
        {{90.0f, 100.0f}, {2, 3, 5}},
        {{100.0f, 100.0f}, {2, 5}},
        {{0.0f, 0.0f}, {4}},
        {{40.0f, 60.0f}, {1}},
        {{101.0f, 200.0f}, {0, 1, 2, 3, 4, 5}},  // nothing in the band: any candidate
    };
    for (const auto& c : cases) {
        std::set<std::size_t> drawn;
        std::vector<std::size_t> first;
        auto& bot = Planner(Settings(1.0f, c.band), 11);
        // Sixty draws from at most six candidates let each allowed index turn up, and the fixed
        // seed makes the outcome repeatable.
        for (int i = 0; i < 60; ++i) first.push_back(*bot.Choose(candidates));
        drawn.insert(first.begin(), first.end());
        EXPECT_EQ(drawn, c.allowed) << c.band.x << ".." << c.band.y;
        // This destroys the planner behind bot, so its draws had to be collected first.
        auto& again = Planner(Settings(1.0f, c.band), 11);
        std::vector<std::size_t> second;
        for (int i = 0; i < 60; ++i) second.push_back(*again.Choose(candidates));
        EXPECT_EQ(first, second) << "the bot's own seeded generator is its only randomness";
    }
    // With no candidates there is no index to return, however wide the band is.
    EXPECT_FALSE(Planner(Settings(1.0f, {0.0f, 100.0f})).Choose({}));
}

}  // namespace

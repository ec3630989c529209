// bench_shot_prediction: one shot prediction per iteration on a full board of 11 columns, the aim
// stepping through a fixed sweep of angles (shallow ones bounce several times off the walls before
// they reach the board), with and without the highlight pass that follows every prediction. Once
// warm an iteration must not touch the heap; the run fails when it does. Boards of 30 and 60 rows
// show how the time grows with the board.
//
// Beside each prediction the bench runs a textbook one (tests/level/bench/TextbookPrediction.hpp) on
// the same board and aim, first checking that both give the same hit cell, landing cell and bounce
// count on every aim of the sweep, and reports "ratio_to_reference", the prediction's time over the
// textbook's, both timed with the same clock; BM_TextbookPrediction gives the textbook's own times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>
#include <cstdio>
#include <vector>

#include "board/RackAnchors.hpp"
#include "board/components/BubbleColorComponent.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "board/grid/HexGridService.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "level/highlighting/HighlightSystemsManager.hpp"
#include "level/shot/RackColliderSet.hpp"
#include "level/shot/ShotPredictionSystem.hpp"
#include "level/signals/LevelSignals.hpp"
#include "tests/common/AllocationCounter.hpp"
#include "tests/level/bench/TextbookPrediction.hpp"

namespace {

using namespace kq::lib;
using kq::lib::bubbleshooter::AimModel;
using Clock = std::chrono::steady_clock;

constexpr int kColumns = 11;
constexpr int kBorderLayer = 1;
constexpr int kEntitiesLayer = 8;
const engine::Vector3 kShootingPoint{0.0f, 2.0f, -1.0f};

kq::qb::bubbleshooter::BubbleShooterConfiguration Configuration() {
    kq::qb::bubbleshooter::BubbleShooterConfiguration c;
    c.maxColumns = kColumns;
    c.maxAdditionalRows = 2;  // free rows below the full board for the shots to land in
    c.rowsOnScreen = 10;
    c.hexCellSize = {1.0f, 1.0f};
    c.gameplayFieldSize = {11.0f, 16.0f};
    c.bubbleRadius = 0.5f;
    c.powerUpRadius = 0.3f;
    c.shotEntityRadiusMultiplier = 0.8f;
    c.borderSafeDistance = 0.05f;
    c.borderLayer = kBorderLayer;
    c.entitiesInRackLayer = kEntitiesLayer;
    c.layersToDetectCollisionsIn =
        static_cast<std::int32_t>(physics2d::LayerBit(kBorderLayer) | physics2d::LayerBit(kEntitiesLayer));
    return c;
}

rack::HexCellEntityPtr Bubble(int colour) {
    auto entity = std::make_shared<rack::HexCellEntity>();
    entity->AddComponent<rack::components::tags::ColoredBubbleTag>();
    entity->AddComponent<rack::components::BubbleColorComponent>()->Color = static_cast<rack::BubbleColor>(1 + colour % 6);
    return entity;
}

// A full board with its colliders, the prediction and, when asked, the highlight manager with every
// preview rule, all on one bus.
struct Level {
    explicit Level(int rows, bool highlights)
        : configuration(Configuration()), grid(configuration), colliders(configuration, grid), factory(grid) {
        grid.CreateHexGrid(rows - 1);
        rack::RackAnchors::PlaceRack(configuration, grid.Columns(), grid.Rows());
        for (int row = 0; row < rows; ++row) {  // the rows of the level; the additional rows stay free
            for (int column = 0; column < kColumns - row % 2; ++column) {
                grid.SetEntity(engine::Vector2Int{column, row}, Bubble(row + column / 2));
            }
        }
        bubbleshooter::signals::DeclareShotSignals(bus);
        prediction = std::make_unique<bubbleshooter::ShotPredictionSystem>(bus, configuration, grid, colliders);
        if (highlights) {
            bubbleshooter::highlighting::RegisterHighlightSystems(registry);
            bubbleshooter::highlighting::HighlightSystemsConfiguration list;
            for (const char* name : {"ColorBubbleHighlightSystem", "MultiMatchingHighlightSystem",
                                     "PopNeighbourColorBubblesHighlightSystem", "BlastHighlightSystem",
                                     "ClearScreenHighlightSystem", "DestroyColorHighlightSystem",
                                     "RecolorEntitiesHighlightSystem"}) {
                list.highlightSystemsSerialized.push_back(std::string("KQ.Lib.BubbleShooter.Highlighting.Systems.") + name);
            }
            manager = std::make_unique<bubbleshooter::highlighting::HighlightSystemsManager>(bus, factory, list, registry);
        }
        bus.Subscribe<bubbleshooter::signals::ShotPredictionSignal>(
            &predicted, [this](const bubbleshooter::signals::ShotPredictionSignal& signal) {
                ++predicted;
                last = signal.ShotModel;
            });
        bus.Subscribe<bubbleshooter::signals::AimingCancelledSignal>(&cancelled, [this] { ++cancelled; });
        // Steep aims, shallow ones that bounce a few times, and both sides.
        for (int i = 0; i < 33; ++i) {
            const float degrees = 10.0f + 5.0f * static_cast<float>(i);
            const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
            directions.push_back({std::cos(radians), std::sin(radians), 0.0f});
        }
    }
    ~Level() { rack::RackAnchors::RackPosition = {}; }

    void Aim(std::size_t i) {
        bus.Fire(bubbleshooter::signals::AimingSignal{AimModel(kShootingPoint, directions[i], shot)});
    }

    // The same board for the textbook prediction: the walls' and the ceiling's inner faces, the cells'
    // centres and the shot's radius as the colliders have them.
    benchsupport::TextbookPrediction Textbook() const {
        const engine::Vector3 root = rack::RackAnchors::RackPosition;
        const auto borders = rack::RackAnchors::Borders(configuration, grid.Columns(), root);
        benchsupport::TextbookBoard board;
        board.columns = grid.Columns();
        board.rows = grid.Rows();
        board.cellWidth = configuration.HexCellSize().x;
        board.rowHeight = configuration.HexCellSize().y * 0.75f;
        board.originX = root.x;
        board.originY = root.y;
        board.ceiling = root.y + borders[0].LocalPosition.y - borders[0].Size.y / 2;
        board.leftWall = root.x + borders[1].LocalPosition.x + borders[1].Size.x / 2;
        board.rightWall = root.x + borders[2].LocalPosition.x - borders[2].Size.x / 2;
        board.bubbleRadius = configuration.BubbleRadius();
        board.shotRadius = configuration.BubbleRadius() * configuration.ShotEntityRadiusMultiplier();
        board.safeDistance = configuration.BorderSafeDistance();
        board.maxBounces = bubbleshooter::ShotPredictionSystem::MAX_BOUNCES;
        benchsupport::TextbookPrediction textbook(board);
        for (int row = 0; row < board.rows; ++row) {
            for (int column = 0; column < board.columns - row % 2; ++column) {
                textbook.Set(column, row, grid.GetEntity(engine::Vector2Int{column, row}) != nullptr);
            }
        }
        return textbook;
    }

    benchsupport::TextbookShot AimTextbook(const benchsupport::TextbookPrediction& textbook, std::size_t i) const {
        return textbook.Predict(kShootingPoint.x, kShootingPoint.y, directions[i].x, directions[i].y);
    }

    // Whether the last prediction and the textbook's agree on the hit cell, the landing cell and the
    // number of bounces (the waypoints are the start, one per bounce and the stop).
    bool Agrees(const benchsupport::TextbookShot& textbook) const {
        if (!last || !textbook.found || !textbook.hitBubble || last->CollidedEntity == nullptr) return false;
        const engine::Vector2Int hit = last->CollidedEntity->OffsetPosition();
        const int bounces = static_cast<int>(last->Waypoints->size()) - 2;
        return hit == engine::Vector2Int{textbook.hitColumn, textbook.hitRow} &&
               last->LandingGridCoord == engine::Vector2Int{textbook.landingColumn, textbook.landingRow} &&
               bounces == textbook.bounces;
    }

    kq::qb::bubbleshooter::BubbleShooterConfiguration configuration;
    rack::HexGridService grid;
    bubbleshooter::RackColliderSet colliders;
    registry::ClassRegistry registry;
    bubbleshooter::highlighting::HighlightSystemFactory factory;
    di::SignalBus bus;
    std::unique_ptr<bubbleshooter::ShotPredictionSystem> prediction;
    std::unique_ptr<bubbleshooter::highlighting::HighlightSystemsManager> manager;
    rack::HexCellEntityPtr shot = Bubble(0);
    std::vector<engine::Vector3> directions;
    std::int64_t predicted = 0;
    std::int64_t cancelled = 0;
    std::optional<bubbleshooter::EntityShotModel> last;
};

// How many aims of the sweep the textbook prediction gets differently; every differing aim is printed.
int Disagreements(Level& level, const benchsupport::TextbookPrediction& textbook) {
    int wrong = 0;
    for (std::size_t i = 0; i < level.directions.size(); ++i) {
        level.last.reset();
        level.Aim(i);
        const benchsupport::TextbookShot shot = level.AimTextbook(textbook, i);
        if (!level.Agrees(shot)) {
            ++wrong;
            std::fprintf(stderr, "aim %zu: textbook hit (%d, %d), landing (%d, %d), %d bounces\n", i, shot.hitColumn,
                         shot.hitRow, shot.landingColumn, shot.landingRow, shot.bounces);
            if (level.last && level.last->CollidedEntity != nullptr) {
                const engine::Vector2Int hit = level.last->CollidedEntity->OffsetPosition();
                std::fprintf(stderr, "        prediction hit (%d, %d), landing (%d, %d), %zu waypoints\n", hit.x, hit.y,
                             level.last->LandingGridCoord.x, level.last->LandingGridCoord.y,
                             level.last->Waypoints->size());
            }
        }
    }
    return wrong;
}

void RunSweep(benchmark::State& state, bool highlights, const char* name) {
    Level level(static_cast<int>(state.range(0)), highlights);
    const benchsupport::TextbookPrediction textbook = level.Textbook();
    // Warm-up (builds the colliders, fills the frame pools and the reused lists) and the check that the
    // textbook prediction is a fair yardstick.
    const int wrong = Disagreements(level, textbook);
    level.last.reset();  // frees the kept shot model, so its waypoint list is reused again
    std::int64_t warmAllocations = 0;
    std::size_t next = 0;
    Clock::duration predictionTime{};
    for (auto _ : state) {
        const std::int64_t before = benchsupport::Allocations();
        const Clock::time_point start = Clock::now();
        level.Aim(next);
        predictionTime += Clock::now() - start;
        warmAllocations += benchsupport::Allocations() - before;
        level.last.reset();
        next = (next + 1) % level.directions.size();
    }
    // The textbook prediction on the same aims, as many of them, timed in one stretch: one clock
    // reading pair costs a good part of a textbook aim, so reading it per aim would inflate the
    // yardstick. The prediction above carries its clock readings: the ratio errs against it.
    if (!highlights) {
        const auto aims = static_cast<std::size_t>(state.iterations());
        int landings = 0;
        const Clock::time_point textbookStart = Clock::now();
        for (std::size_t i = 0; i < aims; ++i) {
            landings += level.AimTextbook(textbook, i % level.directions.size()).landingColumn;
        }
        const Clock::duration textbookTime = Clock::now() - textbookStart;
        benchmark::DoNotOptimize(landings);
        state.counters["ratio_to_reference"] =
            textbookTime.count() > 0
                ? static_cast<double>(predictionTime.count()) / static_cast<double>(textbookTime.count())
                : 0.0;
    }
    state.counters["disagreements"] = wrong;
    if (wrong != 0) {
        state.SkipWithError("the textbook prediction differs from the prediction on some aims");
    }
    state.SetComplexityN(state.range(0));
    state.counters["allocs_per_iter"] = static_cast<double>(warmAllocations) / static_cast<double>(state.iterations());
    state.counters["cancelled"] = static_cast<double>(level.cancelled);
    if (level.cancelled != 0) {
        state.SkipWithError("an aim of the sweep gave no shot");
    }
    if (warmAllocations != 0) {
        benchsupport::MarkSteadyStateAllocation(name);
        state.SkipWithError("a warm prediction allocated on the heap");
    }
}

void BM_ShotPrediction(benchmark::State& state) { RunSweep(state, false, "bench_shot_prediction: prediction"); }
void BM_ShotPredictionWithHighlights(benchmark::State& state) {
    RunSweep(state, true, "bench_shot_prediction: prediction with highlights");
}

// The textbook prediction alone, on the same sweep.
void BM_TextbookPrediction(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)), false);
    const benchsupport::TextbookPrediction textbook = level.Textbook();
    std::size_t next = 0;
    std::int64_t allocations = 0;
    for (auto _ : state) {
        const std::int64_t before = benchsupport::Allocations();
        benchsupport::TextbookShot shot = level.AimTextbook(textbook, next);
        allocations += benchsupport::Allocations() - before;
        benchmark::DoNotOptimize(shot);
        next = (next + 1) % level.directions.size();
    }
    state.SetComplexityN(state.range(0));
    state.counters["allocs_per_iter"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_TextbookPrediction)->Arg(30)->Arg(60)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShotPrediction)->Arg(30)->Arg(60)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShotPredictionWithHighlights)->Arg(30)->Arg(60)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunBenchmarks(argc, argv); }

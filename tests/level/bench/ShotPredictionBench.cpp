// bench_shot_prediction: one shot prediction per iteration on a full board of 11 columns, the aim
// stepping through a fixed sweep of angles (shallow ones bounce several times off the walls before
// they reach the board), with and without the highlight pass that follows every prediction. Once
// warm an iteration must not touch the heap; the run fails when it does. Boards of 30 and 60 rows
// show how the time grows with the board.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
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

namespace {

using namespace kq::lib;
using kq::lib::bubbleshooter::AimModel;

constexpr int kColumns = 11;
constexpr int kBorderLayer = 1;
constexpr int kEntitiesLayer = 8;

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
        bus.Subscribe<bubbleshooter::signals::ShotPredictionSignal>(&predicted, [this] { ++predicted; });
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
        bus.Fire(bubbleshooter::signals::AimingSignal{AimModel({0.0f, 2.0f, -1.0f}, directions[i], shot)});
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
};

void RunSweep(benchmark::State& state, bool highlights, const char* name) {
    Level level(static_cast<int>(state.range(0)), highlights);
    for (std::size_t i = 0; i < level.directions.size(); ++i) {
        level.Aim(i);  // warm-up: builds the colliders, fills the frame pools and the reused lists
    }
    std::int64_t warmAllocations = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const std::int64_t before = benchsupport::Allocations();
        level.Aim(next);
        warmAllocations += benchsupport::Allocations() - before;
        next = (next + 1) % level.directions.size();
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

BENCHMARK(BM_ShotPrediction)->Arg(30)->Arg(60)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShotPredictionWithHighlights)->Arg(30)->Arg(60)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunBenchmarks(argc, argv); }

// bench_resolution: one resolution pass for a shot that pops a group of three and drops the cluster
// that hung from it, with every library rule configured, on full boards of 11 columns. The drop check
// and the per-shot rules walk the whole board, so the time per pass should grow linearly with the
// number of cells; "cell_time" is the time per cell. Allocations per pass are reported, not checked:
// the rules keep their report lists between passes and resolved entities share one mark, so what is
// left is the shot, made fresh for every pass, growing its component list when it is marked.
//
// Beside each pass the bench times a textbook pass (tests/board/bench/TextbookPass.hpp) on the same
// cells and shot, the same way, and reports "ratio_to_reference", the pass's time over the textbook's;
// BM_TextbookPass gives the textbook's own times.
//
// The moving board adds rotator conveyors (three touching rotators and a lone one) and two spawners
// with the rotator and spawner rules configured; they sit on screen, so their work per pass is the
// same on every board and the time per pass should still grow linearly with the number of cells.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/colors/IColorProvider.hpp"
#include "board/components/BubbleColorComponent.hpp"
#include "board/components/CounterComponent.hpp"
#include "board/components/RotatorComponent.hpp"
#include "board/components/SpawnerComponent.hpp"
#include "board/components/TriggerComponent.hpp"
#include "board/factory/RackEntityFactory.hpp"
#include "board/grid/HexGridService.hpp"
#include "board/grid/HexGridUtils.hpp"
#include "board/resolution/ResolutionSystemsManager.hpp"
#include "board/signals/LevelLoadedSignal.hpp"
#include "board/signals/MaxRowsLimitUpdatedSignal.hpp"
#include "board/systems/RackSystemRegistration.hpp"
#include "foundation/utils/RandomExtensions.hpp"
#include "tests/board/BoardFixture.hpp"
#include "tests/board/LevelBoardFixture.hpp"
#include "tests/board/bench/TextbookPass.hpp"
#include "tests/common/AllocationCounter.hpp"

namespace {

namespace rack = kq::lib::rack;
namespace systems = kq::lib::rack::systems;
using rack::BubbleColor;
using rack::HexCellEntityPtr;
using rack::HexGridService;
using boardtest::Bubble;

constexpr int kColumns = 11;

const std::vector<std::string> kActive = {
    "HitRackSystem",   "ImpactSystem",     "TriggerSystem",           "SpikeHazardSystem",
    "DamageSystem",    "ColorMatchingSystem", "MultiMatchingSystem",  "PopNeighbourColorBubblesSystem",
    "BlastSystem",     "BombSystem",       "ClearScreenSystem",       "DestroyColorSystem",
    "RecolorEntitiesSystem", "ColorCopySystem", "TriggerOnResolutionSystem"};
const std::vector<std::string> kPassive = {"CounterSystem", "GateSystem", "GateBlockerSystem", "GateSpikesSystem",
                                           "LowestRowLimitSystem"};
const std::vector<std::string> kCleanup = {"EntityCleanupSystem"};
// The counter rule advances the spawners' counters before the spawner rule reads them.
const std::vector<std::string> kMovingPassive = {"CounterSystem",   "RotatorSystem",    "SpawnerSystem",
                                                 "GateSystem",      "GateBlockerSystem", "GateSpikesSystem",
                                                 "LowestRowLimitSystem"};

std::vector<std::string> FullNames(const std::vector<std::string>& names) {
    std::vector<std::string> full;
    for (const auto& name : names) full.push_back("KQ.Lib.Rack.Systems." + name);
    return full;
}

// A colour of 1 to 3 that no direct neighbour shares.
BubbleColor ThreeColouring(engine::Vector2Int cell) {
    const engine::Vector3Int cube = rack::HexGridUtils::ConvertToCubeCoordinates(cell);
    return static_cast<BubbleColor>(1 + (((cube.x - cube.y) % 3) + 3) % 3);
}

// rows (even) rows: rows 0 to rows - 3 full; in row rows - 2 a neck of two Color4 bubbles at columns
// 5 and 6; in row rows - 1 bubbles at columns 3, 4, 6, 7, 8 that hang only from the neck. The shot
// (Color4) lands at (5, rows - 1) under the neck. Returns the number of cells.
template <class Place>
int FillCells(int rows, Place placeCell) {
    int cells = 0;
    auto place = [&](int column, int row, BubbleColor color) {
        placeCell(column, row, color);
        ++cells;
    };
    for (int row = 0; row <= rows - 3; ++row) {
        for (int column = 0; column < kColumns - row % 2; ++column) place(column, row, ThreeColouring({column, row}));
    }
    place(5, rows - 2, BubbleColor::Color4);
    place(6, rows - 2, BubbleColor::Color4);
    for (int column : {3, 4, 6, 7, 8}) place(column, rows - 1, ThreeColouring({column, rows - 1}));
    return cells;
}

int FillBoard(HexGridService& grid, int rows) {
    return FillCells(rows, [&](int column, int row, BubbleColor color) {
        grid.SetEntity(engine::Vector2Int{column, row}, Bubble(color));
    });
}

// Cells popped and dropped by the shot on the filled board: the neck and the shot, and the five below.
constexpr int kShotClears = 8;
constexpr std::uint8_t kNoColor = 0xff;  // a standing entity that matches no colour (rotator, spawner)

// The six neighbour steps (column, row) of a cell in an even and an odd row, from the board's own
// coordinate conversion.
void NeighbourSteps(int (&steps)[2][6][2]) {
    for (int parity = 0; parity < 2; ++parity) {
        const engine::Vector2Int origin{0, 2 + parity};
        const engine::Vector3Int cube = rack::HexGridUtils::ConvertToCubeCoordinates(origin);
        for (std::size_t i = 0; i < 6; ++i) {
            const engine::Vector2Int cell =
                rack::HexGridUtils::ConvertToOffsetCoordinates(cube + rack::HexGridUtils::NEIGHBOUR_OFFSETS[i]);
            steps[parity][i][0] = cell.x - origin.x;
            steps[parity][i][1] = cell.y - origin.y;
        }
    }
}

// The textbook board holding the grid's cells: each bubble's colour, kNoColor for other entities.
benchsupport::TextbookPass TextbookBoard(const HexGridService& grid) {
    int steps[2][6][2];
    NeighbourSteps(steps);
    benchsupport::TextbookPass board(kColumns, grid.Rows(), steps);
    for (int row = 0; row < grid.Rows(); ++row) {
        for (int column = 0; column < kColumns - row % 2; ++column) {
            const HexCellEntityPtr entity = grid.GetEntity(engine::Vector2Int{column, row});
            if (!entity) continue;
            const auto color = entity->GetComponent<rack::components::BubbleColorComponent>();
            board.Set(column, row, color ? static_cast<std::uint8_t>(color->Color) : kNoColor);
        }
    }
    return board;
}

using Clock = std::chrono::steady_clock;

HexCellEntityPtr Rotator(kq::lib::utils::enums::Rotation rotation) {
    auto entity = std::make_shared<rack::HexCellEntity>();
    entity->AddComponent<rack::components::RotatorComponent>()->Rotation = rotation;
    return entity;
}

// A spawner of two bubbles within radius 1 that is due on every pass its counter has advanced.
HexCellEntityPtr Spawner() {
    auto entity = std::make_shared<rack::HexCellEntity>();
    auto settings = entity->AddComponent<rack::components::SpawnerComponent>();
    settings->Amount = 2;
    settings->Radius = 1;
    entity->AddComponent<rack::components::CounterComponent>()->Limit = -1;
    return entity;
}

// Replaces bubbles of the filled board: a conveyor of three CW rotators and a lone CCW rotator in row
// rows - 6, whose rings hold bubbles only, and spawners in row rows - 3 above the free cells of row
// rows - 2, away from the neck. The cell count stays the same.
void AddMovingParts(HexGridService& grid, int rows) {
    using kq::lib::utils::enums::Rotation;
    for (int column : {1, 2, 3}) grid.SetEntity(engine::Vector2Int{column, rows - 6}, Rotator(Rotation::CW));
    grid.SetEntity(engine::Vector2Int{8, rows - 6}, Rotator(Rotation::CCW));
    grid.SetEntity(engine::Vector2Int{1, rows - 3}, Spawner());
    grid.SetEntity(engine::Vector2Int{9, rows - 3}, Spawner());
}

class FixedColors final : public rack::IColorProvider {
public:
    const std::vector<BubbleColor>& AvailableColors() const override { return colors_; }
    BubbleColor GetRandomAvailableColor() override { return BubbleColor::Color1; }

private:
    std::vector<BubbleColor> colors_{BubbleColor::Color1};
};

void RunPasses(benchmark::State& state, bool moving) {
    const int rows = static_cast<int>(state.range(0));
    kq::lib::registry::ClassRegistry classes;
    systems::RegisterRackSystems(classes);
    HexGridService grid(boardtest::Configuration(kColumns));
    di::Container container;
    container.Bind<kq::lib::registry::ClassRegistry>().FromInstance(classes);
    container.Bind<rack::IGridManager>().FromInstance(grid);
    FixedColors colors;
    boardtest::FakeConfigurationSource configs;
    rack::RackEntityFactory entityFactory(configs, boardtest::BoardClasses());
    container.Bind<rack::IColorProvider>().FromInstance(colors);
    container.Bind<rack::RackEntityFactory>().FromInstance(entityFactory);
    kq::lib::RandomExtensions::SeedShared(7);
    container.Bus().DeclareSignal<rack::signals::LevelLoadedSignal>();
    container.Bus().DeclareSignal<rack::signals::MaxRowsLimitUpdatedSignal>();
    systems::ResolutionSystemFactory factory(container);
    systems::ResolutionSystemsManagerConfiguration configuration;
    configuration.activeSystemsSerialized = FullNames(kActive);
    configuration.passiveSystemsSerialized = FullNames(moving ? kMovingPassive : kPassive);
    configuration.cleanupPassiveSystemsSerialized = FullNames(kCleanup);
    std::string error;
    const auto manager = systems::ResolutionSystemsManager::Create(factory, configuration, classes, &error);
    if (!manager) {
        state.SkipWithError(error.c_str());
        return;
    }

    grid.CreateHexGrid(rows);  // one spare row below the board, so the limit rows are empty
    const int cells = FillBoard(grid, rows);
    if (moving) AddMovingParts(grid, rows);
    container.Bus().Fire(rack::signals::LevelLoadedSignal{});
    const auto snapshot = grid.GetSnapshot();
    const benchsupport::TextbookPass textbookStart = TextbookBoard(grid);
    benchsupport::TextbookPass textbook = textbookStart;

    std::int64_t allocations = 0;
    std::int64_t popped = 0;
    std::int64_t textbookRight = 0;
    Clock::duration passTime{};
    Clock::duration textbookTime{};
    for (auto _ : state) {
        state.PauseTiming();
        grid.RestoreSnapshot(*snapshot);
        HexCellEntityPtr shot = Bubble(BubbleColor::Color4);
        shot->AddComponent<rack::components::TriggerComponent>()->Radius = 1;
        grid.SetEntity(engine::Vector2Int{5, rows - 1}, shot);
        const std::int64_t before = benchsupport::Allocations();
        state.ResumeTiming();

        const Clock::time_point passStart = Clock::now();
        manager->TriggerRackResolution(shot);
        passTime += Clock::now() - passStart;

        state.PauseTiming();
        allocations += benchsupport::Allocations() - before;
        popped += grid.GetEntity(engine::Vector2Int{5, rows - 2}) == nullptr &&
                  grid.GetEntity(engine::Vector2Int{3, rows - 1}) == nullptr;
        // The textbook pass on the same cells, timed the same way.
        textbook.CopyCells(textbookStart);
        textbook.Set(5, rows - 1, static_cast<std::uint8_t>(BubbleColor::Color4));
        const Clock::time_point textbookStartTime = Clock::now();
        const int cleared = textbook.Shoot(5, rows - 1);
        textbookTime += Clock::now() - textbookStartTime;
        textbookRight += cleared == kShotClears;
        state.ResumeTiming();
    }
    if (popped != static_cast<std::int64_t>(state.iterations())) {
        state.SkipWithError("the shot did not pop the neck and drop the cluster");
    }
    if (textbookRight != static_cast<std::int64_t>(state.iterations())) {
        state.SkipWithError("the textbook pass did not pop the neck and drop the cluster");
    }
    state.counters["ratio_to_reference"] =
        textbookTime.count() > 0 ? static_cast<double>(passTime.count()) / static_cast<double>(textbookTime.count()) : 0.0;
    state.SetComplexityN(cells);
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["cell_time"] =
        benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
    state.counters["allocs_per_pass"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// The textbook pass alone on the plain board, restored while the timer is paused.
void BM_TextbookPass(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    int steps[2][6][2];
    NeighbourSteps(steps);
    benchsupport::TextbookPass start(kColumns, rows + 1, steps);
    const int cells = FillCells(rows, [&](int column, int row, BubbleColor color) {
        start.Set(column, row, static_cast<std::uint8_t>(color));
    });
    start.Set(5, rows - 1, static_cast<std::uint8_t>(BubbleColor::Color4));
    benchsupport::TextbookPass board = start;
    std::int64_t right = 0;
    for (auto _ : state) {
        state.PauseTiming();
        board.CopyCells(start);
        state.ResumeTiming();
        right += board.Shoot(5, rows - 1) == kShotClears;
    }
    if (right != static_cast<std::int64_t>(state.iterations())) {
        state.SkipWithError("the textbook pass did not pop the neck and drop the cluster");
    }
    state.SetComplexityN(cells);
    state.counters["cell_time"] =
        benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}

void BM_ShotPopsAGroupAndDropsACluster(benchmark::State& state) { RunPasses(state, false); }
void BM_ShotOnABoardWithRotatorsAndSpawners(benchmark::State& state) { RunPasses(state, true); }

BENCHMARK(BM_ShotPopsAGroupAndDropsACluster)->Arg(10)->Arg(20)->Arg(30)->Arg(60)->Complexity(benchmark::oN);
BENCHMARK(BM_TextbookPass)->Arg(10)->Arg(20)->Arg(30)->Arg(60)->Complexity(benchmark::oN);
BENCHMARK(BM_ShotOnABoardWithRotatorsAndSpawners)->Arg(10)->Arg(20)->Arg(30)->Arg(60)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunBenchmarks(argc, argv); }

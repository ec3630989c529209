// bench_grid: the grid queries of a shot's resolution on full boards of 11 columns: a walk over every
// entity and, for each, the entities within radius 2. The time should grow linearly with the number of
// cells, and once warm an iteration must not touch the heap (the sequences' frames are recycled). Heap
// allocations are counted by the shared benchmark allocation counter; the run fails when a warm
// iteration allocates.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "board/components/BubbleColorComponent.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/grid/HexGridService.hpp"
#include "tests/board/BoardFixture.hpp"
#include "tests/common/AllocationCounter.hpp"

namespace {

using kq::lib::rack::HexCellEntity;
using kq::lib::rack::HexCellEntityPtr;
using kq::lib::rack::HexGridService;

constexpr int kColumns = 11;

// One pass: every entity of the board, and for each the entities of rings 1 and 2 around it.
std::int64_t WalkWithRings(const HexGridService& grid) {
    std::int64_t visited = 0;
    for (const HexCellEntityPtr& entity : grid.GetAllEntities()) {
        ++visited;
        for (const HexCellEntityPtr& neighbour : grid.GetNeighboursWithinRadius(entity->CubePosition(), 2)) {
            visited += neighbour != nullptr;
        }
    }
    return visited;
}

void BM_FullBoardWalkWithRadius2Rings(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    HexGridService grid(boardtest::Configuration(kColumns));
    grid.CreateHexGrid(rows - 1);
    std::int64_t cells = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < kColumns - row % 2; ++column) {
            auto entity = std::make_shared<HexCellEntity>();
            entity->AddComponent<kq::lib::rack::components::tags::ColoredBubbleTag>();
            entity->AddComponent<kq::lib::rack::components::BubbleColorComponent>()->Color =
                static_cast<kq::lib::rack::BubbleColor>(1 + (row + column) % 6);
            grid.SetEntity(engine::Vector2Int{column, row}, entity);
            ++cells;
        }
    }

    benchmark::DoNotOptimize(WalkWithRings(grid));  // warm-up: fills the frame free lists
    std::int64_t warmAllocations = 0;
    for (auto _ : state) {
        const std::int64_t before = benchsupport::Allocations();
        benchmark::DoNotOptimize(WalkWithRings(grid));
        warmAllocations += benchsupport::Allocations() - before;
    }

    state.SetComplexityN(cells);
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["allocs_per_iter"] =
        static_cast<double>(warmAllocations) / static_cast<double>(state.iterations());
    if (warmAllocations != 0) {
        benchsupport::MarkSteadyStateAllocation("bench_grid: full-board walk with radius-2 rings");
        state.SkipWithError("a warm iteration allocated on the heap");
    }
}

BENCHMARK(BM_FullBoardWalkWithRadius2Rings)->DenseRange(5, 30, 5)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunBenchmarks(argc, argv); }

// Circle casts through a rack-sized field: about 400 circles on a hexagonal layout between three walls.
// Counts heap allocations made by the casts themselves (after a warm-up pass) and fails when there are any.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/physics2d/World.hpp"
#include "tests/common/AllocationCounter.hpp"

namespace {

using engine::Vector2;
using physics2d::World;

constexpr int kColumns = 11;
constexpr int kRows = 40;
constexpr float kBubbleRadius = 0.5f;
constexpr int kBubbleLayer = 8;
constexpr int kBorderLayer = 9;
// Lies below the last row, whose centres are at y = -39 x 0.866 = -33.8, so a cast starts clear of
// the circles and travels up into them.
const Vector2 kShootingPoint{5.25f, -42.0f};


// Leaves 400 of the 440 places filled: 7 has an inverse modulo 11, so the gap test matches exactly
// one column in each of the 40 rows.
World BuildField() {
    World world(2.0f * kBubbleRadius);
    const float rowHeight = std::sqrt(3.0f) * kBubbleRadius;
    int circles = 0;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if ((column * 7 + row * 3) % 11 == 0) {
                continue;  // gaps, so some casts travel deep into the field
            }
            // Odd rows shift by half a column. With a row height of sqrt(3) x 0.5 = 0.866,
            // neighbours in adjacent rows lie sqrt(0.25 + 0.75) = 1 apart, one diameter, so
            // circles touch without overlapping.
            const float x = static_cast<float>(column) + ((row % 2) ? 0.5f : 0.0f);
            world.Add(physics2d::Circle{{x, -rowHeight * static_cast<float>(row)}, kBubbleRadius}, kBubbleLayer,
                      static_cast<physics2d::Owner>(circles++));
        }
    }
    world.Add(physics2d::Box{{5.25f, 1.0f}, {14.0f, 1.0f}}, kBorderLayer);
    world.Add(physics2d::Box{{-1.0f, -20.0f}, {1.0f, 50.0f}}, kBorderLayer);
    world.Add(physics2d::Box{{11.5f, -20.0f}, {1.0f, 50.0f}}, kBorderLayer);
    return world;
}

// Angles are measured from straight up, hence sine for x and cosine for y, which gives unit
// vectors. Dividing by 63 puts both ends in the sweep: i = 0 gives -75 degrees and i = 63 gives
// +75.
std::vector<Vector2> AimSweep() {
    std::vector<Vector2> directions;
    for (int i = 0; i < 64; ++i) {
        const float degrees = -75.0f + 150.0f * static_cast<float>(i) / 63.0f;
        const float radians = degrees * 3.14159265f / 180.0f;
        directions.push_back({std::sin(radians), std::cos(radians)});
    }
    return directions;
}

// Both benchmarks share this body, so they differ only in the World method that answers the query.
template <bool kBroadPhase>
void CastThroughField(benchmark::State& state) {
    const World world = BuildField();
    const std::vector<Vector2> directions = AimSweep();
    const uint32_t mask = physics2d::LayerBit(kBubbleLayer) | physics2d::LayerBit(kBorderLayer);
    const auto cast = [&](Vector2 direction) {
        const physics2d::CircleCastQuery query{kShootingPoint, kBubbleRadius * 0.9f, direction,
                                               std::numeric_limits<float>::infinity(), mask};
        return kBroadPhase ? world.CircleCast(query) : world.CircleCastAll(query);
    };
    // Casts each direction once before the count is read. The timed loop repeats the same
    // directions, so storage that grows on first use has already grown.
    for (const Vector2 direction : directions) {
        benchmark::DoNotOptimize(cast(direction));
    }
    const std::int64_t before = benchsupport::Allocations();
    size_t casts = 0;
    size_t hits = 0;
    for (auto _ : state) {
        const auto hit = cast(directions[casts % directions.size()]);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
        ++casts;
    }
    // Read before the counters are filled, because inserting into that map can allocate and would
    // be charged to the casts.
    const std::int64_t allocations = benchsupport::Allocations() - before;
    if (allocations != 0) benchsupport::MarkSteadyStateAllocation("circle casts after warm-up");
    state.counters["colliders"] = static_cast<double>(world.Count());
    state.counters["hit_rate"] = casts ? static_cast<double>(hits) / static_cast<double>(casts) : 0.0;
    state.counters["allocs_per_cast"] = casts ? static_cast<double>(allocations) / static_cast<double>(casts) : 0.0;
}

void BM_CircleCastGrid(benchmark::State& state) { CastThroughField<true>(state); }
void BM_CircleCastEveryCollider(benchmark::State& state) { CastThroughField<false>(state); }

BENCHMARK(BM_CircleCastGrid);
BENCHMARK(BM_CircleCastEveryCollider);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunBenchmarks(argc, argv); }

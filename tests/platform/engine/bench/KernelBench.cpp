// Cost of one frame with many tweens or many waiting routines; both should grow linearly, and a
// warm frame should allocate nothing (the allocs_per_frame counter). The signal-bus fire cases
// of this benchmark are in tests/platform/di/bench/BusBench.cpp.
#include <benchmark/benchmark.h>


#include "platform/engine/FrameLoop.hpp"
#include "platform/tween/Tweens.hpp"
#include "tests/common/AllocationCounter.hpp"

namespace {

// The caller reads before after its warm-up frames, so only the measured loop counts.
// kAvgIterations divides by the iterations: 300 allocations over 100 frames are reported as 3.
void CountAllocations(benchmark::State& state, std::int64_t before) {
    const std::int64_t made = benchsupport::Allocations() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
    if (made != 0) benchsupport::MarkSteadyStateAllocation("a warm frame");
}

void BM_FrameWithTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::FrameLoop loop;
    tween::TweenManager tweens(loop, count, 1);
    // Sized once and never grown, since the tweens keep pointers to its elements.
    std::vector<float> values(count, 0.0f);
    for (int i = 0; i < count; ++i) {
        float* v = &values[i];
        // Endless loops keep every tween running, so late frames do as much work as early ones.
        tween::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f).SetLoops(-1, tween::LoopType::Yoyo);
    }
    // First-frame allocations happen here, before the counter is read.
    loop.RunFrames(2);  // warm
    const std::int64_t before = benchsupport::Allocations();
    for (auto _ : state) {
        loop.RunFrame();
        // Keeps the compiler from dropping the writes to values as unused.
        benchmark::DoNotOptimize(values.data());
    }
    CountAllocations(state, before);
    state.SetComplexityN(count);
}
BENCHMARK(BM_FrameWithTweens)->RangeMultiplier(10)->Range(1, 10000)->Complexity(benchmark::oN);

// A wait of 1e9 seconds is about 31 years, so the routine never resumes within a run and a frame
// measures only the cost of waiting.
engine::Routine Waiting() {
    for (;;) co_await engine::WaitSeconds{1e9};
}

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::FrameLoop loop;
    engine::RoutineHost host(loop.Routines());
    for (int i = 0; i < count; ++i) host.StartRoutine(Waiting());
    loop.RunFrames(2);
    const std::int64_t before = benchsupport::Allocations();
    for (auto _ : state) loop.RunFrame();
    CountAllocations(state, before);
    // Gives the fit registered below its N.
    state.SetComplexityN(count);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->RangeMultiplier(10)->Range(1, 10000)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunBenchmarks(argc, argv); }

// Cost of one frame with many tweens or many waiting routines; both should grow linearly, and a
// warm frame should allocate nothing (the allocs_per_frame counter). The signal bus has its own
// benchmark, bus_bench, beside its tests.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/engine/FrameLoop.hpp"
#include "platform/tween/Tweens.hpp"

namespace {
std::atomic<long long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void CountAllocations(benchmark::State& state, long long before) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_FrameWithTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::FrameLoop loop;
    tween::TweenManager tweens(loop, count, 1);
    std::vector<float> values(count, 0.0f);
    for (int i = 0; i < count; ++i) {
        float* v = &values[i];
        tween::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f).SetLoops(-1, tween::LoopType::Yoyo);
    }
    loop.RunFrames(2);  // warm
    const long long before = allocations.load();
    for (auto _ : state) {
        loop.RunFrame();
        benchmark::DoNotOptimize(values.data());
    }
    CountAllocations(state, before);
    state.SetComplexityN(count);
}
BENCHMARK(BM_FrameWithTweens)->RangeMultiplier(10)->Range(1, 10000)->Complexity(benchmark::oN);

engine::Routine Waiting() {
    for (;;) co_await engine::WaitSeconds{1e9};
}

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::FrameLoop loop;
    engine::RoutineHost host(loop.Routines());
    for (int i = 0; i < count; ++i) host.StartRoutine(Waiting());
    loop.RunFrames(2);
    const long long before = allocations.load();
    for (auto _ : state) loop.RunFrame();
    CountAllocations(state, before);
    state.SetComplexityN(count);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->RangeMultiplier(10)->Range(1, 10000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();

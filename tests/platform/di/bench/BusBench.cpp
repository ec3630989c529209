// Cost of a signal fire against the number of subscribers, and proof that a steady-state fire
// allocates nothing: every heap allocation of the process is counted by the operators below.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/di/SignalBus.hpp"
#include "tests/common/AllocationCounter.hpp"

namespace {

struct Tick {
    int value = 0;
};

struct Counter {
    long long sum = 0;
    void OnTick(const Tick& t) { sum += t.value; }
};

// Fires Tick through `bus` with `n` member subscribers (subscribed through `subscribeOn`).
void RunFire(benchmark::State& state, di::SignalBus& bus, di::SignalBus& subscribeOn) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<Counter> counters(n);
    for (auto& c : counters) subscribeOn.Subscribe<Tick>(&c, &Counter::OnTick);
    bus.Fire(Tick{1});  // warm-up

    constexpr int kProbeFires = 64;
    const std::int64_t before = benchsupport::Allocations();
    for (int i = 0; i < kProbeFires; ++i) bus.Fire(Tick{1});
    const std::int64_t allocations = benchsupport::Allocations() - before;
    state.counters["allocs_per_fire"] = static_cast<double>(allocations) / kProbeFires;
    // Reported after the run (main's exit status): this library version cannot skip a run
    // that belongs to a complexity family.
    if (allocations != 0) benchsupport::MarkSteadyStateAllocation("a signal fire");

    for (auto _ : state) {
        bus.Fire(Tick{1});
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters.front().sum);
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Fire(benchmark::State& state) {
    di::SignalBus bus;
    bus.DeclareSignal<Tick>();
    RunFire(state, bus, bus);
}
BENCHMARK(BM_Fire)->RangeMultiplier(4)->Range(1, 1024)->Complexity(benchmark::oN);

// The scene case: the class lives on the project bus, subscribers and firer on a scene bus.
void BM_FireThroughChild(benchmark::State& state) {
    di::SignalBus root;
    root.DeclareSignal<Tick>();
    di::SignalBus child(root);
    RunFire(state, child, child);
}
BENCHMARK(BM_FireThroughChild)->RangeMultiplier(4)->Range(1, 1024)->Complexity(benchmark::oN);

}  // namespace

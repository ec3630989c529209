// The per-frame work of a particle flight with n live particles: the monitor's death check and the
// UI graphic's mesh. Both should grow linearly with n and allocate nothing once warm.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "tests/common/AllocationCounter.hpp"
#include "ui/doobering/ParticleGraphicWithData.hpp"
#include "ui/doobering/ParticlesMonitor.hpp"

namespace {

using namespace qb::ui::doobering;

// Sets up one object with exactly n live particles for both benchmarks. The frame loop is not run
// again after the setup, so the measured calls find the same n each time.
struct Flight {
    explicit Flight(int n) {
        scenes.RegisterScene("bench", 0, {});
        scenes.LoadScene("bench", engine::LoadSceneMode::Additive);
        loop.RunFrame();
        auto& object = scenes.CreateObject("Flight");
        // The settings below must be in place before the components wake.
        object.SetActive(false);
        system = &object.AddComponent<render::ParticleSystem>();
        auto& s = system->Settings();
        // Playing on awake and steady emission are both off, so the Emit call at the end is the
        // one source of particles.
        s.playOnAwake = false;
        s.rateOverTime = 0.0f;
        s.maxParticles = n;
        // With a life of 1000 s, no particle dies and shrinks the workload.
        s.startLifetime = {1000.0f, 1000.0f};
        s.textureSheetAnimation.enabled = true;
        s.textureSheetAnimation.numTilesX = 4;
        s.textureSheetAnimation.numTilesY = 4;
        s.textureSheetAnimation.animation = render::ParticleSheetAnimation::SingleRow;
        // A random row makes the mesh work out a row for each particle, so that cost is measured
        // too.
        s.textureSheetAnimation.rowMode = render::ParticleSheetRowMode::Random;
        monitor = &object.AddComponent<ParticlesMonitor>();
        graphic = &object.AddComponent<ParticleGraphicWithData>();
        object.SetActive(true);
        system->Emit(n);
    }
    // Declared first and so destroyed last: it captures log output for as long as the other
    // members live.
    engine::CaptureLogSink log;
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    render::ParticleSystem* system = nullptr;
    ParticlesMonitor* monitor = nullptr;
    ParticleGraphicWithData* graphic = nullptr;
};

void BM_MonitorCheck(benchmark::State& state) {
    Flight flight(static_cast<int>(state.range(0)));
    flight.monitor->Check();  // warm: the buffers reach their size
    // Read after the warm-up call, so the first growth of the buffers is not counted as
    // steady-state allocation.
    const std::int64_t before = benchsupport::Allocations();
    for (auto _ : state) flight.monitor->Check();
    if (benchsupport::Allocations() != before) benchsupport::MarkSteadyStateAllocation("the monitor's check once warm");
    state.SetComplexityN(state.range(0));
}
// The sizes grow tenfold from 10, with 5000 as the upper end. The times are fitted to a linear
// curve over the n each run reports.
BENCHMARK(BM_MonitorCheck)->RangeMultiplier(10)->Range(10, 5000)->Arg(5000)->Complexity(benchmark::oN);

void BM_GraphicMesh(benchmark::State& state) {
    Flight flight(static_cast<int>(state.range(0)));
    std::vector<::ui::UiVertex> vertices;
    std::vector<int> indices;
    // The vectors live outside the loop and keep their capacity, so later calls can fill them
    // without allocating.
    flight.graphic->PopulateMesh(vertices, indices);  // warm
    const std::int64_t before = benchsupport::Allocations();
    for (auto _ : state) {
        flight.graphic->PopulateMesh(vertices, indices);
        // Keeps the compiler from dropping a mesh that nothing else reads.
        benchmark::DoNotOptimize(vertices.data());
    }
    if (benchsupport::Allocations() != before) benchsupport::MarkSteadyStateAllocation("the graphic's mesh once warm");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GraphicMesh)->RangeMultiplier(10)->Range(10, 5000)->Arg(5000)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunBenchmarks(argc, argv); }

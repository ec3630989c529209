// Cost of building and ending the level context (its bindings, two sub-containers and the
// animation-group pool) under a live project context, as every level load and reload pays it;
// and the same for a context of n plain bindings, to show the cost grows linearly with them.
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

#include "apps/contexts/ProjectContext.hpp"
#include "apps/contexts/SceneContexts.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/Log.hpp"
#include "platform/tween/TweenManager.hpp"
#include "tests/common/AllocationCounter.hpp"

namespace {

void BM_LevelContextBuildAndEnd(benchmark::State& state) {
    engine::CaptureLogSink mute;
    engine::FrameLoop loop;
    tween::TweenManager tweens(loop);
    kq::contexts::ProjectContext project(loop);
    for (auto _ : state) {
        auto level = kq::contexts::StartBubbleShooterContext(project.Container());
        benchmark::DoNotOptimize(level.container.get());
        level.container->End();
    }
}
BENCHMARK(BM_LevelContextBuildAndEnd)->Unit(benchmark::kMicrosecond);

template <int I>
struct Plain {
    int value = I;
};

template <int... I>
void BindPlain(di::Container& c, std::integer_sequence<int, I...>) {
    (c.Bind<Plain<I>>().AsSingle().NonLazy(), ...);
}

// n eager singles, built, started and ended; n in steps of 64 bindings.
void BM_ContextOfNBindings(benchmark::State& state) {
    const int blocks = static_cast<int>(state.range(0)) / 64;
    for (auto _ : state) {
        di::Container project;
        di::Container scene(project);
        // Each block binds the same 64 classes in its own sub-container.
        for (int b = 0; b < blocks; ++b) {
            scene.CreateSubContainer([](di::Container& sub) { BindPlain(sub, std::make_integer_sequence<int, 64>{}); });
        }
        scene.Start();
        scene.End();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ContextOfNBindings)->RangeMultiplier(2)->Range(64, 1024)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunBenchmarks(argc, argv); }

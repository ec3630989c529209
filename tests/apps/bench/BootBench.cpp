// Headless start-up as the game runs it: the project context built, the bootstrap scene entered and
// its eight steps run, up to the first game scene loaded. Reports the frames the start-up took
// (counter "frames") and the wall time per start (the benchmark's time).
#include <benchmark/benchmark.h>

#include "apps/bootstrap/BootstrapSceneManager.hpp"
#include "apps/contexts/ProjectContext.hpp"
#include "foundation/scenes/SceneLoadedSignal.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/tween/TweenManager.hpp"
#include "tests/common/AllocationCounter.hpp"

namespace {

void BM_BootToFirstScene(benchmark::State& state) {
    engine::CaptureLogSink mute;
    int frames = 0;
    for (auto _ : state) {
        kq::qb::bootstrap::BootstrapSceneManager::ForgetAppStart();
        engine::FrameLoop loop(engine::ClockMode::FixedStep);
        tween::TweenManager tweens(loop);
        kq::contexts::ProjectContext project(loop);
        bool loaded = false;
        int key = 0;
        project.Container().Bus().Subscribe<kq::lib::scenes::SceneLoadedSignal>(
            &key, [&loaded](const kq::lib::scenes::SceneLoadedSignal&) { loaded = true; });
        project.Scenes().LoadScene("bootstrap");
        frames = 0;
        while (!loaded && frames < 1000) {
            loop.RunFrame();
            ++frames;
        }
        if (!loaded) state.SkipWithError("the start-up did not reach a game scene");
        project.Container().Bus().Unsubscribe<kq::lib::scenes::SceneLoadedSignal>(&key);
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_BootToFirstScene)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunBenchmarks(argc, argv); }

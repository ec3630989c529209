// Headless start-up as the game runs it: the project context built, the bootstrap scene entered and
// its eight steps run (the asset bundles from the embedded object store), up to the first game scene loaded. Reports the frames the start-up took
// (counter "frames") and the wall time per start (the benchmark's time).
#include <benchmark/benchmark.h>

#include <thread>

#include "apps/EmbeddedStore.hpp"
#include "foundation/assets/AssetBundleDownloadService.hpp"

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
    FindAppFiles();
    int frames = 0;
    for (auto _ : state) {
        kq::qb::bootstrap::BootstrapSceneManager::ForgetAppStart();
        engine::FrameLoop loop(engine::ClockMode::FixedStep);
        tween::TweenManager tweens(loop);
        kq::contexts::ProjectContext project(loop);
        MountEmbeddedObjectStore(project.Container().Resolve<net::WebClient>(),
                                 kq::lib::assetbundles::AssetBundleDownloadEnvironment::FromBuild(nullptr).resourcesFolder);
        bool loaded = false;
        int key = 0;
        project.Container().Bus().Subscribe<kq::lib::scenes::SceneLoadedSignal>(
            &key, [&loaded](const kq::lib::scenes::SceneLoadedSignal&) { loaded = true; });
        project.Scenes().LoadScene("bootstrap");
        frames = 0;
        while (!loaded && frames < 100000) {
            loop.RunFrame();
            ++frames;
            std::this_thread::yield();  // network answers come from worker threads
        }
        if (!loaded) state.SkipWithError("the start-up did not reach a game scene");
        project.Container().Bus().Unsubscribe<kq::lib::scenes::SceneLoadedSignal>(&key);
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_BootToFirstScene)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunBenchmarks(argc, argv); }

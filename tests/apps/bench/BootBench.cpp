// Headless start-up as the game runs it: the project context built, the bootstrap scene entered and
// its eight steps run (the asset bundles from the embedded object store, the login and the player's
// initialisation against the local backend mounted in-process over ":memory:", so each start is a
// first start, whose age gate and legal notice pass through with their tutorial steps off), up to
// the first game scene loaded. Reports the frames the start-up took
// (counter "frames") and the wall time per start (the benchmark's time).
#include <benchmark/benchmark.h>

#include <thread>

#include "apps/EmbeddedStore.hpp"
#include "apps/TutorialStepsOff.hpp"
#include "apps/backend/GameBackend.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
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
        // The account record goes to prefs of the bench's own, not the player's, and fresh ones
        // each time: the backend below is new each time, so a kept record would name an account
        // it does not have.
        prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory());
        kq::qb::bootstrap::BootstrapSceneManager::ForgetAppStart();
        engine::FrameLoop loop(engine::ClockMode::FixedStep);
        tween::TweenManager tweens(loop);
        kq::contexts::ProjectContext project(loop);
        MountEmbeddedObjectStore(project.Container().Resolve<net::WebClient>(),
                                 kq::lib::assetbundles::AssetBundleDownloadEnvironment::FromBuild(nullptr).resourcesFolder);
        std::string error;
        auto content = kq::qb::services::LoadBackendContent(kq::apps::DefaultBackendContentFolder(), error);
        auto titleData = kq::apps::ReadBackendTitleData(kq::apps::DefaultTitleDataFile());
        auto backend = content && titleData ? kq::apps::InProcessBackend::Mount(project.Container().Resolve<net::WebClient>(),
                                                                             ":memory:", std::move(*titleData),
                                                                             std::move(*content), error)
                                            : nullptr;
        if (!backend) {
            state.SkipWithError(("the backend could not start: " + error).c_str());
            break;
        }
        kq::apps::TutorialStepsOff popupsOff(project.Container().Bus(), kq::apps::TutorialStepsOff::FirstStartPopups());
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
    prefs::PlayerPrefs::Use(nullptr);
}
// At least two starts even in the smoke run, so that a start that leaves something behind for
// the next one fails it.
BENCHMARK(BM_BootToFirstScene)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunBenchmarks(argc, argv); }

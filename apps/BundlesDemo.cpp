/*
 * Runs the bundle download and load steps through the ordered start-up until it completes, reports
 * an error or reaches the frame limit. The frame loop drives everything: it ticks the ordered
 * service, and progress comes back over the bus as status signals whose handler prints them and
 * ends the wait. Paths are settled first, because the prefs, the cache folder and the environment
 * are taken from them.
 */
#include "apps/BundlesDemo.hpp"

#include "apps/EmbeddedStore.hpp"

#include <chrono>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <thread>

#include "foundation/assets/AssetBundleCache.hpp"
#include "foundation/assets/AssetBundleDownloadService.hpp"
#include "foundation/assets/AssetBundleLoadManager.hpp"
#include "foundation/assets/AssetBundleService.hpp"
#include "foundation/assets/AssetBundleServiceConfiguration.hpp"
#include "foundation/assets/IRestartPopup.hpp"
#include "foundation/coroutines/CoroutineService.hpp"
#include "foundation/environment/RuntimeEnvironmentService.hpp"
#include "foundation/startup/OrderedInitItemLoadedSignal.hpp"
#include "foundation/startup/OrderedInitStatusSignal.hpp"
#include "foundation/startup/OrderedItemService.hpp"
#include "foundation/startup/OrderedResetStatusSignal.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/net/WebClient.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "services/objectstore/ObjectStore.hpp"

namespace {

using namespace kq::lib;
namespace fs = std::filesystem;

}  // namespace

bool RunBundlesDemo(const std::string& dataDir, const std::string& objectStoreUrl) {
    std::cout << "-- asset bundles: download step, then load step\n";
    // Has to come before the prefs are opened and before the cache path is built below, since both
    // use the persistent data folder.
    if (!dataDir.empty()) engine::Application::SetPersistentDataPath(dataDir);
    prefs::PlayerPrefs::OpenInPersistentDataFolder();
    // May change the app files path, so it runs before the download environment is built.
    FindAppFiles();

    engine::FrameLoop loop;
    di::SignalBus bus;
    bus.DeclareSignal<assetbundles::AssetBundleLoadedSignal>();
    bus.DeclareSignal<startup::OrderedInitStatusSignal>();
    bus.DeclareSignal<startup::OrderedResetStatusSignal>();
    bus.DeclareSignal<startup::OrderedInitItemLoadedSignal>();
    // The coroutines run on the loop's own routine runner, so they advance only while frames are
    // run.
    coroutines::CoroutineService coroutines(loop.Routines());
    coroutines.Initialize();
    RuntimeEnvironmentService runtime;
    runtime.Initialize();
    net::WebClient client(loop.Queue());

    auto environment = assetbundles::AssetBundleDownloadEnvironment::FromBuild(&runtime);
    environment.endpointOverride = objectStoreUrl;
    // The embedded store answers in-process from the build's store folder.
    MountEmbeddedObjectStore(client, environment.resourcesFolder);
    assetbundles::AssetBundleCache cache(fs::path(engine::Application::PersistentDataPath()) / "assetbundlecache");
    assetbundles::LoggingRestartPopup popup;
    auto download = std::make_shared<assetbundles::AssetBundleDownloadService>(environment, bus, coroutines, client,
                                                                               cache, popup);
    // The load step is given the download service itself, so the two share one object and its
    // local bundle list.
    auto bundles = std::make_shared<assetbundles::AssetBundleService>(bus, *download);

    // Only the address of this variable matters: it identifies the subscription when it is removed
    // later.
    int key = 0;
    bool done = false;
    bool failed = false;
    bus.Subscribe<startup::OrderedInitStatusSignal>(&key, [&](const startup::OrderedInitStatusSignal& s) {
        std::cout << "frame " << loop.FramesRun() << ": " << std::fixed << std::setprecision(1) << s.PercentageProgress()
                  << "% \"" << s.StatusMessage() << "\"" << (s.HasError() ? " error" : "") << "\n";
        // Completion and error both end the wait; failed keeps them apart for the final line and
        // the return value.
        if (s.IsLoadingCompleted() || s.HasError()) {
            done = true;
            failed = s.HasError();
        }
    });
    startup::OrderedItemService service(bus);
    loop.AddTickable(service);
    // The list gives the order of the steps, with the download ahead of the load that depends on
    // its result.
    service.StartOrderedInitialization({download, bundles});
    // The limit keeps a stalled start-up from waiting forever: 20000 frames with a sleep of 1 ms
    // each take at least 20 seconds.
    for (int frame = 0; frame < 20000 && !done; ++frame) {
        loop.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // network answers come from worker threads
    }
    bus.Unsubscribe<startup::OrderedInitStatusSignal>(&key);
    int loaded = 0;
    // Counts by asking the load service about each bundle in the download step's local list, so a
    // list of five with four loaded gives 4.
    for (const auto& info : download->AssetBundlesLocalList().AssetBundlesInList) loaded += bundles->IsAssetBundleLoaded(info.BundleName) ? 1 : 0;
    std::cout << (failed ? "bundles: start-up failed" : "bundles: " + std::to_string(loaded) + " loaded") << "\n";
    // This is a static call, not tied to the local services, and it comes after the count, which
    // needs the bundles still loaded.
    assetbundles::AssetBundleLoadManager::UnloadAllAssetBundles();
    return !failed;
}

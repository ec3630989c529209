/*
 * Starts the game clock over scripted backend time, prints it before and after two frames and,
 * when given a title-data path, runs the schedule windows. One frame loop drives the backend, the
 * clock's coroutines and the schedules manager, while FrameClocks ties device time to the same
 * frames. RunConfigDemo owns the loop and the clock and lends them to RunWindows, which removes
 * its own hook before its objects go. The quit notice comes last.
 */
#include "apps/ConfigDemo.hpp"

#include "apps/TitleDataFile.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "apps/EmbeddedStore.hpp"
#include "foundation/backend/ScriptedBackendTime.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/backend/UserABTestDataReceivedSignal.hpp"
#include "foundation/configuration/ABTestConfigsProvider.hpp"
#include "foundation/configuration/ConfigurationClasses.hpp"
#include "foundation/coroutines/CoroutineService.hpp"
#include "foundation/schedulables/SchedulableEndedSignal.hpp"
#include "foundation/schedulables/SchedulableStartedSignal.hpp"
#include "foundation/schedulables/SchedulablesInstaller.hpp"
#include "foundation/schedulables/SchedulablesManager.hpp"
#include "foundation/text/Date.hpp"
#include "foundation/timeprovider/TimeProviderService.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"

namespace {

using namespace kq::lib;
using timeprovider::UtcTime;

// Prints the time with three digits of milliseconds. Times before 1970 have a negative remainder:
// -1 ms gives -1, which becomes 999, and floor moves the seconds part back to 23:59:59, so the two
// parts agree. Truncating instead would pair .999 with the wrong second.
std::string Text(UtcTime time) {
    const auto ms = timeprovider::UnixMillisOf(time) % 1000;
    std::string millis = std::to_string(ms < 0 ? ms + 1000 : ms);
    // Pads on the left to three digits: 7 becomes 007, while 120 gets no zeros.
    millis.insert(0, 3 - millis.size(), '0');
    return Date::ToString(std::chrono::floor<std::chrono::seconds>(time)) + "." + millis;
}

// Until the asset bundles serve configuration assets, this source has none.
struct NoAssets final : configuration::IAssetSource {
    std::shared_ptr<configuration::IConfiguration> GetAsset(const std::string&) override { return nullptr; }
};

// The device clocks, advanced by the fixed-step frames so that a headless run's windows open and
// close as the frames pass; boot time (UTC minus uptime) stays the device's own.
timeprovider::TimeProviderClocks FrameClocks() {
    // Both start values are read once. The clocks below add the same frame time to each, so the
    // difference between UTC and uptime stays constant as frames pass.
    const std::int64_t uptimeAtStart = timeprovider::TimeProviderClocks::BootTimeMillis();
    const UtcTime utcAtStart =
        std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    // Seconds become whole milliseconds, with the fraction cut off: 1.5 s gives 1500.
    const auto sinceStart = [] {
        return std::chrono::milliseconds(static_cast<std::int64_t>(engine::Time::RealtimeSinceStartup() * 1000.0));
    };
    // Starts from the device's set and replaces only the two clocks that must follow the frames.
    timeprovider::TimeProviderClocks clocks = timeprovider::TimeProviderClocks::Device();
    // Captures by value, because the function is called long after these locals are gone.
    clocks.UptimeMillis = [=] { return uptimeAtStart + sinceStart().count(); };
    clocks.DeviceUtcNow = [=] { return utcAtStart + sinceStart(); };
    return clocks;
}

void PrintClock(const char* when, const timeprovider::TimeProviderService& clock) {
    std::cout << "clock " << when << ": ServerTimeUtc=" << Text(clock.ServerTimeUtc())
              << " IsServerTimeAvailable=" << (clock.IsServerTimeAvailable() ? "True" : "False") << "\n";
}

// Builds a small project container around the caller's clock, feeds it the title data and runs the
// schedule for the given frames. The order matters: signals are declared before the container
// starts, and the configs provider is on the bus before the title data is fired.
void RunWindows(const std::string& titleDataPath, int frames, engine::FrameLoop& loop,
                timeprovider::TimeProviderService& clock) {
    auto& registry = registry::ClassRegistry::Shared();
    configuration::RegisterFoundationConfigurations(registry);
    di::Container project;
    project.Bind<timeprovider::IServerClock>().FromInstance(clock);
    auto& bus = project.Bus();
    bus.DeclareSignal<backend::TitleDataReceivedSignal>();
    bus.DeclareSignal<backend::UserABTestDataReceivedSignal>();
    bus.DeclareSignal<schedulables::SchedulableStartedSignal>();
    bus.DeclareSignal<schedulables::SchedulableEndedSignal>();
    project.Start();
    NoAssets assets;
    // Created before the title data is fired, so that it can receive it; the Get calls further
    // down then read the configurations.
    configuration::ABTestConfigsProvider configs(assets, bus);
    auto& sub = project.CreateSubContainer([](di::Container& c) { schedulables::SchedulablesInstaller().InstallBindings(c); });
    auto& manager = sub.Resolve<schedulables::SchedulablesManager>();
    const auto print = [&loop, &clock, &registry](const char* what, const schedulables::SchedulableSignal& signal) {
        const auto& item = *signal.Schedulable();
        // The name is looked up by the object's own type in the registry filled above; a type
        // without an entry is printed as a question mark.
        const std::string* type = registry.NameOf(registry::TypeIdOfObject(item));
        std::cout << "frame " << loop.FramesRun() << " (" << Text(clock.ServerTimeUtc()) << "): " << what << " "
                  << item.Id() << " (" << (type ? *type : "?") << ")\n";
    };
    // The address of print serves as the subscriber key for both signals. The subscriptions are
    // made before the manager is initialised, so windows that open during Initialize are printed
    // too.
    bus.Subscribe<schedulables::SchedulableStartedSignal>(&print, [&](const schedulables::SchedulableStartedSignal& s) {
        print("SchedulableStartedSignal", s);
    });
    bus.Subscribe<schedulables::SchedulableEndedSignal>(&print, [&](const schedulables::SchedulableEndedSignal& s) {
        print("SchedulableEndedSignal", s);
    });

    auto titleData = kq::apps::ReadTitleDataFile(titleDataPath);
    // Without readable title data there are no windows to run, but the caller still goes on to its
    // quit notice.
    if (!titleData) return;
    bus.Fire<backend::TitleDataReceivedSignal>(std::move(*titleData));
    manager.Initialize({configs.Get<schedulables::ChallengesConfiguration>(),
                        configs.Get<schedulables::CollectionEventsSchedule>(),
                        configs.Get<schedulables::ScheduledShopOffersSchedule>()});
    std::cout << "windows: " << manager.Schedule().size() << " scheduled, " << manager.GetActiveSchedulables().Count()
              << " active, " << manager.GetActiveTeasers().Count() << " teasing\n";
    // The loop belongs to the caller and outlives this manager, so the hook's id is kept and the
    // hook removed before returning.
    const engine::FrameLoop::HookId tick = loop.AddTickable(manager);
    loop.RunFrames(frames);
    loop.RemoveHook(tick);
    std::cout << "windows after " << frames << " frames: " << manager.Schedule().size() << " scheduled, "
              << manager.GetActiveSchedulables().Count() << " active\n";
}

}  // namespace

void RunConfigDemo(const std::string& titleDataPath, int frames) {
    engine::FrameLoop loop;
    coroutines::CoroutineService coroutines(loop.Routines());
    coroutines.Initialize();
    engine::Log::Info("PlayFabService.GetTime is a stand-in: it answers with the device's UTC time.");
    backend::ScriptedBackendTime backend;
    loop.AddTickable(backend);

    FindAppFiles();  // the clock file's key is a setting in the app files
    timeprovider::TimeProviderService clock(coroutines, backend, FrameClocks());
    // Checked before StartLoading so that the answer tells of an earlier run, whatever this run
    // goes on to write.
    const bool hadFile = std::filesystem::exists(clock.SaveFilePath());
    clock.StartLoading([] {}, [](const std::string&) {});
    std::cout << "clock file: " << clock.SaveFilePath() << (hadFile ? " (continued)" : " (new)")
              << " BaseServerTimeUtc=" << Text(clock.Model().BaseServerTimeUtc()) << "\n";
    PrintClock("at start", clock);
    // The backend is ticked by the loop, so its time answer needs frames to pass before the second
    // print.
    loop.RunFrames(2);
    PrintClock("after the first sync", clock);

    if (!titleDataPath.empty()) RunWindows(titleDataPath, frames, loop, clock);
    engine::Application::NotifyQuit();  // the clock saves its state for the next run
}

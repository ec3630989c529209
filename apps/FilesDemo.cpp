/*
 * Opens the prefs, prints the build and device details, then plays a pause and resume and prints
 * the two focus signals that result. The data folder is chosen first because the prefs open in it.
 * The application's pause notices reach AppFocusManager, which fires the signals on the local bus
 * where the two print functions listen.
 */
#include "apps/FilesDemo.hpp"

#include <iostream>

#include "foundation/environment/BuildInfo.hpp"
#include "foundation/environment/RuntimeEnvironmentService.hpp"
#include "foundation/focus/AppFocusManager.hpp"
#include "foundation/focus/AppReturnedFromBackgroundSignal.hpp"
#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "foundation/prefs/PlayerPrefsKeys.hpp"
#include "foundation/prefs/QBPlayerPrefsKeys.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Time.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace {

void PrintWent() { std::cout << "focus: AppWentToBackgroundSignal\n"; }

void PrintReturned(const kq::lib::AppReturnedFromBackgroundSignal& signal) {
    std::cout << "focus: AppReturnedFromBackgroundSignal TimeInBackground=" << kq::lib::TimeSpanText::ToString(signal.TimeInBackground)
              << "\n";
}

}  // namespace

void RunFilesDemo(const std::string& dataDir) {
    if (!dataDir.empty()) engine::Application::SetPersistentDataPath(dataDir);
    std::cout << "data folder: " << engine::Application::PersistentDataPath() << "\n";
    prefs::PlayerPrefs::OpenInPersistentDataFolder();
    // Comes after the prefs are opened, since the defaults belong in the opened store.
    kq::lib::PlayerPrefsKeys::EnsureDefaults();
    kq::qb::QBPlayerPrefsKeys::EnsureDefaults();

    std::cout << kq::lib::BuildInfo::ToFormattedString() << "\n";
    kq::lib::RuntimeEnvironmentService environment;
    // Has to run before the model is read, because the next line dereferences it without a check.
    environment.Initialize();
    const auto& model = *environment.RuntimeEnvironment();
    std::cout << "device: " << kq::lib::RuntimeEnvironmentService::Describe(model)
              << " | Memory: " << model.Hardware.Memory << " MB | Aspect: " << model.Hardware.AspectRatioString() << "\n";
    std::cout << "version change: " << engine::EnumNames<kq::lib::BuildVersionChange>::Name(kq::lib::BuildInfo::VersionChange())
              << "\n";

    di::SignalBus bus;
    bus.DeclareSignal<kq::lib::AppWentToBackgroundSignal>();
    bus.DeclareSignal<kq::lib::AppReturnedFromBackgroundSignal>();
    // Both printers are plain functions and listen before the focus manager starts, so no signal
    // can come too early for them.
    bus.Subscribe<kq::lib::AppWentToBackgroundSignal>(&PrintWent);
    bus.Subscribe<kq::lib::AppReturnedFromBackgroundSignal>(&PrintReturned);
    kq::lib::AppFocusManager focus(bus);
    focus.Initialize();
    // A demo pause: 12.5 s of real time pass while the app is in the background.
    engine::Application::NotifyPause(true);
    // Moves the clock on without waiting. It stands between the two notices so that the 12.5 s
    // fall inside the pause.
    engine::TimeState::AddPausedRealtime(12.5);
    engine::Application::NotifyPause(false);
    // Saved last, so that values changed during the pause and resume are included.
    prefs::PlayerPrefs::Save();
}

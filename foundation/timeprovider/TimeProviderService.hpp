#pragma once
// The single game clock: the backend's UTC time at the last synchronisation, advanced by the
// device's uptime counter since then. Its state lives in "tpsvc.dat" (encrypted), so the clock
// keeps running across restarts and reboots and changing the device's date does not move it.
//
// A start-up item that never fails: it loads the state, accounts for a reboot and starts the
// synchronisation routine, which asks the backend at once, then every 60 s of real time until a
// synchronisation of this run succeeds and every 3600 s after that.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/backend/IBackendTimeService.hpp"
#include "foundation/coroutines/ICoroutineService.hpp"
#include "foundation/startup/IOrderedInitItem.hpp"
#include "foundation/timeprovider/IServerClock.hpp"
#include "foundation/timeprovider/TimeModel.hpp"
#include "foundation/timeprovider/TimeProviderClocks.hpp"
#include "foundation/timeprovider/TimeProviderServiceEventsListener.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/Routine.hpp"

namespace kq::lib::timeprovider {

// An event without arguments: handlers run in subscription order; a key identifies a handler.
class ServerSyncDoneEvent {
public:
    void Subscribe(const void* key, std::function<void()> handler) { handlers_.emplace_back(key, std::move(handler)); }
    void Unsubscribe(const void* key) { std::erase_if(handlers_, [key](const auto& h) { return h.first == key; }); }
    void Clear() { handlers_.clear(); }
    std::size_t Count() const { return handlers_.size(); }
    void Raise() const {
        const auto handlers = handlers_;  // a handler may unsubscribe
        for (const auto& [key, handler] : handlers) handler();
    }

private:
    std::vector<std::pair<const void*, std::function<void()>>> handlers_;
};

class TimeProviderService final : public startup::IOrderedInitItem, public IServerClock {
public:
    using Inject = di::Deps<coroutines::ICoroutineService&, backend::IBackendTimeService&>;
    // The time windows read the server clock through its contract.
    using Interfaces = di::Interfaces<startup::IOrderedInitItem, IServerClock>;
    static constexpr const char* LoadingMessageText = "Syncronizing time...";
    static constexpr const char* SaveFailedError = "Unable to Save Encrypted file to disk | Json: '{0}' | Path: '{1}'";

    static constexpr const char* MissingKeyError =
        "The clock file key is not set (QB_CLOCK_FILE_KEY or \"ClockFileKey\" in clockfile.json of the app files): "
        "the clock runs without its saved state";

    // `saveFolder` empty: the application's persistent data folder. `saveFileKey` absent: the
    // setting (ClockFileKey::ReadFromAppFiles); empty: the clock neither reads nor writes its file.
    TimeProviderService(coroutines::ICoroutineService& coroutineService, backend::IBackendTimeService& playFabService,
                        TimeProviderClocks clocks = TimeProviderClocks::Device(), std::string saveFolder = {},
                        std::optional<std::string> saveFileKey = std::nullopt);
    ~TimeProviderService() override;
    TimeProviderService(const TimeProviderService&) = delete;
    TimeProviderService& operator=(const TimeProviderService&) = delete;

    // The clock now: BaseServerTimeUtc + elapsed + uptime now - uptime offset, exact to the ms.
    UtcTime ServerTimeUtc() const override;
    // ServerTimeUtc in whole Unix seconds (rounded down), narrowed to 32 bits.
    std::int32_t ServerTimeUtcUnix() const;
    // ServerTimeUtc in the device's time zone.
    std::chrono::local_time<std::chrono::milliseconds> DeviceTimeNow() const;
    // True once a synchronisation of this run has succeeded.
    bool IsServerTimeAvailable() const { return isServiceInSyncWithServerTime_; }

    // Raised after each successful synchronisation.
    ServerSyncDoneEvent EventOnServerSyncDone;

    float LoadingProgress() const override { return 0.0f; }
    std::string LoadingMessage() const override { return LoadingMessageText; }
    // Calls onSuccess before it returns; never calls onFailure.
    void StartLoading(startup::OnSuccess onSuccess, startup::OnFailure onFailure) override;

    // true: SaveServiceState; false: reload the state (no reboot check) and StartSync.
    void OnApplicationPaused(bool isPaused);
    // Records the boot time, saves the file, stops the routine.
    void SaveServiceState();
    void StartSync();
    void StopSync();

    std::int64_t GetSystemUptimeMillis() const { return clocks_.UptimeMillis(); }
    std::int64_t GetSystemUptimeSeconds() const { return GetSystemUptimeMillis() / 1000; }

    // The state in memory and where it is saved (for tests and the demo).
    const models::TimeModel& Model() const { return timeModel_; }
    const std::string& SaveFilePath() const { return saveFilePath_; }
    bool IsSyncRunning() const { return timeSyncCoroutine_.IsRunning(); }

private:
    struct Request {
        bool answered = false;
        bool abandoned = false;
        std::optional<backend::GetTimeResult> result;
    };

    models::TimeModel LoadState();
    // The boot-time difference when the state records a boot time that lies over 1 s before
    // the current one.
    std::optional<std::int64_t> RebootSpanMillis(const models::TimeModel& state) const;
    void ApplyReboot(std::int64_t spanMillis);
    bool Save();
    std::int64_t DeviceUtcNowMillis() const { return UnixMillisOf(clocks_.DeviceUtcNow()); }
    engine::Routine TimeSyncRoutine();
    void ApplySync(const backend::GetTimeResult& result);

    coroutines::ICoroutineService& coroutineService_;
    backend::IBackendTimeService& playFabService_;
    TimeProviderClocks clocks_;
    models::TimeModel timeModel_;
    bool isServiceInSyncWithServerTime_ = false;
    bool isTimeSyncCoroutineStopped_ = false;
    engine::RoutineHandle timeSyncCoroutine_;
    std::string saveFilePath_;
    std::string saveFileKey_;
    double syncCoroutineYeldTimeSuccess_;
    double syncCoroutineYeldTimeError_;
    std::unique_ptr<TimeProviderServiceEventsListener> listener_;
    engine::Lifetime lifetime_;
};

}  // namespace kq::lib::timeprovider

/*
 * Computes the server time as a stored base plus the uptime that has passed since that base was
 * taken. The methods share timeModel_: loading replaces it, a detected reboot rebases it and a
 * successful backend answer gives it a new base. One coroutine does the asking; a pause saves the
 * model and ends it, a resume reloads the model and starts another. Before loading the model holds
 * zeros, so StartLoading must run before the time is read.
 */
#include "foundation/timeprovider/TimeProviderService.hpp"

#include <ctime>

#include "foundation/files/FileHelper.hpp"
#include "foundation/timeprovider/ClockFileKey.hpp"
#include "foundation/text/Format.hpp"
#include "foundation/timeprovider/TimeProviderServiceConfig.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"

namespace kq::lib::timeprovider {

using Config = TimeProviderServiceConfig;

TimeProviderService::TimeProviderService(coroutines::ICoroutineService& coroutineService,
                                         backend::IBackendTimeService& playFabService, TimeProviderClocks clocks,
                                         std::string saveFolder, std::optional<std::string> saveFileKey)
    : coroutineService_(coroutineService),
      playFabService_(playFabService),
      clocks_(std::move(clocks)),
      syncCoroutineYeldTimeSuccess_(Config::SYNC_FETCH_WAIT_SUCCESS_SEC),
      syncCoroutineYeldTimeError_(Config::SYNC_FETCH_WAIT_ERROR_SEC) {
    if (saveFolder.empty()) saveFolder = engine::Application::PersistentDataPath();
    saveFilePath_ = saveFolder + "/" + std::string(Config::SAVE_FILE_NAME);
    saveFileKey_ = saveFileKey ? std::move(*saveFileKey) : ClockFileKey::ReadFromAppFiles();
    if (saveFileKey_.empty()) engine::Log::Error(MissingKeyError);
}

TimeProviderService::~TimeProviderService() {
    // Ends the lifetime first, so a backend answer still under way finds its token dead and
    // returns at once.
    lifetime_.End();
    StopSync();
}

UtcTime TimeProviderService::ServerTimeUtc() const {
    const std::int64_t sinceBase =
        timeModel_.ElapsedUptimeSinceLastSyncMillis + GetSystemUptimeMillis() - timeModel_.SystemUptimeOffsetMillis;
    return timeModel_.BaseServerTimeUtc() + std::chrono::milliseconds(sinceBase);
}

std::int32_t TimeProviderService::ServerTimeUtcUnix() const {
    // Floor rounds towards the past on both sides of 1970: 1999 ms gives 1, and -1 ms gives -1.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(ServerTimeUtc()).time_since_epoch().count();
    return static_cast<std::int32_t>(seconds);
}

std::chrono::local_time<std::chrono::milliseconds> TimeProviderService::DeviceTimeNow() const {
    const UtcTime now = ServerTimeUtc();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(now));
    std::tm local{};
    // tm_gmtoff is the zone's offset at this very instant, daylight saving included. Adding it to
    // now rather than to seconds keeps the milliseconds.
    localtime_r(&seconds, &local);
    return std::chrono::local_time<std::chrono::milliseconds>(now.time_since_epoch() +
                                                              std::chrono::seconds(local.tm_gmtoff));
}

void TimeProviderService::StartLoading(startup::OnSuccess onSuccess, startup::OnFailure) {
    if (!listener_) listener_ = std::make_unique<TimeProviderServiceEventsListener>(*this);
    timeModel_ = LoadState();
    // The reboot must be accounted for before anything reads the time, since the loaded offset
    // belongs to the earlier boot's uptime counter.
    if (const auto span = RebootSpanMillis(timeModel_)) {
        ApplyReboot(*span);
        Save();
    }
    // Loading does not wait for the backend: success is reported while the first request may still
    // be open.
    StartSync();
    if (onSuccess) onSuccess();
}

models::TimeModel TimeProviderService::LoadState() {
    const auto text = saveFileKey_.empty() ? std::nullopt : FileHelper::ReadEncryptedJsonFile(saveFilePath_, saveFileKey_);
    if (text && !text->empty()) {
        if (auto model = serialization::JsonRecord::FromJson<models::TimeModel>(*text)) return *model;
    }
    models::TimeModel fresh;
    fresh.BaseServerTimeUtcMillis = DeviceUtcNowMillis();
    fresh.SystemUptimeOffsetMillis = GetSystemUptimeMillis();
    // Save writes timeModel_, so the fresh state has to be in place there before the call.
    timeModel_ = fresh;
    Save();
    return fresh;
}

std::optional<std::int64_t> TimeProviderService::RebootSpanMillis(const models::TimeModel& state) const {
    if (state.LastSystemRebootTimeMillis < 1) return std::nullopt;
    const std::int64_t currentBoot = DeviceUtcNowMillis() - GetSystemUptimeMillis();
    const std::int64_t span = currentBoot - state.LastSystemRebootTimeMillis;
    // Within one boot the recorded value is at most 999 ms too late, which makes the span slightly
    // negative: at an uptime of 5400 ms it is -400. The 1000 ms margin also absorbs small
    // corrections of the device clock.
    if (span > 1000) return span;
    return std::nullopt;
}

// Moves the time from the last sync to the new boot into the elapsed part, so the offset can
// restart at 0. With a sync at uptime 10000 and boots 50000 ms apart, elapsed grows by 40000; at a
// new uptime of 3000 the clock stands 43000 ms past its base. Clearing the boot time keeps the
// same span from being added again at the next start.
void TimeProviderService::ApplyReboot(std::int64_t spanMillis) {
    timeModel_.ElapsedUptimeSinceLastSyncMillis += spanMillis - timeModel_.SystemUptimeOffsetMillis;
    timeModel_.SystemUptimeOffsetMillis = 0;
    timeModel_.LastSystemRebootTimeMillis = 0;
}

bool TimeProviderService::Save() {
    const std::string json = serialization::JsonRecord::ToJson(timeModel_);
    // Without its key the clock keeps its state in memory only.
    if (json.empty() || saveFileKey_.empty()) return false;
    if (FileHelper::WriteEncryptedJsonFile(json, saveFileKey_, saveFilePath_)) return true;
    engine::Log::Error(Format(SaveFailedError, json, saveFilePath_));
    return false;
}

void TimeProviderService::SaveServiceState() {
    // The boot time, rounded to the second below the uptime, so it is the true one or up to 1 s later.
    const std::int64_t bootMillis = DeviceUtcNowMillis() - GetSystemUptimeSeconds() * 1000;
    timeModel_.LastSystemRebootTimeMillis = bootMillis;
    Save();
    StopSync();
}

void TimeProviderService::OnApplicationPaused(bool isPaused) {
    if (isPaused) {
        SaveServiceState();
        return;
    }
    // The process survived the pause, so the boot is the same and the saved uptime offset still
    // holds.
    timeModel_ = LoadState();
    StartSync();
}

void TimeProviderService::StartSync() {
    if (timeSyncCoroutine_.IsRunning()) return;
    // Left set by an earlier StopSync, the flag would end the new routine after its first wait.
    isTimeSyncCoroutineStopped_ = false;
    timeSyncCoroutine_ = coroutineService_.StartCoroutine(TimeSyncRoutine());
}

void TimeProviderService::StopSync() {
    if (!timeSyncCoroutine_.IsRunning()) {
        timeSyncCoroutine_ = {};
        return;
    }
    isTimeSyncCoroutineStopped_ = true;
    coroutineService_.StopCoroutine(timeSyncCoroutine_);
    timeSyncCoroutine_ = {};
}

void TimeProviderService::ApplySync(const backend::GetTimeResult& result) {
    timeModel_.BaseServerTimeUtcMillis = UnixMillisOf(result.Time);
    timeModel_.ElapsedUptimeSinceLastSyncMillis = 0;
    // Elapsed and offset restart together with the base; keeping either old value would count time
    // before this sync twice.
    timeModel_.SystemUptimeOffsetMillis = GetSystemUptimeMillis();
    timeModel_.IsSyncSuccessAtleastOnce = true;
    isServiceInSyncWithServerTime_ = true;
    Save();
    // Raised last, so handlers already read the new time and see the clock as available.
    EventOnServerSyncDone.Raise();
}

engine::Routine TimeProviderService::TimeSyncRoutine() {
    while (true) {
        if (clocks_.IsNetworkReachable()) {
            // Shared with the callback and the predicate, because an answer may arrive after this
            // round has moved on.
            auto request = std::make_shared<Request>();
            playFabService_.GetTime([request, alive = lifetime_.Token()](std::optional<backend::GetTimeResult> result) {
                // A late answer to a round that already gave up is ignored.
                if (!alive.Alive() || request->abandoned) return;
                request->answered = true;
                // The callback only stores the answer; the routine applies it, so once stopped it
                // changes no state.
                request->result = std::move(result);
            });
            const double askedAt = engine::Time::RealtimeSinceStartup();
            // A named awaitable: GCC 12 destroys a temporary predicate twice inside a loop's co_await.
            const engine::WaitUntil answeredOrTimedOut{[request, askedAt] {
                return request->answered || engine::Time::RealtimeSinceStartup() - askedAt + engine::Time::Epsilon >=
                                                Config::SYNC_ANSWER_TIMEOUT_SEC;
            }};
            co_await answeredOrTimedOut;
            if (!request->answered) request->abandoned = true;
            // An answer without a result counts as a failed round and leaves the model untouched.
            if (request->result) ApplySync(*request->result);
        }
        // Chosen after the round, so the first success already switches to the long wait. Before
        // that, an unanswered request costs 60 s of timeout plus 60 s here, about 120 s between
        // attempts.
        co_await engine::WaitRealtime{isServiceInSyncWithServerTime_ ? syncCoroutineYeldTimeSuccess_
                                                                     : syncCoroutineYeldTimeError_};
        if (isTimeSyncCoroutineStopped_) co_return;
    }
}

}  // namespace kq::lib::timeprovider

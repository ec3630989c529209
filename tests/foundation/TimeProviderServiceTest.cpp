/*
 * Drives TimeProviderService through starts, synchronisations, pauses, reboots and damaged files
 * without waiting for real time. The fixture hands the service fake clock sources and a scripted
 * backend, and a test moves time by changing those values, by running frames, or both. Queued
 * backend steps are used up before the fallback step applies, and delayed answers arrive while
 * frames run. Saved state passes from one run of the app to the next through tpsvc.dat in the
 * fixture's temporary folder. The key for that file comes from ClockFileKey, which has a table
 * test of its own.
 */
#include "foundation/timeprovider/TimeProviderService.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "TempFolder.hpp"
#include "foundation/backend/ScriptedBackendTime.hpp"
#include "foundation/coroutines/CoroutineService.hpp"
#include "foundation/files/FileHelper.hpp"
#include "foundation/text/Date.hpp"
#include "foundation/timeprovider/ClockFileKey.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"

namespace {

using kq::lib::backend::GetTimeResult;
using kq::lib::backend::IBackendTimeService;
using kq::lib::backend::ScriptedBackendTime;
using kq::lib::timeprovider::ClockFileKey;
using kq::lib::timeprovider::TimeProviderClocks;
using kq::lib::timeprovider::TimeProviderService;
using kq::lib::timeprovider::UtcTime;
using Step = ScriptedBackendTime::Step;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Dates are written day first: "01.03.2024 08:00:00" is 1 March, or 1709280000000 in Unix
// milliseconds. The parse result is dereferenced directly, so the text must be a valid date.
UtcTime At(const char* date) { return UtcTime(*kq::lib::Date::Parse(date)); }

// The app files settings the game ships, and a clock file written by the game before its key
// became a setting (BaseServerTimeUtcMillis 1709280000000, 2000 ms elapsed since that sync).
const std::string kShippedSettings = QB_SOURCE_DIR "/apps/appfiles";
const std::string kFileWrittenBefore = QB_SOURCE_DIR "/tests/foundation/fixtures/tpsvc-written-before.dat";

// Binary mode keeps the bytes exact for comparing and rewriting encrypted files. A file that
// cannot be opened gives an empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets (or with null, clears) the key's environment variable and restores it afterwards.
class KeyVariable {
public:
    explicit KeyVariable(const char* value) {
        // The old value is copied before Set runs, because changing the environment may invalidate
        // the pointer getenv returned.
        if (const char* old = std::getenv(ClockFileKey::EnvironmentVariable)) saved_ = old;
        Set(value);
    }
    ~KeyVariable() { Set(saved_ ? saved_->c_str() : nullptr); }
    // A copy would restore the variable a second time, possibly after another value had been set.
    KeyVariable(const KeyVariable&) = delete;
    KeyVariable& operator=(const KeyVariable&) = delete;

private:
    static void Set(const char* value) {
        if (value) {
            setenv(ClockFileKey::EnvironmentVariable, value, 1);
        } else {
            unsetenv(ClockFileKey::EnvironmentVariable);
        }
    }
    // Empty when the variable was not set at all, which the destructor restores by unsetting it. A
    // variable set to an empty text is a different state and is put back as such.
    std::optional<std::string> saved_;
};

// Forwards to the scripted backend and notes the real time of every request.
class RecordingBackend final : public IBackendTimeService {
public:
    explicit RecordingBackend(ScriptedBackendTime& inner) : inner_(inner) {}
    void GetTime(Callback callback) override {
        // Noted before forwarding, so a request counts even when the script never answers it. The
        // time moves with the frames, in steps of 0.25 s by default, which is why tests compare
        // gaps with a tolerance of 0.5 s.
        sentAt.push_back(engine::Time::RealtimeSinceStartup());
        inner_.GetTime(std::move(callback));
    }
    std::vector<double> sentAt;

private:
    ScriptedBackendTime& inner_;
};

class TimeProviderServiceTest : public ::testing::Test {
protected:
    // The scripted backend delivers its answers from the frame loop, so it has to be ticked along
    // with everything else.
    TimeProviderServiceTest() { loop.AddTickable(scripted); }
    // Whatever a test did, the key it used never reached the log.
    ~TimeProviderServiceTest() override {
        // An empty text is found at position 0 of any message, so without this return a test that
        // runs with no key would fail on each log entry.
        if (key.empty()) return;
        for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find(key), std::string::npos) << "key logged";
    }

    TimeProviderClocks Clocks() {
        TimeProviderClocks clocks;
        // The lambdas read the fixture's members at each call, so a test can move a clock under a
        // running service just by assigning to the member.
        clocks.UptimeMillis = [this] { return uptimeMs; };
        clocks.DeviceUtcNow = [this] { return deviceUtc; };
        clocks.IsNetworkReachable = [this] { return reachable; };
        return clocks;
    }

    // A new run of the app: a new service that starts loading.
    TimeProviderService& Start() {
        // The old service is destroyed before the new one is built, so two never exist side by
        // side and both react to the same application notifications.
        service.reset();
        service = std::make_unique<TimeProviderService>(coroutines, backend, Clocks(), folder.Path(), key);
        bool succeeded = false;
        service->StartLoading([&] { succeeded = true; }, [](const std::string&) { ADD_FAILURE() << "never fails"; });
        // Checked straight after the call with no frame in between: loading has to report success
        // before StartLoading returns, even when the backend has not answered.
        EXPECT_TRUE(succeeded);
        return *service;
    }

    // Real time passes with the app running, in frames of `step` seconds.
    void Run(double totalSeconds, double step = 0.25) {
        // The small tolerance absorbs rounding in the summed steps, which could otherwise add a
        // frame. Run(1) makes exactly four frames of 0.25 s. The clocks move before each frame, so
        // code running in the frame already sees the new time.
        for (double t = 0; t + 1e-9 < totalSeconds; t += step) {
            Pass(step);
            loop.RunFrame(step);
        }
    }
    // Real time passes without frames (app closed, device asleep or off).
    void Pass(double secondsPassed) {
        // Adding 0.5 rounds to the nearest millisecond for the non-negative spans used here, so a
        // product that lands just below a whole number is not cut down by one.
        const auto ms = milliseconds(static_cast<std::int64_t>(secondsPassed * 1000.0 + 0.5));
        uptimeMs += ms.count();
        deviceUtc += ms;
    }
    // The device clock keeps running while the device is off, but uptime starts again from zero.
    // Reboot(1000, 50) moves the device clock on by 1,050,000 ms and sets uptime to 50,000 ms.
    void Reboot(double offSeconds, double uptimeAtStartSeconds) {
        deviceUtc += milliseconds(static_cast<std::int64_t>((offSeconds + uptimeAtStartSeconds) * 1000));
        uptimeMs = static_cast<std::int64_t>(uptimeAtStartSeconds * 1000);
    }
    // Leaves the app in the orderly way, saving first. Tests that need an app that died call
    // service.reset() alone.
    void Quit() {
        service->SaveServiceState();
        service.reset();
    }
    void SucceedWith(UtcTime time) { scripted.Push(Step::Succeed(time)); }

    // Members are destroyed in reverse order, so the log outlives the service and everything the
    // service uses. The fixture's destructor body runs before that, while the service still
    // exists.
    engine::CaptureLogSink log;
    engine::FrameLoop loop;
    kq::lib::coroutines::CoroutineService coroutines{loop.Routines()};
    ScriptedBackendTime scripted;
    RecordingBackend backend{scripted};
    testing_support::TempFolder folder;
    std::int64_t uptimeMs = 5'000'000;  // booted 5000 s before the first start
    UtcTime deviceUtc = At("10.01.2024 12:00:00");
    bool reachable = true;
    // The key the clock file is written with: the shipped setting unless a test sets another.
    std::string key = ClockFileKey::Read(kShippedSettings);
    // Declared after the routines, backend, folder and clock values it depends on, so it is
    // destroyed before them.
    std::unique_ptr<TimeProviderService> service;
    const UtcTime serverTime = At("01.03.2024 08:00:00");
};

// Walks through both retry rhythms: a minute between rounds until the first success, an hour
// afterwards whatever the later results are.
TEST_F(TimeProviderServiceTest, FirstStartOfflineRetriesEveryMinuteThenHourlyAfterASuccess) {
    reachable = false;
    scripted.SetFallback(Step::Fail("ServiceUnavailable", "try later"));
    const UtcTime firstStart = deviceUtc;
    auto& clock = Start();
    EXPECT_EQ(clock.LoadingMessage(), "Syncronizing time...");
    EXPECT_EQ(clock.LoadingProgress(), 0.0f);
    Run(150);
    EXPECT_TRUE(backend.sentAt.empty()) << "no request while unreachable";
    EXPECT_EQ(clock.ServerTimeUtc(), firstStart + seconds(150));
    EXPECT_FALSE(clock.IsServerTimeAvailable());

    reachable = true;
    // Requests sent the moment the network returned would number three in 130 s, at 0, 60 and 120
    // s. Two shows that the wait already under way runs out first.
    Run(130);  // two failed rounds
    ASSERT_EQ(backend.sentAt.size(), 2u);
    EXPECT_NEAR(backend.sentAt[1] - backend.sentAt[0], 60.0, 0.5);
    EXPECT_TRUE(log.Contains("Getting playfab time failed. ServiceUnavailable: try later", engine::LogLevel::Warning));
    EXPECT_FALSE(clock.IsServerTimeAvailable());

    SucceedWith(serverTime);
    int syncs = 0;
    clock.EventOnServerSyncDone.Subscribe(this, [&] { ++syncs; });
    Run(61);
    ASSERT_EQ(backend.sentAt.size(), 3u);
    EXPECT_NEAR(backend.sentAt[2] - backend.sentAt[1], 60.0, 0.5);
    EXPECT_TRUE(clock.IsServerTimeAvailable());
    EXPECT_EQ(syncs, 1);
    EXPECT_TRUE(clock.Model().IsSyncSuccessAtleastOnce);
    // The answer arrives somewhere within the 61 s just run, so the clock may have moved on from
    // the server's time by less than that.
    const auto sinceSync = clock.ServerTimeUtc() - serverTime;
    EXPECT_GE(sinceSync, milliseconds(0));
    EXPECT_LT(sinceSync, seconds(61));

    // After the first success even failed rounds come hourly.
    scripted.Push(Step::Fail("Timeout", "slow"));
    // The pushed timeout serves the first hourly round and the failing fallback the second, so
    // neither succeeds and the time from the earlier sync stays available.
    Run(2 * 3600 + 10);
    ASSERT_EQ(backend.sentAt.size(), 5u);
    EXPECT_NEAR(backend.sentAt[3] - backend.sentAt[2], 3600.0, 0.5);
    EXPECT_NEAR(backend.sentAt[4] - backend.sentAt[3], 3600.0, 0.5);
    EXPECT_TRUE(clock.IsServerTimeAvailable());
}

TEST_F(TimeProviderServiceTest, TheClockFollowsUptimeNotTheDeviceClock) {
    SucceedWith(serverTime);
    auto& clock = Start();
    Run(1);
    ASSERT_TRUE(clock.IsServerTimeAvailable());
    const UtcTime synced = clock.ServerTimeUtc();
    // Moving only deviceUtc leaves uptime as it was, so the reported time must not move. The later
    // Pass advances both by 2.5 s, and only that span may show.
    deviceUtc += std::chrono::hours(5);  // the player changes the date
    EXPECT_EQ(clock.ServerTimeUtc(), synced);
    deviceUtc -= std::chrono::hours(30);
    Pass(2.5);
    EXPECT_EQ(clock.ServerTimeUtc(), synced + milliseconds(2500));
    EXPECT_EQ(clock.ServerTimeUtcUnix(),
              static_cast<std::int32_t>(std::chrono::floor<seconds>(synced + milliseconds(2500)).time_since_epoch().count()));
}

TEST_F(TimeProviderServiceTest, AReopenedAppContinuesFromTheFile) {
    SucceedWith(serverTime);
    Start();
    Run(1);
    const UtcTime beforeQuit = service->ServerTimeUtc();
    Quit();
    Pass(600);  // closed for ten minutes, no reboot

    // With no answer in the second run, the expected time can come only from the saved file plus
    // the 600 s that uptime advanced.
    scripted.SetFallback(Step::Locked());
    auto& clock = Start();
    EXPECT_EQ(clock.ServerTimeUtc(), beforeQuit + seconds(600));
    EXPECT_FALSE(clock.IsServerTimeAvailable()) << "no synchronisation in this run yet";
}

// What the clock shows at the next start, relative to the time that really passed since the
// synchronisation, for the ways the app can be left and the device restarted.
TEST_F(TimeProviderServiceTest, RebootCheckTable) {
    // Each case synchronises at uptime 5,000,000, lets 100 s pass, leaves the app, spends 1050 s
    // away and starts again. Real time since the sync is therefore 1,150,000 ms throughout.
    struct Case {
        const char* name;
        bool leftThroughBackground;  // else the app died without saving
        bool reboot;
        double clockShiftSeconds;  // device clock changed while the app was away
        std::int64_t expectedLeadMillis;  // server time minus real time since the sync
    };
    const std::int64_t uptimeAtSync = 5'000'000;
    // In the second case uptime restarts at 50,000 against a saved offset of 5,000,000, so the
    // clock shows -4,950,000 ms since the sync, which is 6,100,000 behind the real 1,150,000. A
    // clock set forward by an hour looks like a reboot, so the extra 3,600,000 ms enter the
    // result. Set back, or ahead by only 0.9 s, it does not, and uptime gives the exact span.
    const Case cases[] = {
        {"reboot after the background", true, true, 0, 0},
        // Nothing accounts for the time away, and the new uptime is far below the recorded offset.
        {"no recorded boot time, then a reboot", false, true, 0, -uptimeAtSync - 1'100'000},
        {"restart without a reboot: span within 1 s", true, false, 0, 0},
        {"clock set forward by an hour", true, false, 3600, 3'600'000},
        {"clock set back by an hour", true, false, -3600, 0},
        {"clock set forward by under a second", true, false, 0.9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must begin without a file, or it would continue from the state the previous
        // one saved.
        std::filesystem::remove(folder.File("tpsvc.dat"));
        uptimeMs = uptimeAtSync;
        deviceUtc = At("10.01.2024 12:00:00");
        SucceedWith(serverTime);
        Start();
        loop.RunFrame(0.0);  // the answer comes in the next frame, with no time passing
        ASSERT_TRUE(service->IsServerTimeAvailable());
        ASSERT_EQ(service->ServerTimeUtc(), serverTime);
        Pass(100);
        if (c.leftThroughBackground) {
            // Going to the background is what records the boot time that the next start compares
            // against. Without it, the file still holds what was written at the sync.
            engine::Application::NotifyPause(true);
        }
        service.reset();
        if (c.reboot) {
            Reboot(1000, 50);
        } else {
            Pass(1050);
        }
        // The shift is applied after the time away, so it changes the device clock alone and
        // leaves uptime untouched.
        deviceUtc += milliseconds(static_cast<std::int64_t>(c.clockShiftSeconds * 1000));
        scripted.SetFallback(Step::Locked());
        Start();
        const std::int64_t realMillis = 1'150'000;
        EXPECT_EQ((service->ServerTimeUtc() - serverTime).count(), realMillis + c.expectedLeadMillis);
        // A detected reboot clears the recorded boot time; without a record there is none to clear.
        const bool detected = c.leftThroughBackground && (c.reboot || c.clockShiftSeconds >= 1);
        EXPECT_EQ(service->Model().LastSystemRebootTimeMillis == 0, detected || !c.leftThroughBackground);
        EXPECT_EQ(service->Model().SystemUptimeOffsetMillis == 0, detected);
        engine::Application::NotifyPause(false);
        service.reset();
        scripted.SetFallback(Step::Device());
    }
}

// Whatever makes the file unreadable, the start must succeed with a state based on the device
// clock and write a readable file in its place.
TEST_F(TimeProviderServiceTest, ADamagedFileGivesAFreshSavedState) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> damage;
    };
    // A local copy, because the lambdas below can capture a local by value but not a member of the
    // fixture.
    const std::string pwd = key;
    const Case cases[] = {
        {"missing", [](const std::string& path) { std::filesystem::remove(path); }},
        {"empty", [](const std::string& path) { std::ofstream(path, std::ios::trunc); }},
        {"not encrypted", [](const std::string& path) { std::ofstream(path) << "{\"BaseServerTimeUtcMillis\":1}"; }},
        {"encrypted with another password",
         [](const std::string& path) { kq::lib::FileHelper::WriteEncryptedJsonFile("{}", "other", path); }},
        {"not JSON", [pwd](const std::string& path) { kq::lib::FileHelper::WriteEncryptedJsonFile("clock", pwd, path); }},
        {"wrong field type",
         [pwd](const std::string& path) {
             kq::lib::FileHelper::WriteEncryptedJsonFile("{\"BaseServerTimeUtcMillis\":\"soon\"}", pwd, path);
         }},
    };
    scripted.SetFallback(Step::Locked());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File("tpsvc.dat");
        // Gives the "missing" case a file to remove; the other cases overwrite it.
        std::ofstream(path) << "x";
        c.damage(path);
        // Uptime stays put while the device clock moves by 10 s, so a state surviving from the
        // previous case would show a time 10 s too early and fail.
        deviceUtc += seconds(10);
        Start();
        EXPECT_EQ(service->ServerTimeUtc(), deviceUtc);
        EXPECT_EQ(service->Model().SystemUptimeOffsetMillis, uptimeMs);
        const auto saved = kq::lib::FileHelper::ReadEncryptedJsonFile(path, pwd);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(*saved, kq::lib::serialization::JsonRecord::ToJson(service->Model()));
    }
}

TEST_F(TimeProviderServiceTest, TheFileHoldsTheFieldsInDeclarationOrder) {
    SucceedWith(serverTime);
    Start();
    // A frame of zero length lets the answer arrive without time passing, which makes the elapsed
    // field exactly 0 and keeps the offset at the starting uptime of 5,000,000. The boot time is 0
    // because the app has not been in the background.
    loop.RunFrame(0.0);
    const auto saved = kq::lib::FileHelper::ReadEncryptedJsonFile(folder.File("tpsvc.dat"), key);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, "{\"IsSyncSuccessAtleastOnce\":true,\"SystemUptimeOffsetMillis\":5000000,"
                      "\"ElapsedUptimeSinceLastSyncMillis\":0,\"LastSystemRebootTimeMillis\":0,"
                      "\"BaseServerTimeUtcMillis\":" +
                          std::to_string(kq::lib::timeprovider::UnixMillisOf(serverTime)) + "}");
}

TEST_F(TimeProviderServiceTest, AFailedSaveIsLoggedWithTheJsonAndThePath) {
    // A regular file stands where the service expects its folder, so nothing can be created
    // beneath it. The service is built by hand because Start always passes the fixture's own
    // folder.
    const std::string blocker = folder.File("not-a-folder");
    std::ofstream(blocker) << "file";
    scripted.SetFallback(Step::Locked());
    service = std::make_unique<TimeProviderService>(coroutines, backend, Clocks(), blocker, key);
    service->StartLoading([] {}, [](const std::string&) {});
    const std::string json = kq::lib::serialization::JsonRecord::ToJson(service->Model());
    EXPECT_TRUE(log.Contains("Unable to Save Encrypted file to disk | Json: '" + json + "' | Path: '" + blocker +
                                 "/tpsvc.dat'",
                             engine::LogLevel::Error));
    EXPECT_EQ(service->ServerTimeUtc(), deviceUtc) << "the state in memory stays in use";
}

// With a 60 s timeout and a 60 s wait, requests go out at 0, 120 and 240 s. The slow answer is due
// at 120 + 90 = 210 s, after its round gave up at 180 and before the third begins.
TEST_F(TimeProviderServiceTest, AnUnansweredRequestTimesOutAndALateAnswerIsIgnored) {
    scripted.Push(Step::Locked());
    scripted.Push(Step::Succeed(At("01.01.2030 00:00:00"), 90.0));  // answers after 90 s
    SucceedWith(serverTime);
    auto& clock = Start();
    Run(100);
    // The locked round gave up after 60 s, waited 60 s more: the second round is still pending.
    EXPECT_FALSE(clock.IsServerTimeAvailable());
    Run(100);
    ASSERT_EQ(backend.sentAt.size(), 2u);
    EXPECT_NEAR(backend.sentAt[1] - backend.sentAt[0], 120.0, 0.5);
    EXPECT_FALSE(clock.IsServerTimeAvailable()) << "the slow round timed out at 60 s";
    Run(70);  // the 2030 answer arrives late, then the third round succeeds
    ASSERT_EQ(backend.sentAt.size(), 3u);
    ASSERT_TRUE(clock.IsServerTimeAvailable());
    // Had the late answer been accepted, the difference would be years rather than seconds.
    EXPECT_LT(clock.ServerTimeUtc() - serverTime, seconds(70));
}

// A week is 604,800,000 ms, a size at which single-precision values lie 64 apart. A float anywhere
// in the calculation would therefore lose the extra 1, 2 or 3 ms.
TEST_F(TimeProviderServiceTest, MillisecondsStayExactAfterAWeekOffline) {
    scripted.SetFallback(Step::Locked());
    const UtcTime start = deviceUtc;
    auto& clock = Start();
    const std::int64_t week = 7LL * 24 * 3600 * 1000;
    for (const std::int64_t extra : {1, 2, 3, 999}) {
        uptimeMs = 5'000'000 + week + extra;
        EXPECT_EQ((clock.ServerTimeUtc() - start).count(), week + extra);
    }
}

TEST_F(TimeProviderServiceTest, TheBackgroundStopsTheRoutineAndTheForegroundRequestsAtOnce) {
    scripted.SetFallback(Step::Fail("E", "m"));
    auto& clock = Start();
    Run(1);
    ASSERT_EQ(backend.sentAt.size(), 1u);
    engine::Application::NotifyPause(true);
    EXPECT_FALSE(clock.IsSyncRunning());
    EXPECT_GT(clock.Model().LastSystemRebootTimeMillis, 0);
    // Frames keep running here, so the unchanged request count shows that the routine itself has
    // stopped, not merely that no frames reached it.
    Run(600);
    EXPECT_EQ(backend.sentAt.size(), 1u) << "no request while in the background";

    // Back in the foreground: the file is reloaded (the boot time stays recorded: no reboot check).
    engine::Application::NotifyPause(false);
    EXPECT_TRUE(clock.IsSyncRunning());
    // No frame has run since the notification, so the request must have been sent from within it.
    ASSERT_EQ(backend.sentAt.size(), 2u);
    EXPECT_GT(clock.Model().LastSystemRebootTimeMillis, 0);
    Run(61);
    EXPECT_EQ(backend.sentAt.size(), 3u);

    engine::Application::NotifyQuit();
    EXPECT_FALSE(clock.IsSyncRunning());
    EXPECT_EQ(clock.EventOnServerSyncDone.Count(), 0u);
}

// Read reports every failure in this table as an empty string. An empty environment value counts
// as not set, and a setting must be a non-empty text inside a JSON object.
TEST(ClockFileKeyTest, TheEnvironmentThenTheSettingsFileGiveTheKey) {
    struct Case {
        const char* name;
        const char* environment;             // null: not set
        std::optional<std::string> settings;  // clockfile.json's text; absent: no file
        std::string expected;
    };
    const Case cases[] = {
        {"settings file", nullptr, R"({"ClockFileKey": "from-file"})", "from-file"},
        {"environment wins", "from-env", R"({"ClockFileKey": "from-file"})", "from-env"},
        {"empty environment falls back to the file", "", R"({"ClockFileKey": "from-file"})", "from-file"},
        {"environment without a file", "from-env", std::nullopt, "from-env"},
        {"no file", nullptr, std::nullopt, ""},
        {"empty setting", nullptr, R"({"ClockFileKey": ""})", ""},
        {"no setting", nullptr, R"({"OtherKey": "x"})", ""},
        {"setting not a text", nullptr, R"({"ClockFileKey": 42})", ""},
        {"not JSON", nullptr, R"({"ClockFileKey": "from-file")", ""},
        {"not an object", nullptr, R"(["from-file"])", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempFolder appFiles;
        if (c.settings) std::ofstream(appFiles.File(ClockFileKey::SettingsFileName)) << *c.settings;
        const KeyVariable variable(c.environment);
        EXPECT_EQ(ClockFileKey::Read(appFiles.Path()), c.expected);
    }
}

TEST_F(TimeProviderServiceTest, AFileWrittenBeforeReadsWithTheShippedSetting) {
    // A value in the environment would win over both settings folders, and the loop would then not
    // test either of them.
    const KeyVariable noVariable(nullptr);
    // The settings file in the source and the copy the build ships beside the game.
    for (const std::string& settings : {kShippedSettings, std::string(QB_BINARY_DIR "/appfiles")}) {
        SCOPED_TRACE(settings);
        key = ClockFileKey::Read(settings);
        std::filesystem::copy_file(kFileWrittenBefore, folder.File("tpsvc.dat"),
                                   std::filesystem::copy_options::overwrite_existing);
        scripted.SetFallback(Step::Locked());
        Start();
        // A file that could not be decrypted would give a fresh state, with the base taken from
        // the device clock in January and the success flag false. These values prove that the old
        // file was really read.
        EXPECT_EQ(service->Model().BaseServerTimeUtcMillis, 1709280000000);
        EXPECT_EQ(service->Model().ElapsedUptimeSinceLastSyncMillis, 2000);
        EXPECT_TRUE(service->Model().IsSyncSuccessAtleastOnce);
        service.reset();
    }
}

TEST_F(TimeProviderServiceTest, AFileWrittenWithTheSettingsKeyReadsBackOnlyWithThatKey) {
    testing_support::TempFolder appFiles;
    std::ofstream(appFiles.File(ClockFileKey::SettingsFileName)) << R"({"ClockFileKey": "an-operator-key-1"})";
    const KeyVariable noVariable(nullptr);
    key = ClockFileKey::Read(appFiles.Path());
    ASSERT_EQ(key, "an-operator-key-1");
    SucceedWith(serverTime);
    Start();
    loop.RunFrame(0.0);
    Quit();
    const std::string written = ReadBytes(folder.File("tpsvc.dat"));
    ASSERT_FALSE(written.empty());

    scripted.SetFallback(Step::Locked());
    EXPECT_EQ(Start().Model().BaseServerTimeUtc(), serverTime) << "read back with the setting's key";
    service.reset();
    // Puts back the exact bytes of the first run, so the rejected file is known to be the one that
    // was just read successfully, whatever the start in between wrote.
    std::ofstream(folder.File("tpsvc.dat"), std::ios::binary | std::ios::trunc) << written;

    // Another key (the shipped one) cannot read it: the damaged-file path, a fresh state.
    key = ClockFileKey::Read(kShippedSettings);
    ASSERT_NE(key, "an-operator-key-1");
    Start();
    EXPECT_EQ(service->ServerTimeUtc(), deviceUtc);
    EXPECT_FALSE(service->Model().IsSyncSuccessAtleastOnce);
    // The fixture's destructor looks only for the key in use at the end, which is now the shipped
    // one, so the first key needs its own search.
    const auto entries = log.Entries();
    EXPECT_TRUE(std::none_of(entries.begin(), entries.end(), [](const auto& e) {
        return e.message.find("an-operator-key-1") != std::string::npos;
    })) << "the first key never reached the log";
}

// An empty key must switch off reading and writing alike: loading ignores the existing file, and
// neither the synchronisation nor the save in Quit changes a byte of it.
TEST_F(TimeProviderServiceTest, WithoutAKeyTheClockRunsWithoutItsFileAndSaysSo) {
    std::filesystem::copy_file(kFileWrittenBefore, folder.File("tpsvc.dat"));
    testing_support::TempFolder noSettings;
    const KeyVariable noVariable(nullptr);
    key = ClockFileKey::Read(noSettings.Path());
    ASSERT_TRUE(key.empty());
    SucceedWith(serverTime);
    auto& clock = Start();
    EXPECT_TRUE(log.Contains(TimeProviderService::MissingKeyError, engine::LogLevel::Error));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(clock.Model().BaseServerTimeUtcMillis, kq::lib::timeprovider::UnixMillisOf(deviceUtc))
        << "the saved state is not read";
    loop.RunFrame(0.0);
    EXPECT_EQ(clock.ServerTimeUtc(), serverTime) << "the clock still synchronises";
    Quit();
    EXPECT_EQ(ReadBytes(folder.File("tpsvc.dat")), ReadBytes(kFileWrittenBefore)) << "the file is left as it was";
}

}  // namespace

// The lives stand-in on the game clock: after its first load it counts the record's durations down
// as the clock moves, loads the lives again once the next life is due (never twice at once, again
// after a load that failed), announces the countdown every second below the cap or while unlimited
// lives run, stays idle at the cap, and stops watching when it is reset.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "apps/standins/MetaStandIns.hpp"
#include "foundation/backend/UpdatedLivesSignal.hpp"
#include "foundation/backend/UpdatedLivesStateSignal.hpp"
#include "foundation/coroutines/CoroutineService.hpp"
#include "foundation/timeprovider/IServerClock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"

namespace {

namespace lb = kq::lib::backend;
using kq::lib::timeprovider::UtcTime;
using std::chrono::milliseconds;

// The game clock as the test moves it.
class Clock final : public kq::lib::timeprovider::IServerClock {
public:
    UtcTime ServerTimeUtc() const override { return now; }
    // A fixed start keeps the countdowns independent of the machine's clock. Time moves when a
    // test changes this value.
    UtcTime now = kq::lib::timeprovider::UtcFromUnixMillis(1'700'000'000'000);
};

// Keeps every lives load the stand-in sends; the test answers them.
class LivesBackend final : public lb::IPlayFabService {
public:
    // Requests other than GetLivesData are dropped without an answer, so the sizes checked below
    // count lives loads alone.
    void ExecuteCloudScript(lb::CloudScriptAction action, std::optional<lb::CloudScriptParameter>, std::optional<bool>,
                            std::optional<lb::CloudScriptRevisionOption>, std::optional<int>, Callback callback, bool,
                            lb::ActionExecutionType) override {
        if (action == lb::CloudScriptAction::GetLivesData) loads.push_back(std::move(callback));
    }
    void Answer(const std::string& record) {
        // The callback is copied out first, because it may start another load, and growing the
        // vector would move the element being called. at() throws when no load is waiting.
        auto callback = loads.at(answered++);
        callback(lb::ExecuteCloudScriptResult{"", record, std::nullopt});
    }
    // An empty result is how a failed call reaches the service.
    void Fail() { loads.at(answered++)(std::nullopt); }
    // Answered callbacks stay in the list, so its size is the number of loads sent so far and
    // `answered` is the index of the next one to answer.
    std::vector<Callback> loads;
    std::size_t answered = 0;
};

// The maximum is fixed at 5, so an amount of 5 is the cap. Record(3, 10) means three lives with
// the next due in ten seconds.
std::string Record(int amount, int secondsToNextLife, int unlimited = 0) {
    return "{\"amount\":" + std::to_string(amount) + ",\"maxLives\":5,\"secondsToNextLife\":" +
           std::to_string(secondsToNextLife) + ",\"unlimitedLivesDuration\":" + std::to_string(unlimited) +
           ",\"secondsToFullLives\":" + std::to_string(secondsToNextLife) + "}";
}

class LivesStandInTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the service already exists. The signals are
    // declared before the subscription and before any test starts a load.
    LivesStandInTest() {
        bus.DeclareSignal<lb::UpdatedLivesSignal>();
        bus.DeclareSignal<lb::UpdatedLivesStateSignal>();
        bus.Subscribe<lb::UpdatedLivesSignal>(this, [this](const lb::UpdatedLivesSignal&) { ++updates; });
    }
    // Starts the service and answers its first load with `record`.
    void Start(const std::string& record) {
        bool loaded = false;
        lives.StartLoading([&] { loaded = true; }, [](const std::string& error) { ADD_FAILURE() << error; });
        ASSERT_EQ(backend.loads.size(), 1u);
        backend.Answer(record);
        // A frame of zero length lets the loop run without moving the clock, so the countdown
        // still starts from the full duration.
        loop.RunFrame(0.0);
        ASSERT_TRUE(loaded);
        // Announcements made by the load itself are cleared, so tests count those that come from
        // passing time.
        updates = 0;
    }
    // Real time and the game clock move on together, in frames of a quarter second.
    void Pass(double seconds) {
        for (double t = 0; t + 1e-9 < seconds; t += 0.25) {
            // The clock moves before the frame runs, so the routines in that frame see the new
            // time. Pass(4) makes 16 such frames.
            clock.now += milliseconds(250);
            loop.RunFrame(0.25);
        }
    }

    engine::CaptureLogSink log;
    engine::FrameLoop loop;
    kq::lib::coroutines::CoroutineService coroutines{loop.Routines()};
    di::SignalBus bus;
    Clock clock;
    LivesBackend backend;
    // The service is declared after the bus, backend, clock and coroutines it is given, so it is
    // built after them and destroyed before them.
    kq::standins::LivesService lives{bus, &backend, &clock, &coroutines};
    int updates = 0;
};

TEST_F(LivesStandInTest, BelowTheCapTheCountdownMovesAndTheDueLifeIsLoadedOnce) {
    Start(Record(3, 10));
    EXPECT_TRUE(lives.IsMonitoring());
    Pass(4);
    EXPECT_EQ(lives.SecondsToNextLife(), 6) << "the record's duration counts down on the game clock";
    EXPECT_GE(updates, 4) << "the countdown is announced every second";
    // 10.5 seconds have now passed of a wait of 10. The countdown stays at 0 and does not go below
    // it, and the load waits for the next one-second check.
    Pass(6.5);
    EXPECT_EQ(lives.SecondsToNextLife(), 0);
    EXPECT_EQ(backend.loads.size(), 1u) << "the life is due only once its second has passed";
    Pass(1);
    ASSERT_EQ(backend.loads.size(), 2u) << "the due life is loaded";
    EXPECT_TRUE(lives.IsLoading());
    Pass(5);
    EXPECT_EQ(backend.loads.size(), 2u) << "no second load while one is on its way";
    EXPECT_EQ(lives.Lives(), 3) << "the client never adds a life itself";
    backend.Answer(Record(4, 1800));
    EXPECT_FALSE(lives.IsLoading());
    EXPECT_EQ(lives.Lives(), 4);
    EXPECT_EQ(lives.SecondsToNextLife(), 1800);
    Pass(10);
    EXPECT_EQ(backend.loads.size(), 2u);
}

TEST_F(LivesStandInTest, ALoadThatFailedIsTriedAgainAtTheNextSecond) {
    Start(Record(0, 2));
    Pass(4);
    ASSERT_EQ(backend.loads.size(), 2u);
    backend.Fail();
    EXPECT_FALSE(lives.IsLoading());
    EXPECT_EQ(lives.Lives(), 0) << "a failed load keeps the old record";
    // A little over a second is enough for exactly one more check, so one retry is expected and
    // not several.
    Pass(1.25);
    ASSERT_EQ(backend.loads.size(), 3u);
    // Text that is not a record counts as a failed load: it is logged as a warning and tried again
    // at the next check.
    backend.Answer("not a record");
    EXPECT_TRUE(log.Contains("Can't process lives data from playfab: not a record", engine::LogLevel::Warning));
    Pass(1.25);
    ASSERT_EQ(backend.loads.size(), 4u);
    backend.Answer(Record(1, 1800));
    EXPECT_EQ(lives.Lives(), 1);
    EXPECT_EQ(lives.State(), lb::LivesState::Recharging);
}

TEST_F(LivesStandInTest, AtTheCapTheWatchIsIdle) {
    Start(Record(5, 0));
    Pass(30);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(backend.loads.size(), 1u);
}

TEST_F(LivesStandInTest, UnlimitedLivesAreAnnouncedEverySecondUntilTheirEndAndNeverLoaded) {
    Start(Record(0, 0, 5));
    // The record holds 0 lives, so three are available purely because of the unlimited period.
    // Once it ends, even one is refused.
    EXPECT_TRUE(lives.AreLivesAvailable(3));
    Pass(3);
    EXPECT_EQ(lives.SecondsToUnlimitedLivesEnd(), 2);
    EXPECT_GE(updates, 3);
    EXPECT_EQ(backend.loads.size(), 1u) << "no load while unlimited lives run";
    Pass(2);
    EXPECT_FALSE(lives.HasUnlimitedLives()) << "the period ends on the game clock";
    EXPECT_FALSE(lives.AreLivesAvailable(1));
    Pass(1.5);
    EXPECT_EQ(backend.loads.size(), 2u) << "after the period a life below the cap is due";
}

TEST_F(LivesStandInTest, AResetStopsTheWatch) {
    Start(Record(2, 3));
    bool reset = false;
    lives.Reset([&] { reset = true; }, [](const std::string&) {});
    EXPECT_TRUE(reset);
    EXPECT_FALSE(lives.IsMonitoring());
    // Cleared after the reset, so an announcement made by the reset itself does not count.
    updates = 0;
    // The next life was due after 3 seconds, so a watch still running would have sent a second
    // load well within these 10.
    Pass(10);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(backend.loads.size(), 1u);
}

}  // namespace

// The focus signals from the application's pause notifications, with a fake real-time clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/focus/AppFocusManager.hpp"
#include "foundation/focus/AppReturnedFromBackgroundSignal.hpp"
#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Log.hpp"

namespace {

using namespace std::chrono_literals;
using kq::lib::TimeSpan;

class FocusFixture : public ::testing::Test {
protected:
    // Both signals are declared and subscribed before the manager is initialized, so the handlers
    // are in place for the first notification.
    void SetUp() override {
        bus.DeclareSignal<kq::lib::AppWentToBackgroundSignal>();
        bus.DeclareSignal<kq::lib::AppReturnedFromBackgroundSignal>();
        bus.Subscribe<kq::lib::AppWentToBackgroundSignal>(this, &FocusFixture::OnWent);
        bus.Subscribe<kq::lib::AppReturnedFromBackgroundSignal>(this, &FocusFixture::OnReturned);
        manager.Initialize();
    }
    // std::to_string writes six decimals, so 12.25 becomes "12.250000". The time is read inside
    // the handler, which shows that the signal fires during NotifyPause, before the test moves the
    // clock on.
    void OnWent() { events.push_back("went@" + std::to_string(now)); }
    void OnReturned(const kq::lib::AppReturnedFromBackgroundSignal& s) {
        events.push_back("returned");
        away.push_back(s.TimeInBackground);
    }

    double now = 0.0;
    di::SignalBus bus;
    // The manager reads the clock through this lambda, so a test moves time by assigning now. The
    // clock and the bus are declared above the manager because members are destroyed in reverse
    // order and it refers to both.
    kq::lib::AppFocusManager manager{bus, [this] { return now; }};
    std::vector<std::string> events;
    std::vector<TimeSpan> away;
};

TEST_F(FocusFixture, ThirtySecondsAway) {
    engine::CaptureLogSink log;
    now = 12.25;
    engine::Application::NotifyPause(true);
    now = 42.25;
    engine::Application::NotifyPause(false);
    EXPECT_EQ(events, (std::vector<std::string>{"went@12.250000", "returned"}));
    ASSERT_EQ(away.size(), 1u);
    // 42.25 - 12.25 is exactly 30 in binary floating point, so the comparison needs no tolerance.
    EXPECT_EQ(away[0], TimeSpan(30s));
    EXPECT_TRUE(log.Contains("Application was in background for 00:00:30", engine::LogLevel::Info));
}

// With no pause before it, the leaving time counts as zero, so the whole clock value is reported:
// 3.5 - 0 gives 3500 ms.
TEST_F(FocusFixture, ResumeWithoutPauseCarriesTheTimeSinceStart) {
    now = 3.5;
    engine::Application::NotifyPause(false);
    ASSERT_EQ(away.size(), 1u);
    EXPECT_EQ(away[0], TimeSpan(3500ms));
}

TEST_F(FocusFixture, ASecondPauseOverwritesTheLeavingTime) {
    engine::CaptureLogSink log;
    now = 10.0;
    engine::Application::NotifyPause(true);
    now = 20.0;
    engine::Application::NotifyPause(true);
    now = 20.75;
    engine::Application::NotifyPause(false);
    EXPECT_EQ(events, (std::vector<std::string>{"went@10.000000", "went@20.000000", "returned"}));
    ASSERT_EQ(away.size(), 1u);
    EXPECT_EQ(away[0], TimeSpan(750ms));
    // A fraction is written with seven digits, while the whole 30 seconds in the earlier test show
    // none.
    EXPECT_TRUE(log.Contains("Application was in background for 00:00:00.7500000"));
}

TEST(AppFocusManager, NotListeningAfterItIsGone) {
    di::SignalBus bus;
    bus.DeclareSignal<kq::lib::AppWentToBackgroundSignal>();
    bus.DeclareSignal<kq::lib::AppReturnedFromBackgroundSignal>();
    int fired = 0;
    bus.Subscribe<kq::lib::AppWentToBackgroundSignal>(&fired, [&fired] { ++fired; });
    {
        // The inner block ends the manager's life while the bus and the application's
        // notifications go on. Only the pause inside it may count, so a manager that stayed hooked
        // up would raise fired above 1 or be called after its destruction.
        kq::lib::AppFocusManager manager(bus, [] { return 1.0; });
        manager.Initialize();
        engine::Application::NotifyPause(true);
    }
    engine::Application::NotifyPause(true);
    engine::Application::NotifyPause(false);
    EXPECT_EQ(fired, 1);
}

}  // namespace

/*
 * Runs the schedulables manager against a server clock set by hand and a frame loop that supplies
 * game time. JSON entries are read through the class registry into configurations, Initialize
 * turns those into a schedule of windows, and two signal subscriptions note openings and closings
 * in one list. Server time decides which windows are open, while game time decides when the
 * manager looks. A test therefore moves the clock first, then runs about a second of frames, and
 * then takes the noted events.
 */
#include "foundation/schedulables/SchedulablesManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/schedulables/SchedulableEndedSignal.hpp"
#include "foundation/schedulables/SchedulableStartedSignal.hpp"
#include "foundation/schedulables/SchedulablesInstaller.hpp"
#include "foundation/schedulables/ScheduleRegistration.hpp"
#include "foundation/schedulables/standins/CollectionEvent.hpp"
#include "foundation/schedulables/standins/GlitterFeverChallenge.hpp"
#include "backend/shop/Offers.hpp"
#include "backend/shop/ShopConfiguration.hpp"
#include "foundation/text/Date.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"

namespace {

using namespace kq::lib::schedulables;
using kq::lib::configuration::IConfiguration;
using kq::lib::shop::schedulables::SchedulableOffer;
using kq::lib::timeprovider::IServerClock;
using kq::lib::timeprovider::UtcTime;
using kq::qb::bubbleshooter::challenges::GlitterFeverChallenge;
using kq::qb::events::CollectionEvent;

// Dereferences the parse result without a check, so the text must be a real date in the
// day.month.year hour:minute:second form.
UtcTime At(const std::string& date) { return UtcTime(*kq::lib::Date::Parse(date)); }

// Stands still until a test assigns `now`; running frames does not advance it.
struct FakeClock final : IServerClock {
    UtcTime now{};
    UtcTime ServerTimeUtc() const override { return now; }
};

// One schedule entry as JSON.
std::string Entry(const std::string& id, const std::string& type, const std::string& start, const std::string& end,
                  const std::string& teaserStart = "", const std::string& teaserEnd = "", const std::string& data = "") {
    // Only `data` goes through the JSON writer, which quotes and escapes it, so {} arrives as a
    // string holding {} and not as an object. The other arguments are pasted in raw and must not
    // contain quotes or backslashes.
    return R"({"id":")" + id + R"(","type":")" + type + R"(","startDateUtc":")" + start + R"(","endDateUtc":")" +
           end + R"(","teaserStartDateUtc":")" + teaserStart + R"(","teaserEndDateUtc":")" + teaserEnd +
           R"(","data":)" + kq::lib::serialization::Json(data).dump() + "}";
}

const std::string kOffer = ScheduleClassNames::SchedulableOffer;
const std::string kEvent = ScheduleClassNames::CollectionEvent;
const std::string kChallenge = ScheduleClassNames::GlitterFeverChallenge;

// Gives each test its own registry, clock, containers and manager, with the log captured before
// the constructor body runs.
class SchedulablesManagerTest : public ::testing::Test {
protected:
    SchedulablesManagerTest() {
        RegisterScheduleClasses(registry);
        kq::lib::shop::RegisterShopClasses(registry);  // the offer class of the offer schedule
        root.Bind<IServerClock>().FromInstance(clock);
        root.Bus().DeclareSignal<SchedulableStartedSignal>();
        root.Bus().DeclareSignal<SchedulableEndedSignal>();
        root.Start();
        // The manager lives in a sub-container but finds the clock in the root, and its signals
        // reach the subscribers on the root's bus.
        auto& sub = root.CreateSubContainer([](di::Container& c) { SchedulablesInstaller().InstallBindings(c); });
        manager = &sub.Resolve<SchedulablesManager>();
        loop.AddTickable(*manager);
        // Subscribed before any Initialize, because Initialize itself already announces the
        // windows that are open at that moment.
        root.Bus().Subscribe<SchedulableStartedSignal>(this, [this](const SchedulableStartedSignal& s) {
            events.push_back("started " + s.Schedulable()->Id());
        });
        root.Bus().Subscribe<SchedulableEndedSignal>(this, [this](const SchedulableEndedSignal& s) {
            events.push_back("ended " + s.Schedulable()->Id());
        });
    }
    // The time scale is static and would leak into later tests if one left it at 0.
    ~SchedulablesManagerTest() override { engine::Time::SetTimeScale(1.0f); }

    // The configuration of class T read from JSON, or null when it is unreadable.
    template <class T = ScheduledShopOffersSchedule>
    std::shared_ptr<const SchedulablesConfiguration> Config(const std::vector<std::string>& entries) {
        std::string text = R"({"schedule":[)";
        // The comma goes before each entry but the first, so an empty list still yields valid
        // JSON.
        for (std::size_t i = 0; i < entries.size(); ++i) text += (i ? "," : "") + entries[i];
        text += "]}";
        auto config = std::make_shared<T>();
        std::string error;
        // One unreadable entry makes the whole configuration null, and the error text is dropped.
        // Initialize skips a null configuration, so a test that needs the entries has to check for
        // null itself.
        if (!registry.Read<IConfiguration>(kq::lib::serialization::Json::parse(text), *config, error)) return nullptr;
        return config;
    }
    void Initialize(std::vector<std::shared_ptr<const SchedulablesConfiguration>> configs) {
        manager->Initialize(configs);
    }
    // One second of game time in 60 frames.
    void RunSecond() { loop.RunFrames(60); }
    // Empties the list as it returns it, so each check sees just the events since the previous
    // take.
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }
    // Runs the generator to its end and keeps the order in which it yields.
    template <class T>
    std::vector<std::string> Ids(kq::lib::utils::Generator<std::shared_ptr<T>> items) {
        std::vector<std::string> ids;
        for (const auto& item : items) ids.push_back(item->Id());
        return ids;
    }

    engine::CaptureLogSink log;
    engine::FrameLoop loop;
    kq::lib::registry::ClassRegistry registry;
    FakeClock clock;
    di::Container root;
    // Points into the sub-container, which owns the manager.
    SchedulablesManager* manager = nullptr;
    std::vector<std::string> events;
};

TEST_F(SchedulablesManagerTest, NothingIsAnnouncedBeforeInitialize) {
    clock.now = At("11.01.2024 12:00:00");
    for (int i = 0; i < 3; ++i) RunSecond();
    EXPECT_TRUE(events.empty());
    // -1 means the manager is off: the three seconds of frames above did not move the timer.
    EXPECT_EQ(manager->Timer(), -1.0f);
}

TEST_F(SchedulablesManagerTest, AWindowOpensAtItsStartAndClosesAtItsEnd) {
    clock.now = At("10.01.2024 11:59:59");
    Initialize({Config({Entry("offer", kOffer, "10.01.2024 12:00:00", "12.01.2024 12:00:00", "", "", "{}")})});
    // One second before its start the window is listed as scheduled, and nothing has been
    // announced.
    EXPECT_EQ(Ids(manager->GetScheduled<SchedulableOffer>()), std::vector<std::string>{"offer"});
    EXPECT_TRUE(TakeEvents().empty());

    // The start instant belongs to the window. Once open, it moves from the scheduled items to the
    // active ones.
    clock.now = At("10.01.2024 12:00:00");
    RunSecond();
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"started offer"});
    EXPECT_TRUE(Ids(manager->GetScheduled<SchedulableOffer>()).empty());
    ASSERT_NE(manager->GetActiveSchedulable<SchedulableOffer>(), nullptr);
    EXPECT_EQ(manager->GetActiveSchedulable<GlitterFeverChallenge>(), nullptr);

    // One second before the end the window is still open.
    clock.now = At("12.01.2024 11:59:59");
    RunSecond();
    EXPECT_TRUE(TakeEvents().empty());
    clock.now = At("12.01.2024 12:00:00");  // the end instant is outside the window
    RunSecond();
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"ended offer"});
    // An ended window leaves the schedule altogether and is not kept as history.
    EXPECT_TRUE(manager->Schedule().empty());
    EXPECT_EQ(manager->GetActiveSchedulables().Count(), 0u);
}

TEST_F(SchedulablesManagerTest, PastWindowsDropSilentlyAndEqualStartsKeepConfigurationOrder) {
    // On 5 January "past" is already over and is dropped without a start or an end. The others
    // sort by start: "early" on the 3rd, then "b" and "a", which both start on the 4th and keep
    // the order in which their configurations were passed.
    clock.now = At("05.01.2024 00:00:00");
    Initialize({Config<ChallengesConfiguration>({Entry("past", kChallenge, "01.01.2024 00:00:00", "02.01.2024 00:00:00"),
                                                 Entry("b", kChallenge, "04.01.2024 00:00:00", "09.01.2024 00:00:00")}),
                nullptr,  // an absent configuration is skipped
                Config({Entry("a", kOffer, "04.01.2024 00:00:00", "09.01.2024 00:00:00"),
                        Entry("early", kOffer, "03.01.2024 00:00:00", "09.01.2024 00:00:00")})});
    // No frame has run yet, so these announcements come from Initialize.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"started early", "started b", "started a"}));
    EXPECT_EQ(manager->Schedule().size(), 3u);
    // Initialize leaves the timer at 0, so the next check is a full second of game time away.
    EXPECT_EQ(manager->Timer(), 0.0f);
}

TEST_F(SchedulablesManagerTest, ATeaserBeforeItsEventIsAnnouncedThenEndsAsTheEventStarts) {
    // The teaser window runs from the 1st to the 3rd and the event from the 3rd to the 10th, so
    // only the teaser is open now. Its signal carries the event's id, which is why the text reads
    // the same for both windows.
    clock.now = At("02.01.2024 10:00:00");
    Initialize({Config<CollectionEventsSchedule>({Entry("event", kEvent, "03.01.2024 00:00:00", "10.01.2024 00:00:00",
                                                        "01.01.2024 00:00:00", "03.01.2024 00:00:00")})});
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"started event"});
    EXPECT_EQ(Ids(manager->GetActiveTeasers<CollectionEvent>()), std::vector<std::string>{"event"});
    // An open teaser is not counted among the active schedulables.
    EXPECT_EQ(manager->GetActiveSchedulables().Count(), 0u);
    // Kept to show later that the event window hands out this same object.
    const auto teased = manager->GetActiveTeaser<CollectionEvent>();
    ASSERT_NE(teased, nullptr);
    EXPECT_TRUE(teased->IsTeasingActive());

    clock.now = At("03.01.2024 00:00:00");
    RunSecond();
    // One check handles both changes at the shared instant: the event is announced as started
    // before its teaser is announced as ended.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"started event", "ended event"}));
    EXPECT_EQ(manager->GetActiveSchedulable<CollectionEvent>(), teased) << "both windows carry one object";
    EXPECT_EQ(manager->GetActiveTeasers().Count(), 0u);
}

TEST_F(SchedulablesManagerTest, ATeaserStillOpenEndsWithItsEvent) {
    clock.now = At("05.01.2024 00:00:00");
    Initialize({Config<CollectionEventsSchedule>({Entry("event", kEvent, "03.01.2024 00:00:00", "10.01.2024 00:00:00",
                                                        "01.01.2024 00:00:00", "20.01.2024 00:00:00")})});
    // On the 5th both windows are open, so the same id is announced twice.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"started event", "started event"}));
    clock.now = At("10.01.2024 00:00:00");
    RunSecond();
    // The teaser's own end is the 20th, but the event's end on the 10th closes it as well.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"ended event", "ended event"}));
    EXPECT_EQ(manager->GetActiveTeasers().Count(), 0u);
}

TEST_F(SchedulablesManagerTest, EveryTeaserIsVisitedWhateverComesBefore) {
    clock.now = At("02.01.2024 00:00:00");
    // "first" starts first but teases later; "second" is teasing now.
    Initialize({Config<CollectionEventsSchedule>(
        {Entry("first", kEvent, "05.01.2024 00:00:00", "09.01.2024 00:00:00", "03.01.2024 00:00:00", "05.01.2024 00:00:00"),
         Entry("second", kEvent, "06.01.2024 00:00:00", "09.01.2024 00:00:00", "01.01.2024 00:00:00", "06.01.2024 00:00:00")})});
    // A walk over the schedule that stopped at "first", whose teaser opens on the 3rd, would miss
    // the teaser of "second".
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"started second"});
    EXPECT_EQ(Ids(manager->GetActiveTeasers<CollectionEvent>()), std::vector<std::string>{"second"});
}

TEST_F(SchedulablesManagerTest, AFailedInitializeLeavesEverythingAsItWas) {
    clock.now = At("05.01.2024 00:00:00");
    // Never initialised: a failure keeps the manager off.
    const auto uncreatable = Config({Entry("odd", ScheduleClassNames::ChallengesConfiguration, "01.01.2024 00:00:00",
                                           "09.01.2024 00:00:00")});
    // The configuration reads without error although its entry names a class that cannot be
    // created as a schedulable; that shows up only in Initialize.
    ASSERT_NE(uncreatable, nullptr);
    Initialize({uncreatable});
    EXPECT_TRUE(log.Contains("Failed initializing schedulables: ", engine::LogLevel::Error));
    // The timer is still -1, so the second of frames below triggers no check.
    EXPECT_EQ(manager->Timer(), -1.0f);
    RunSecond();
    EXPECT_TRUE(events.empty());

    // A failed attempt does not block a later one on the same manager.
    Initialize({Config({Entry("open", kOffer, "01.01.2024 00:00:00", "09.01.2024 00:00:00")})});
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"started open"});
    // A copy, so that it can be compared after the next call.
    const auto before = manager->Schedule();
    // The valid "new" comes before the entry that fails, which shows that a schedule is taken over
    // as a whole or not at all.
    Initialize({Config({Entry("new", kOffer, "01.01.2024 00:00:00", "09.01.2024 00:00:00")}), uncreatable});
    RunSecond();
    RunSecond();
    EXPECT_TRUE(TakeEvents().empty()) << "the open window is not announced again";
    EXPECT_EQ(manager->Schedule(), before);
    EXPECT_EQ(manager->GetActiveSchedulables().Count(), 1u);
}

TEST_F(SchedulablesManagerTest, UnknownTypesAreSkippedAndOffPatternDatesMakeTheConfigurationAbsent) {
    clock.now = At("05.01.2024 00:00:00");
    // An unknown type costs only its own entry; the one after it is still scheduled.
    Initialize({Config({Entry("nope", "KQ.QB.Nope.Feature", "01.01.2024 00:00:00", "09.01.2024 00:00:00"),
                        Entry("kept", kOffer, "01.01.2024 00:00:00", "09.01.2024 00:00:00")})});
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"started kept"});

    struct Case {
        const char* name;
        std::string entry;
        bool readable;
    };
    // Dates must match the pattern and exist: April has 30 days, so the 31st is refused. The text
    // "soon" is a fault only where the entry's class has teasers; elsewhere the teaser fields are
    // ignored and the entry stays readable.
    const Case cases[] = {
        {"ISO date", Entry("x", kOffer, "2024-01-01 00:00:00", "09.01.2024 00:00:00"), false},
        {"no seconds", Entry("x", kOffer, "01.01.2024 00:00", "09.01.2024 00:00:00"), false},
        {"impossible day", Entry("x", kOffer, "01.01.2024 00:00:00", "31.04.2024 00:00:00"), false},
        {"off-pattern teaser of a teaser class", Entry("x", kEvent, "01.01.2024 00:00:00", "09.01.2024 00:00:00", "soon", ""), false},
        {"teaser texts of another class are not read", Entry("x", kOffer, "01.01.2024 00:00:00", "09.01.2024 00:00:00", "soon", ""), true},
        {"unknown class: teaser texts not read", Entry("x", "KQ.Nope", "01.01.2024 00:00:00", "09.01.2024 00:00:00", "soon", ""), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Config({c.entry}) != nullptr, c.readable) << c.name;
    }
}

TEST_F(SchedulablesManagerTest, GameTimeDrivesTheChecksAndTheExcessIsDropped) {
    clock.now = At("01.01.2024 00:00:00");
    Initialize({Config({Entry("w", kOffer, "01.01.2024 00:00:05", "09.01.2024 00:00:00")})});
    // The window opened five seconds ago by server time, so from here on only game time holds its
    // announcement back.
    clock.now = At("01.01.2024 00:00:10");
    engine::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 5; ++i) RunSecond();
    EXPECT_TRUE(events.empty()) << "no window opens while the time scale is 0";
    // Frames at scale 0 add nothing to the timer, however many run.
    EXPECT_EQ(manager->Timer(), 0.0f);

    engine::Time::SetTimeScale(1.0f);
    // 0.7 s is short of the one-second interval, so no check happens yet.
    loop.RunFrame(0.7);
    EXPECT_FLOAT_EQ(manager->Timer(), 0.7f);
    EXPECT_TRUE(events.empty());
    loop.RunFrame(0.7);  // 1.4 s: check, and the 0.4 s beyond is dropped
    // Exactly 0 and not 0.4: the following check again needs a full second.
    EXPECT_EQ(manager->Timer(), 0.0f);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"started w"});
}

TEST(ScheduledFeatureStandIns, ParseRules) {
    struct Case {
        const char* data;
        bool offer, event, challenge;
    };
    // Empty text and broken JSON are refused by the three classes. An empty object is enough for
    // an offer or an event, but a challenge also needs a level count above 0 or a non-empty power
    // list; either one alone will do, as the two rows before the last show.
    const Case cases[] = {
        {"", false, false, false},
        {"{}", true, true, false},
        {R"({"progressionLevels":0,"powersPerLevel":[]})", true, true, false},
        {R"({"progressionLevels":3})", true, true, true},
        {R"({"powersPerLevel":[1,2]})", true, true, true},
        {"not json", false, false, false},
    };
    engine::CaptureLogSink log;
    for (const Case& c : cases) {
        // Built anew for each row, because an offer that has parsed once accepts empty data
        // afterwards and would spoil the results.
        SchedulableOffer offer;
        CollectionEvent event;
        GlitterFeverChallenge challenge;
        EXPECT_EQ(offer.ParseConfigurationData(c.data), c.offer) << c.data;
        EXPECT_EQ(event.ParseConfigurationData(c.data), c.event) << c.data;
        EXPECT_EQ(challenge.ParseConfigurationData(c.data), c.challenge) << c.data;
    }
    // An offer keeps its settings when later data is empty.
    SchedulableOffer offer;
    ASSERT_TRUE(offer.ParseConfigurationData(R"({"catalogItemID":"weekend_offer"})"));
    EXPECT_TRUE(offer.ParseConfigurationData(""));
    EXPECT_EQ(offer.Config()->catalogItemID, "weekend_offer");
}

}  // namespace

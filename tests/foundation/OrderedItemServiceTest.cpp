/*
 * Drives OrderedItemService with scripted items and checks the signals it fires on a bus. The
 * fixture subscribes to the three signals and records them in statuses and loaded. A test starts a
 * run, then either sets an item's progress and calls Tick to get a progress signal, or makes the
 * item report. A success starts the next item at once or completes the run, and a failure ends it,
 * both without a Tick. The two lists grow until cleared, so tests with several runs clear them in
 * between.
 */
#include "foundation/startup/OrderedItemService.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/startup/OrderedInitItemLoadedSignal.hpp"
#include "foundation/startup/OrderedInitStatusSignal.hpp"
#include "foundation/startup/OrderedResetStatusSignal.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Log.hpp"
#include "tests/foundation/ScriptedOrderedItem.hpp"

namespace {

using kq::lib::startup::IOrderedInitItem;
using kq::lib::startup::IOrderedResetItem;
using kq::lib::startup::OrderedInitItemLoadedSignal;
using kq::lib::startup::OrderedInitStatusSignal;
using kq::lib::startup::OrderedItemService;
using kq::lib::startup::OrderedResetStatusSignal;
using test_support::ScriptedInitItem;
using test_support::ScriptedResetItem;

// One status signal as the boot screen sees it; the kind tells Init from Reset.
struct Status {
    std::string kind;
    // Runs from 0 to 100, or is -1 when a run fails before progress was sent.
    float percentage;
    std::string message;
    bool completed;
    bool error;
    // Compares the percentage exactly, which suits values such as 6.5 and 97.5 that a float holds
    // without rounding. The tests compare values such as 32.3 with EXPECT_FLOAT_EQ instead.
    bool operator==(const Status&) const = default;
};

// Lets the test library print a readable Status when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Status& s) {
    return out << s.kind << "(" << s.percentage << ", \"" << s.message << "\", " << s.completed << ", " << s.error
               << ")";
}

struct ServiceFixture : ::testing::Test {
    di::SignalBus bus;
    std::vector<Status> statuses;
    // Plain pointers used to compare identity and order; the tests own the items through shared
    // pointers.
    std::vector<IOrderedInitItem*> loaded;
    // Declared after the bus, so it is destroyed before the bus it was built with. The pointer
    // lets a test replace the service.
    std::unique_ptr<OrderedItemService> service;

    void SetUp() override {
        bus.DeclareSignal<OrderedInitStatusSignal>();
        bus.DeclareSignal<OrderedResetStatusSignal>();
        bus.DeclareSignal<OrderedInitItemLoadedSignal>();
        bus.Subscribe<OrderedInitStatusSignal>(this, [this](const OrderedInitStatusSignal& s) {
            statuses.push_back({"Init", s.PercentageProgress(), s.StatusMessage(), s.IsLoadingCompleted(), s.HasError()});
        });
        bus.Subscribe<OrderedResetStatusSignal>(this, [this](const OrderedResetStatusSignal& s) {
            statuses.push_back({"Reset", s.PercentageProgress(), s.StatusMessage(), s.IsComplete(), s.HasError()});
        });
        bus.Subscribe<OrderedInitItemLoadedSignal>(
            this, [this](const OrderedInitItemLoadedSignal& s) { loaded.push_back(s.Item().get()); });
        service = std::make_unique<OrderedItemService>(bus);
    }

    static std::vector<std::shared_ptr<ScriptedInitItem>> MakeItems(int count) {
        std::vector<std::shared_ptr<ScriptedInitItem>> items;
        for (int i = 0; i < count; ++i) items.push_back(std::make_shared<ScriptedInitItem>("item " + std::to_string(i)));
        return items;
    }

    // The new vector shares ownership of the same objects, so a test can go on scripting the items
    // after handing them to the service.
    static std::vector<std::shared_ptr<IOrderedInitItem>> AsInit(const std::vector<std::shared_ptr<ScriptedInitItem>>& items) {
        return {items.begin(), items.end()};
    }

    // Each item shows each progress value for one frame, then succeeds; returns the percentages seen.
    std::vector<float> RunFrameByFrame(const std::vector<std::shared_ptr<ScriptedInitItem>>& items,
                                       const std::vector<float>& progressPerFrame) {
        service->StartOrderedInitialization(AsInit(items));
        for (const auto& item : items) {
            for (const float progress : progressPerFrame) {
                item->progress = progress;
                service->Tick();
            }
            // Reporting success starts the next item inside this call, so the next pass can set
            // that item's progress and tick straight away.
            item->Succeed();
        }
        std::vector<float> percentages;
        for (const Status& s : statuses) percentages.push_back(s.percentage);
        return percentages;
    }
};

// The expected share is 100 / 8 = 12.5 rounded up to 13, and an item adds its progress times 13 to
// the shares before it. The last item gives 91 + 6.5 = 97.5, then 91 + 13 = 104, which is clamped
// to 100. Of 24 ticks, 7 repeat the previous value, which leaves 17 signals plus the final Done.
TEST_F(ServiceFixture, EightItemsRiseInThirteenPointSharesClampedAtOneHundred) {
    const auto items = MakeItems(8);
    const std::vector<float> seen = RunFrameByFrame(items, {0.0f, 0.5f, 1.0f});
    // A new item's 0 repeats the previous item's end and is not announced again.
    const std::vector<float> expected = {0,  6.5f, 13, 19.5f, 26, 32.5f, 39, 45.5f, 52,
                                         58.5f, 65, 71.5f, 78, 84.5f, 91, 97.5f, 100, 100};
    // Must stop the test on a mismatch, since the loop and the fixed indexes below rely on this
    // length.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_FLOAT_EQ(seen[i], expected[i]) << "signal " << i;
    EXPECT_EQ(statuses[1], (Status{"Init", 6.5f, "item 0", false, false}));
    EXPECT_EQ(statuses[15], (Status{"Init", 97.5f, "item 7", false, false}));
    EXPECT_EQ(statuses.back(), (Status{"Init", 100, "Done", true, false}));
    EXPECT_EQ(loaded.size(), 8u);
    EXPECT_FALSE(service->IsInProgress());
}

// 100 / 3 is rounded up to 34. Twelve ticks give nine signals, because two items begin at the
// value the previous one ended on and the clamped 102 repeats 100. Done is the tenth, sent
// although 100 was already shown.
TEST_F(ServiceFixture, ThreeItemsRiseInThirtyFourPointShares) {
    const auto items = MakeItems(3);
    const std::vector<float> seen = RunFrameByFrame(items, {0.0f, 0.5f, 0.95f, 1.0f});
    // The third item passes 100 at 0.95 (68 + 32.3); 102 is clamped and not announced again.
    const std::vector<float> expected = {0, 17, 32.3f, 34, 51, 66.3f, 68, 85, 100, 100};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_FLOAT_EQ(seen[i], expected[i]) << "signal " << i;
    EXPECT_EQ(statuses.back(), (Status{"Init", 100, "Done", true, false}));
}

// No Tick takes place in these runs, so no progress is announced and the closing status is the
// sole one. The service is shared by the cases, which also shows that a finished run lets the next
// one start.
TEST_F(ServiceFixture, RunsThatEndWithinTheStartCall) {
    struct Case {
        const char* name;
        bool reset;
        int items;  // each reports success from inside its call
        // The one status the run is expected to send.
        Status end;
    };
    const std::vector<Case> cases = {
        {"empty start-up", false, 0, {"Init", 100, "Done", true, false}},
        {"empty reset", true, 0, {"Reset", 100, "Done", true, false}},
        {"synchronous start-up", false, 3, {"Init", 100, "Done", true, false}},
        {"synchronous reset", true, 3, {"Reset", 100, "Done", true, false}},
    };
    for (const Case& c : cases) {
        statuses.clear();
        loaded.clear();
        // The reset item type fits both kinds of run, so one list serves either start call.
        std::vector<std::shared_ptr<ScriptedResetItem>> items;
        for (int i = 0; i < c.items; ++i) {
            items.push_back(std::make_shared<ScriptedResetItem>());
            // Makes the item report from inside its start or reset call instead of waiting for the
            // test.
            items.back()->reportAtOnce = "";
        }
        if (c.reset) {
            service->StartOrderedReset({items.begin(), items.end()});
        } else {
            service->StartOrderedInitialization({items.begin(), items.end()});
        }
        EXPECT_EQ(statuses, (std::vector<Status>{c.end})) << c.name;
        // The loaded signal is expected for items of a reset as well as of an initialization.
        ASSERT_EQ(loaded.size(), items.size()) << c.name;
        for (size_t i = 0; i < items.size(); ++i) {
            // The cast to the interface gives the same pointer type that the signal handler
            // stored.
            EXPECT_EQ(loaded[i], static_cast<IOrderedInitItem*>(items[i].get())) << c.name << " item " << i;
            EXPECT_EQ(c.reset ? items[i]->resets : items[i]->starts, 1) << c.name << " item " << i;
        }
        EXPECT_FALSE(service->IsInProgress()) << c.name;
    }
}

TEST_F(ServiceFixture, FailureBeforeAnyProgressCarriesMinusOne) {
    const auto items = MakeItems(2);
    engine::CaptureLogSink log;
    service->StartOrderedInitialization(AsInit(items));
    items[0]->Fail("Login failed");
    // The run is already over, so this Tick must add nothing; comparing the whole list below would
    // reveal an extra status.
    service->Tick();
    EXPECT_EQ(statuses, (std::vector<Status>{{"Init", -1, "Login failed", false, true}}));
    EXPECT_TRUE(log.Contains("OrderedItemService: Loading failed.", engine::LogLevel::Info));
    EXPECT_EQ(items[1]->starts, 0);
    EXPECT_FALSE(service->IsInProgress());
}

// Items whose start (or reset) throws instead of reporting.
class ThrowingInitItem final : public ScriptedInitItem {
public:
    using ScriptedInitItem::ScriptedInitItem;
    // Drops both callbacks, so the exception is the only sign the service gets.
    void StartLoading(test_support::OnSuccess, test_support::OnFailure) override {
        ++starts;
        throw std::runtime_error("the level file names no board");
    }
};

class ThrowingResetItem final : public ScriptedResetItem {
public:
    using ScriptedResetItem::ScriptedResetItem;
    // Throws from the reset path, while StartLoading keeps its scripted behaviour.
    void Reset(test_support::OnSuccess, test_support::OnFailure) override {
        ++resets;
        throw std::runtime_error("the level file names no board");
    }
};

// The start call must return normally, with the exception turned into a failure status whose
// message ends in the exception's text. The second pass uses the same service, so a failed run
// must also leave it ready for another start.
TEST_F(ServiceFixture, AnExceptionEscapingAnItemIsThatItemsFailureAndStopsTheRun) {
    for (const bool inReset : {false, true}) {
        SCOPED_TRACE(inReset ? "reset" : "init");
        statuses.clear();
        auto first = std::make_shared<ScriptedResetItem>("first");
        // The first item succeeds inside its own call, so the throwing item is reached within the
        // start call and without a Tick.
        first->reportAtOnce = "";
        auto last = std::make_shared<ScriptedResetItem>("last");
        engine::CaptureLogSink log;
        if (inReset) {
            service->StartOrderedReset({first, std::make_shared<ThrowingResetItem>("throwing"), last});
        } else {
            service->StartOrderedInitialization({first, std::make_shared<ThrowingInitItem>("throwing"), last});
        }
        const std::string kind = inReset ? "Reset" : "Init";
        // Needed before back(), which is undefined on an empty vector.
        ASSERT_FALSE(statuses.empty());
        EXPECT_EQ(statuses.back(),
                  (Status{kind, -1, "A start-up step failed: the level file names no board", false, true}));
        // The sum covers both kinds of run with one check, as either counter would show that the
        // item was reached.
        EXPECT_EQ(last->starts + last->resets, 0) << "the run stops at the failed item";
        EXPECT_FALSE(service->IsInProgress());
        EXPECT_TRUE(log.Contains("OrderedItemService: Loading failed.", engine::LogLevel::Info));
    }
}

// The first item has not reported yet, so the run is still open when both further starts arrive.
// They are refused with an error log entry and leave the other item untouched.
TEST_F(ServiceFixture, ASecondStartDuringARunIsRefused) {
    const auto items = MakeItems(2);
    auto other = std::make_shared<ScriptedResetItem>();
    engine::CaptureLogSink log;
    service->StartOrderedInitialization(AsInit(items));
    service->StartOrderedReset({other});
    service->StartOrderedInitialization({other});
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    // The message names the kind of run in progress, not the kind that was refused.
    EXPECT_TRUE(log.Contains("Process type Init already in progress.", engine::LogLevel::Error));
    EXPECT_EQ(other->starts + other->resets, 0);
    // The refused starts must not have disturbed the first run, which now goes on to its normal
    // end.
    items[0]->Succeed();
    items[1]->Succeed();
    EXPECT_EQ(loaded, (std::vector<IOrderedInitItem*>{items[0].get(), items[1].get()}));
    EXPECT_EQ(statuses.back(), (Status{"Init", 100, "Done", true, false}));
}

// A report counts only while its own item is the current one in the current run. Otherwise it
// changes nothing and leaves one warning. For example, when item 0 succeeds twice, the first
// report loads it and starts item 1, and the second must not be taken as item 1's success.
TEST_F(ServiceFixture, StaleAndRepeatedReportsAreIgnored) {
    struct Case {
        const char* name;
        // Runs a scenario against two fresh items; the last action is the report that must be ignored.
        std::function<void(std::vector<std::shared_ptr<ScriptedInitItem>>&)> act;
        size_t loadedAfter;
        // No case calls Tick, so this counts just the statuses that end a run: 0 when the run is
        // still open after a double success, 1 after a failure or a completed run.
        size_t statusesAfter;
        int secondItemStarts;
    };
    const std::vector<Case> cases = {
        {"success after the same item's failure",
         [&](auto& items) {
             items[0]->Fail("broken");
             items[0]->Succeed();
         },
         0, 1, 0},
        {"an item reporting twice",
         [&](auto& items) {
             items[0]->Succeed();
             items[0]->Succeed();
         },
         1, 0, 1},
        {"a report after the end",
         [&](auto& items) {
             items[0]->Succeed();
             items[1]->Succeed();
             items[1]->Fail("late");
         },
         2, 1, 1},
        {"a report of an earlier run during a new run",
         [&](auto& items) {
             // Copied before the restart, because the new run gives the item new callbacks and
             // this one has to belong to the first run.
             auto stale = items[0]->failure;
             items[0]->Fail("first run failed");
             service->StartOrderedInitialization(AsInit(items));
             stale("from the first run");
         },
         0, 1, 0},
    };
    for (const Case& c : cases) {
        // Some cases leave a run open, and the same service would refuse the next start. A new one
        // lets the cases stand apart.
        service = std::make_unique<OrderedItemService>(bus);
        statuses.clear();
        loaded.clear();
        auto items = MakeItems(2);
        service->StartOrderedInitialization(AsInit(items));
        // Created after the start, so the warning count covers just what the scenario does.
        engine::CaptureLogSink log;
        c.act(items);
        EXPECT_EQ(loaded.size(), c.loadedAfter) << c.name;
        EXPECT_EQ(statuses.size(), c.statusesAfter) << c.name;
        EXPECT_EQ(items[1]->starts, c.secondItemStarts) << c.name;
        // Exactly one warning shows that the last report was noticed and that the valid reports
        // before it raised none.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << c.name;
    }
}

}  // namespace

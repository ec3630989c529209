/*
 * Drives a ParallelInitGroup with scripted members that keep the callbacks they are handed, so a
 * test decides when and in which order members report. An Outcome supplies the group's own success
 * and failure callbacks and tallies what comes back, while a captured log counts the warnings. The
 * tests pin which members the group keeps, when it completes, how progress is computed and how one
 * run stays apart from the next. The Outcome's callbacks capture its address, so it has to outlive
 * any report made to it.
 */
#include "foundation/startup/ParallelInitGroup.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.hpp"
#include "tests/foundation/ScriptedOrderedItem.hpp"

namespace {

using kq::lib::startup::IOrderedInitItem;
using kq::lib::startup::ParallelInitGroup;
using test_support::Outcome;
using test_support::ScriptedInitItem;
using test_support::ScriptedReinitItem;
using test_support::ScriptedResetItem;

using Items = std::vector<std::shared_ptr<IOrderedInitItem>>;

TEST(ParallelInitGroupTest, GroupsThatSucceedAtOnce) {
    auto plain = std::make_shared<ScriptedInitItem>();
    auto reinit = std::make_shared<ScriptedReinitItem>();
    struct Case {
        const char* name;
        Items items;
        bool reinitItemsOnly;
        bool reset;  // run Reset instead of StartLoading
        size_t members;
    };
    // A group with nothing to do completes inside the call. In the last row both members stay in
    // the group, because reinitItemsOnly is false, but neither implements reset, so there is
    // nothing to wait for.
    const std::vector<Case> cases = {
        {"empty, start", {}, false, false, 0},
        {"empty, reset", {}, false, true, 0},
        {"no re-init member, start", {plain, plain}, true, false, 0},
        {"no re-init member, reset", {plain}, true, true, 0},
        {"no reset member, reset", {plain, reinit}, false, true, 2},
    };
    for (const Case& c : cases) {
        ParallelInitGroup group(c.items, c.reinitItemsOnly);
        Outcome outcome;
        if (c.reset) {
            group.Reset(outcome.Success(), outcome.Failure());
        } else {
            group.StartLoading(outcome.Success(), outcome.Failure());
        }
        EXPECT_EQ(group.Items().size(), c.members) << c.name;
        EXPECT_EQ(outcome.successes, 1) << c.name;
        EXPECT_TRUE(outcome.failures.empty()) << c.name;
        // An empty group reports success yet stays at 0, while two members without a reset count
        // as finished: 2 of 2 gives 1.
        EXPECT_EQ(group.LoadingProgress(), c.members == 0 ? 0.0f : 1.0f) << c.name;
    }
    // The two items are shared by the cases and their counters only grow, so one check after the
    // loop covers the whole table.
    EXPECT_EQ(plain->starts + reinit->starts, 0) << "no member was started";
}

TEST(ParallelInitGroupTest, ReinitItemsOnlyKeepsTheReinitMembersInOrder) {
    auto first = std::make_shared<ScriptedReinitItem>();
    auto plain = std::make_shared<ScriptedInitItem>();
    auto second = std::make_shared<ScriptedReinitItem>();
    ParallelInitGroup group({first, plain, second}, true);
    // Compares shared pointers, so the same objects must come back in the same order, not merely
    // equal ones.
    EXPECT_EQ(group.Items(), (Items{first, second}));
    EXPECT_EQ(group.LoadingMessage(), "");
}

TEST(ParallelInitGroupTest, SecondOfThreeFailsAndTheGroupReportsNothingMore) {
    std::vector<std::shared_ptr<ScriptedInitItem>> members = {std::make_shared<ScriptedInitItem>(),
                                                              std::make_shared<ScriptedInitItem>(),
                                                              std::make_shared<ScriptedInitItem>()};
    ParallelInitGroup group({members[0], members[1], members[2]}, false);
    Outcome outcome;
    engine::CaptureLogSink log;
    group.StartLoading(outcome.Success(), outcome.Failure());
    for (const auto& member : members) EXPECT_EQ(member->starts, 1) << "all start within the one call";

    struct Step {
        const char* report;
        std::function<void()> act;
        int successes;
        std::vector<std::string> failures;
        float progress;
        size_t warnings;
    };
    // The steps build on each other and must run in this order. Only the first success counts
    // towards progress, 1 of 3; failures add nothing. A second failure is swallowed without a
    // warning, whereas a report from a member that has already reported adds one, so the warning
    // count climbs to 2.
    const std::vector<Step> steps = {
        {"first succeeds", [&] { members[0]->Succeed(); }, 0, {}, 1.0f / 3.0f, 0},
        {"second fails", [&] { members[1]->Fail("no network"); }, 0, {"no network"}, 1.0f / 3.0f, 0},
        {"third fails too", [&] { members[2]->Fail("late"); }, 0, {"no network"}, 1.0f / 3.0f, 0},
        {"second succeeds after failing", [&] { members[1]->Succeed(); }, 0, {"no network"}, 1.0f / 3.0f, 1},
        {"first reports again", [&] { members[0]->Succeed(); }, 0, {"no network"}, 1.0f / 3.0f, 2},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(outcome.successes, step.successes) << step.report;
        EXPECT_EQ(outcome.failures, step.failures) << step.report;
        EXPECT_FLOAT_EQ(group.LoadingProgress(), step.progress) << step.report;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), step.warnings) << step.report;
    }
}

TEST(ParallelInitGroupTest, AMemberOfAnEarlierRunDoesNotCountIntoTheCurrentOne) {
    auto slow = std::make_shared<ScriptedResetItem>();
    auto fast = std::make_shared<ScriptedResetItem>();
    ParallelInitGroup group({slow, fast}, false);
    Outcome first;
    group.StartLoading(first.Success(), first.Failure());
    // Copied now because Reset makes the member overwrite its kept callbacks with those of the new
    // run.
    auto staleSuccess = slow->success;

    Outcome second;
    group.Reset(second.Success(), second.Failure());
    engine::CaptureLogSink log;
    // If this counted, fast's success would make 2 of 2 and complete the second run while slow is
    // still busy.
    staleSuccess();
    fast->Succeed();
    EXPECT_EQ(second.successes, 0) << "the earlier run's report must not complete this run";
    EXPECT_TRUE(log.Contains("earlier run", engine::LogLevel::Warning));
    slow->Succeed();
    EXPECT_EQ(second.successes, 1);
    EXPECT_EQ(first.successes, 0);
    EXPECT_EQ(slow->resets, 1);
}

}  // namespace

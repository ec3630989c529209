// The player's initialisation and data migration at start-up, and the statistics cache, over the
// scripted transport.
#include <gtest/gtest.h>

#include "tests/backend/ClientStateFixture.hpp"

namespace client_state_test {
namespace {

using Stat = lb::PlayerStatistic;

// Callers dump this to a string, because the inventory travels as JSON text inside the JSON
// answer.
Json EncodedInventory() {
    return InventoryAnswer(Json::array({Instance("ColorBombItem", 2)}), {{"GE", 70}});
}

class PlayerInitializationTest : public ClientStateFixture {
protected:
    // Counting the successes and collecting the failures, instead of keeping a flag, shows a
    // callback that runs twice and a start that reports both ways.
    struct Outcome {
        int successes = 0;
        std::vector<std::string> failures;
    };

    void StartInitialization() {
        initialization->StartLoading([this] { ++outcome.successes; },
                                     [this](const std::string& m) { outcome.failures.push_back(m); });
    }
    // Builds one answer to a migration call. An incomplete one carries the flag alone. A complete
    // one adds the migrated data, where the inventory and the user data are JSON text and the
    // statistics are a plain array.
    static ScriptedStep Migration(bool complete) {
        Json result{{"migrationComplete", complete}};
        if (complete) {
            result["inventoryEncoded"] = EncodedInventory().dump();
            result["userDataReadOnlyEncoded"] = Json{{"Data", {{"k", {{"Value", "v"}, {"LastUpdated", 1}}}}}}.dump();
            result["playerStatistics"] = Json::array({Json{{"StatisticName", "TitleLevelNumber"}, {"Value", 9}}});
        }
        return ScriptedStep::Answer(FunctionAnswer("MigrateUserData", result));
    }
    // Initialisation and migration both go out as ExecuteCloudScript, so the function name has to
    // tell them apart. The count covers the whole test, and a table test has to subtract what was
    // there before.
    size_t MigrationCalls() const {
        size_t count = 0;
        for (const auto& call : transport_.Calls()) {
            count += call.CallName == "ExecuteCloudScript" && call.Request["FunctionName"] == "MigrateUserData" ? 1 : 0;
        }
        return count;
    }

    Outcome outcome;
};

TEST_F(PlayerInitializationTest, TheRequestCarriesTheClientVersionAndTheCatalogueVersion) {
    EXPECT_EQ(initialization->LoadingMessage(), "Initializing player...");
    EXPECT_EQ(initialization->LoadingProgress(), 0.0f);
    // An empty result sets no flag at all: no upgrade, no migration and no data. That still counts
    // as a successful start and brings the progress to 1.
    transport_.Script("ExecuteCloudScript", ScriptedStep::Answer(FunctionAnswer("InitializePlayer", Json::object())));
    StartInitialization();
    Frames(2);
    ASSERT_EQ(CallsOf("ExecuteCloudScript"), 1u);
    const auto& request = transport_.Calls().back().Request;
    EXPECT_EQ(request["FunctionName"], "InitializePlayer");
    // The whole parameter object is compared, so an extra field would fail the test as well as a
    // missing one.
    EXPECT_EQ(request["FunctionParameter"], (Json{{"clientVersion", 1700000}, {"catalogVersion", "1"}}));
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(initialization->LoadingProgress(), 1.0f);
}

TEST_F(PlayerInitializationTest, TheAnswersFlagsDecideWhatHappens) {
    const Json data = Json{{"Data", {{"name", {{"Value", "Bea"}, {"LastUpdated", 3}}}}}};
    // The first case sets three flags to show their rank: the upgrade wins, so the inventory is
    // not passed on, no migration starts and the start fails. In the second, dataProcessed is
    // false, so the inventory is ignored while the initialisation data still goes through. The
    // third fixes the firing order: user data, read-only data, inventory, initialisation data. The
    // last three all fail with the same message.
    const struct {
        const char* name;
        std::optional<ScriptedStep> answer;  // none: the call fails for good
        std::vector<std::string> events;
        int successes;
        std::vector<std::string> failures;
        size_t migrationCalls;
        const char* warning;
    } cases[] = {
        {"upgrade with migration",
         ScriptedStep::Answer(FunctionAnswer("InitializePlayer", {{"clientNeedToBeUpgraded", true},
                                                                  {"migrationNeeded", true},
                                                                  {"dataProcessed", true},
                                                                  {"inventoryEncoded", EncodedInventory().dump()}})),
         {"ClientUpdate"}, 0, {"Game update needed."}, 0, "Server ask for a client to be updated."},
        {"data not processed, with initialisation data",
         ScriptedStep::Answer(FunctionAnswer("InitializePlayer", {{"dataProcessed", false},
                                                                  {"inventoryEncoded", EncodedInventory().dump()},
                                                                  {"initializationData", {{"secondsToDailyBonus", 42}}}})),
         {"InitializationData"}, 1, {}, 0, ""},
        {"data processed",
         ScriptedStep::Answer(FunctionAnswer("InitializePlayer", {{"dataProcessed", true},
                                                                  {"userDataEncoded", data.dump()},
                                                                  {"userDataReadOnlyEncoded", data.dump()},
                                                                  {"inventoryEncoded", EncodedInventory().dump()},
                                                                  {"initializationData", {{"secondsToDailyBonus", 42}}}})),
         {"UserData", "UserReadOnlyData", "UpdateInventory", "InitializationData"}, 1, {}, 0, ""},
        {"data processed, only the inventory present",
         ScriptedStep::Answer(FunctionAnswer("InitializePlayer", {{"dataProcessed", true},
                                                                  {"inventoryEncoded", EncodedInventory().dump()}})),
         {"UpdateInventory"}, 1, {}, 0, ""},
        {"no answer", std::nullopt, {}, 0, {"Player initialization failed."}, 0, ""},
        {"no function result", ScriptedStep::Answer(Json{{"FunctionName", "InitializePlayer"}}), {}, 0,
         {"Player initialization failed."}, 0, ""},
        {"unreadable answer",
         ScriptedStep::Answer(FunctionAnswer("InitializePlayer", {{"dataProcessed", "yes"}})), {}, 0,
         {"Player initialization failed."}, 0, "Can't process InitializePlayerResult from playfab: "},
    };
    for (const auto& c : cases) {
        // The cases share one fixture, so what the last one recorded is cleared. The transport's
        // list of calls stays, hence the difference taken for the migrations.
        events.clear();
        outcome = {};
        log.Clear();
        const size_t migrationsBefore = MigrationCalls();
        // A case without an answer becomes a 400 error, which ends the call as a failure.
        transport_.Script("ExecuteCloudScript",
                          c.answer ? *c.answer : ScriptedStep::Failure(HttpError(400, BackendErrorCode::InvalidParams)));
        StartInitialization();
        Frames(3);
        EXPECT_EQ(events, c.events) << c.name;
        EXPECT_EQ(outcome.successes, c.successes) << c.name;
        EXPECT_EQ(outcome.failures, c.failures) << c.name;
        EXPECT_EQ(MigrationCalls() - migrationsBefore, c.migrationCalls) << c.name;
        // An empty text means that the case makes no claim about warnings, not that there must be
        // none.
        if (*c.warning) { EXPECT_TRUE(log.Contains(c.warning, engine::LogLevel::Warning)) << c.name; }
        if (!c.events.empty() && c.events.back() == "InitializationData") { EXPECT_EQ(secondsToDailyBonus, 42) << c.name; }
    }
}

TEST_F(PlayerInitializationTest, ThreeMigrationAnswersMakeFourCallsOneSecondApartAndSucceedOnce) {
    // Answers are used in the order they are scripted and both functions share one queue, so the
    // InitializePlayer answer has to come first and the three migration answers after it.
    transport_.Script("ExecuteCloudScript",
                      ScriptedStep::Answer(FunctionAnswer("InitializePlayer", {{"migrationNeeded", true}})));
    transport_.Script("ExecuteCloudScript", Migration(false));
    transport_.Script("ExecuteCloudScript", Migration(false));
    transport_.Script("ExecuteCloudScript", Migration(true));
    StartInitialization();
    // The first migration call follows the initialisation answer without the one-second wait, so a
    // few frames are enough to see it.
    Frames(4);
    EXPECT_EQ(MigrationCalls(), 1u);
    EXPECT_EQ(transport_.Calls().back().Request["FunctionParameter"], (Json{{"clientVersion", 1700000}}));
    // The two steps bracket the wait: after 0.8 seconds there is still one call, and after 0.8 +
    // 0.4 = 1.2 seconds there are two.
    Seconds(0.8);
    EXPECT_EQ(MigrationCalls(), 1u) << "an incomplete migration waits before asking again";
    Seconds(0.4);
    EXPECT_EQ(MigrationCalls(), 2u);
    Seconds(1.5);
    EXPECT_EQ(MigrationCalls(), 3u);
    EXPECT_EQ(CallsOf("ExecuteCloudScript"), 4u);
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_TRUE(outcome.failures.empty());
    // The migrated data is passed on once, from the complete answer. The two incomplete ones fire
    // nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"UserReadOnlyData", "UpdateInventory", "PlayerStatistics"}));
    // The statistics and data services have taken their values from those signals, so the migrated
    // data is readable once the start has succeeded.
    EXPECT_EQ(statistics->GetStatisticValue(Stat::TitleLevelNumber), 9);
    EXPECT_EQ(playerData->Get("k", ""), "v");
    EXPECT_EQ(initialization->LoadingProgress(), 1.0f);
    // Three more seconds would leave room for further calls if the completed migration did not
    // stop the asking.
    Seconds(3);
    EXPECT_EQ(CallsOf("ExecuteCloudScript"), 4u);
}

TEST_F(PlayerInitializationTest, AMigrationThatNeverCompletesFailsAfterTwentyCalls) {
    transport_.Script("ExecuteCloudScript",
                      ScriptedStep::Answer(FunctionAnswer("InitializePlayer", {{"migrationNeeded", true}})));
    // More answers are queued than the limit allows, so the stop at twenty comes from the limit
    // and not from an empty queue.
    for (int i = 0; i < 25; ++i) transport_.Script("ExecuteCloudScript", Migration(false));
    StartInitialization();
    // Twenty calls one second apart need about 19 seconds. Running for 30 leaves time for a
    // twenty-first call to show up.
    Seconds(30);
    EXPECT_EQ(MigrationCalls(), 20u);
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_EQ(outcome.failures, std::vector<std::string>{"Player data migration failed."});
    EXPECT_EQ(initialization->LoadingProgress(), 0.0f);
}

TEST_F(PlayerInitializationTest, AMigrationWithoutAnswerOrWithAnUnreadableOneFails) {
    // Both cases end with the same failure message, and the warning alone tells an unreadable
    // answer from a failed call. The unreadable one is a string where an object is expected.
    const struct {
        const char* name;
        ScriptedStep answer;
        const char* warning;
    } cases[] = {
        {"no answer", ScriptedStep::Failure(HttpError(400, BackendErrorCode::InvalidParams)), ""},
        {"unreadable", ScriptedStep::Answer(FunctionAnswer("MigrateUserData", "not an object")),
         "Can't process MigrateUserDataResult from playfab: "},
    };
    for (const auto& c : cases) {
        outcome = {};
        log.Clear();
        transport_.Script("ExecuteCloudScript",
                          ScriptedStep::Answer(FunctionAnswer("InitializePlayer", {{"migrationNeeded", true}})));
        transport_.Script("ExecuteCloudScript", c.answer);
        StartInitialization();
        // Four frames are well under the one-second wait, so the failure comes from the first
        // migration call, without another attempt.
        Frames(4);
        EXPECT_EQ(outcome.failures, std::vector<std::string>{"Player data migration failed."}) << c.name;
        if (*c.warning) { EXPECT_TRUE(log.Contains(c.warning, engine::LogLevel::Warning)) << c.name; }
    }
}

TEST_F(PlayerInitializationTest, StatisticsComeFromTheSignalMatchNamesIgnoringCaseAndNoListEmptiesThem) {
    // The first name differs from the enum's spelling in case alone and still matches. The second
    // matches no statistic and is skipped without disturbing the others.
    bus_.Fire(lb::PlayerStatisticsReceivedSignal(std::vector<lb::StatisticValue>{
        {"titlelevelnumber", 12, 0}, {"NoSuchStatistic", 99, 0}, {"LastWinDate", 1700000000, 0}}));
    EXPECT_EQ(statistics->GetStatisticValue(Stat::TitleLevelNumber), 12);
    // A statistic missing from the list reads as 0, the same as one that really is 0.
    EXPECT_EQ(statistics->GetStatisticValue(Stat::TitleConsecutiveWins), 0);
    EXPECT_EQ(statistics->GetStatisticValue(Stat::EventLevelNumber), 0);
    using std::chrono::system_clock;
    // The stored number is taken as seconds since 1970 and turned into a time point, so a missing
    // date becomes the epoch.
    EXPECT_EQ(system_clock::to_time_t(statistics->GetStatisticDate(Stat::LastWinDate)), 1700000000);
    EXPECT_EQ(system_clock::to_time_t(statistics->GetStatisticDate(Stat::LastFailDate)), 0) << "0 is 1970-01-01 00:00:00";
    // An absent list replaces the cache with nothing, so the 12 from before is gone. The player
    // data cache differs here: it keeps its content when it gets no map.
    bus_.Fire(lb::PlayerStatisticsReceivedSignal(std::nullopt));
    EXPECT_EQ(statistics->GetStatisticValue(Stat::TitleLevelNumber), 0);
}

}  // namespace
}  // namespace client_state_test

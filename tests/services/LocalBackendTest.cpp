/*
 * Sends requests through the fixture's helpers and checks the answers, error codes, stored player
 * data and log. Tests that change a player read the data back with a fresh login or look at the
 * statistics in the next answer, so the stored state is checked along with the reply. Time passes
 * when a test adds to now_, which takes it beyond the ledger's retention or the session lifetime.
 * The file-based tests reopen a database at a path to see what survives a restart and how unusable
 * files are refused, and the last test works on the store alone with two statements of the same
 * text in use together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/backend/ClientCallRecords.hpp"
#include "platform/backendclient/BackendWire.hpp"
#include "platform/engine/Log.hpp"
#include "services/backend/LocalBackend.hpp"
#include "tests/services/LocalBackendFixture.hpp"

namespace kq::qb::services {
namespace {

// Gives this suite its own name and is the base of the file-based fixture further down.
class LocalBackendTest : public LocalBackendFixture {};

// The order matters: the first login runs on an empty database and must fail, the second makes the
// account and the third finds it. The third asks for creation too, which shows that CreateAccount
// on a known id just signs in, with the same PlayFabId and a different ticket.
TEST_F(LocalBackendTest, AccountsAreMadeOnlyWhenAskedAndOnlyForGuidIds) {
    const auto missing = Call("LoginWithCustomID", Json{{"CustomId", kGuid}}.dump());
    ASSERT_FALSE(missing.Succeeded());
    EXPECT_EQ(missing.Error->HttpCode, 400);
    EXPECT_EQ(missing.Error->Error, BackendErrorCode::AccountNotFound);

    const auto made = Call("LoginWithCustomID",
                           Json{{"CustomId", kGuid}, {"CreateAccount", true}, {"InfoRequestParameters", {{"GetTitleData", true}}}}.dump());
    ASSERT_TRUE(made.Succeeded());
    EXPECT_TRUE((*made.Data)["NewlyCreated"].get<bool>());
    // At 4 bits a character, 64 characters make up the 256 bits.
    EXPECT_EQ((*made.Data)["SessionTicket"].get<std::string>().size(), 64u) << "256 random bits";
    EXPECT_EQ((*made.Data)["InfoResultPayload"]["TitleData"]["KQ.QB.PlayFab.LivesConfiguration"], R"({"stickersToUse":3})");

    const auto again = Call("LoginWithCustomID", Json{{"CustomId", kGuid}, {"CreateAccount", true}}.dump());
    ASSERT_TRUE(again.Succeeded());
    EXPECT_FALSE((*again.Data)["NewlyCreated"].get<bool>());
    EXPECT_EQ((*again.Data)["PlayFabId"], (*made.Data)["PlayFabId"]);
    EXPECT_NE((*again.Data)["SessionTicket"], (*made.Data)["SessionTicket"]);

    // Creation is requested here, so these refusals come from the form of the id and not from a
    // missing account: the code is InvalidParams, where the first login got AccountNotFound.
    for (const std::string& id : {std::string("apple_001122.abc"), std::string("not-a-guid"), std::string("")}) {
        SCOPED_TRACE(id);
        const auto refused = Call("LoginWithCustomID", Json{{"CustomId", id}, {"CreateAccount", true}}.dump());
        ASSERT_FALSE(refused.Succeeded());
        EXPECT_EQ(refused.Error->Error, BackendErrorCode::InvalidParams);
    }
    // A ticket is enough to act as the player, so it must not appear in a log message.
    for (const auto& entry : log_.Entries()) {
        EXPECT_EQ(entry.message.find((*made.Data)["SessionTicket"].get<std::string>()), std::string::npos);
    }
}

TEST_F(LocalBackendTest, RefusalsAnswerWithTheirCodeAndChangeNothing) {
    const std::string ticket = SignIn();
    // One accepted change comes first so that the snapshot holds real data; comparing two empty
    // values at the end would prove little.
    ASSERT_TRUE(ResultOf(Function(ticket, "SetPlayerName", {{"playerName", "Bea"}}))["actionResult"].get<bool>());
    const Json before = ReadOnlyData();

    // The call is kept as a function so that it runs inside the loop, under its own trace, and not
    // while the table is being built.
    struct Case {
        const char* name;
        std::function<BackendResult()> call;
        int status;
        BackendErrorCode code;
    };
    // These fail as calls, with an HTTP status and no result. Size is judged at two levels: a name
    // of 70000 characters is refused here with a 400, while the 21-character name further down
    // gets a readable result.
    const std::vector<Case> refused = {
        {"bad ticket", [&] { return Function("0000", "SetPlayerName", {{"playerName", "Eve"}}); }, 401,
         BackendErrorCode::NotAuthenticated},
        {"no ticket", [&] { return Function("", "SetPlayerName", {{"playerName", "Eve"}}); }, 401,
         BackendErrorCode::NotAuthenticated},
        {"unknown call", [&] { return Call("GetUserData", "{}", ticket); }, 404, BackendErrorCode::UnknownCall},
        {"oversized body", [&] { return Function(ticket, "SetPlayerName", {{"playerName", std::string(70000, 'a')}}); },
         400, BackendErrorCode::InvalidParams},
        {"not json", [&] { return Call("ExecuteCloudScript", "{oops", ticket); }, 400, BackendErrorCode::InvalidParams},
        {"mistyped field", [&] { return Function(ticket, "SetPlayerName", {{"playerName", 5}}); }, 400,
         BackendErrorCode::InvalidParams},
        {"mistyped login", [&] { return Call("LoginWithCustomID", Json{{"CustomId", kGuid}, {"CreateAccount", "yes"}}.dump()); },
         400, BackendErrorCode::InvalidParams},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const auto answer = c.call();
        ASSERT_FALSE(answer.Succeeded());
        EXPECT_EQ(answer.Error->HttpCode, c.status);
        EXPECT_EQ(answer.Error->Error, c.code);
    }

    // A function's refusal is a readable result.
    const std::vector<std::pair<std::string, Json>> declined = {
        {"SetAgeGroup", {{"ageGroup", "C"}}},     {"SetAgeGroup", {{"ageGroup", "a"}}},
        {"SetPlayerName", {{"playerName", "X"}}}, {"SetPlayerName", {{"playerName", "  Y  "}}},
        {"SetPlayerName", {{"playerName", std::string(21, 'z')}}},
        {"SetPlayerName", {{"playerName", "<b>Bo</b>"}}},
        {"SetPlayerName", {{"playerName", "Bo\nBo"}}},
    };
    // The call succeeds in each of these, but actionResult is false and an error text is given. X
    // is too short, the padded Y is one character once trimmed, 21 letters are one over the limit
    // of 20, and the last two names hold angle brackets and a line break. Age groups are
    // case-sensitive, so a lower-case a is refused although A is accepted elsewhere.
    for (const auto& [function, argument] : declined) {
        SCOPED_TRACE(argument.dump());
        const Json result = ResultOf(Function(ticket, function, argument));
        ASSERT_TRUE(result.is_object());
        EXPECT_FALSE(result["actionResult"].get<bool>());
        EXPECT_FALSE(result["error"].get<std::string>().empty());
    }
    // An unknown function gives a third kind of answer: the call succeeds, FunctionResult is null
    // and the error sits inside the data. An unknown call got a 404 in the table above.
    const auto unknown = Function(ticket, "CheatGiveItems", {{"catalog", "main"}});
    ASSERT_TRUE(unknown.Succeeded());
    EXPECT_TRUE((*unknown.Data)["FunctionResult"].is_null());
    EXPECT_EQ((*unknown.Data)["Error"]["Error"], "UnknownCall");
    EXPECT_NE((*unknown.Data)["Error"]["Message"].get<std::string>().find("CheatGiveItems"), std::string::npos);

    EXPECT_EQ(ReadOnlyData(), before) << "no refusal changed the player's data";
}

// The accented name takes more than 20 bytes and is still accepted, so a limit measured with
// size() would break this test. A refused name gives an empty result, and an accepted one comes
// back without its outer spaces.
TEST_F(LocalBackendTest, AcceptedNamesAreTrimmedAndCountCharactersNotBytes) {
    EXPECT_EQ(AcceptablePlayerName("  Bea "), "Bea");
    EXPECT_EQ(AcceptablePlayerName("Zoë"), "Zoë");
    EXPECT_EQ(AcceptablePlayerName(std::string(20, 'a')), std::string(20, 'a'));
    EXPECT_EQ(AcceptablePlayerName("ééééééééééééééééééé"), "ééééééééééééééééééé") << "19 characters, 38 bytes";
    EXPECT_FALSE(AcceptablePlayerName("a"));
    EXPECT_FALSE(AcceptablePlayerName("a>b"));
    EXPECT_TRUE(IsGuidForm(kGuid));
    // The first text is one digit short in its last group and the second has an underscore in
    // place of a hyphen, so both length and separators are checked.
    EXPECT_FALSE(IsGuidForm("0f8fad5b-d9cb-469f-a165-70867728950"));
    EXPECT_FALSE(IsGuidForm("0f8fad5b_d9cb-469f-a165-70867728950e"));
}

// Answers are kept under the request id sent in the header. The test takes ids through three
// states: answered and replayed, refused and still free, and expired. The last step reuses req-1,
// so it depends on the first.
TEST_F(LocalBackendTest, TheLedgerReplaysAnswersKeepsNoRefusalsAndForgetsAfterADay) {
    const std::string ticket = SignIn();
    const auto first = Function(ticket, "SetPlayerName", {{"playerName", "Bea"}}, "req-1");
    ASSERT_TRUE(ResultOf(first)["actionResult"].get<bool>());

    // The same request id with another body: the first answer, nothing changed, a warning.
    const auto replay = Function(ticket, "SetPlayerName", {{"playerName", "Cid"}}, "req-1");
    // A change to Cid would have succeeded as well, so the stored name read next is what proves
    // that the second body was ignored.
    EXPECT_EQ(*replay.Data, *first.Data);
    EXPECT_EQ(ReadOnlyData()["playerName"]["Value"], "Bea");
    EXPECT_TRUE(log_.Contains("another body", engine::LogLevel::Warning));

    // A refusal is not kept: a valid try under the same id is served.
    EXPECT_FALSE(ResultOf(Function(ticket, "SetPlayerName", {{"playerName", "X"}}, "req-2"))["actionResult"].get<bool>());
    EXPECT_TRUE(ResultOf(Function(ticket, "SetPlayerName", {{"playerName", "Dot"}}, "req-2"))["actionResult"].get<bool>());
    EXPECT_EQ(ReadOnlyData()["playerName"]["Value"], "Dot");

    // Past the retention the id is new again.
    now_ += BackendLedger::kRetentionMs + 1;
    // The clock is one millisecond past the retention. The same body that was ignored under req-1
    // before is now applied.
    EXPECT_TRUE(ResultOf(Function(ticket, "SetPlayerName", {{"playerName", "Cid"}}, "req-1"))["actionResult"].get<bool>());
    EXPECT_EQ(ReadOnlyData()["playerName"]["Value"], "Cid");
}

// The clock stands still between the two writes, so a stamp copied straight from now_ would be
// equal both times. The second has to be pushed past the first, and for that comparison firstStamp
// is read before the second write.
TEST_F(LocalBackendTest, StampsOfReadOnlyDataStrictlyIncrease) {
    const std::string ticket = SignIn();
    ASSERT_TRUE(ResultOf(Function(ticket, "SetAgeGroup", {{"ageGroup", "A"}}))["actionResult"].get<bool>());
    const std::int64_t firstStamp = ReadOnlyData()["ageGroup"]["LastUpdated"].get<std::int64_t>();
    ASSERT_TRUE(ResultOf(Function(ticket, "SetAgeGroup", {{"ageGroup", "B"}}))["actionResult"].get<bool>());
    const Json data = ReadOnlyData();
    EXPECT_EQ(data["ageGroup"]["Value"], "B");
    EXPECT_GT(data["ageGroup"]["LastUpdated"].get<std::int64_t>(), firstStamp) << "two writes in one millisecond differ";
}

// These calls are sent without a request id header; the operationUid inside the argument is what
// identifies a retry.
Json Won(const std::string& level, int stars, const std::string& operation) {
    return {{"levelId", level}, {"starsEarned", stars}, {"eventId", nullptr}, {"collectiblesAmount", 0},
            {"challengeId", nullptr}, {"operationUid", operation}};
}

// A missing statistic gives -1, so it fails a check for 0 instead of passing it.
std::int64_t StatisticIn(const Json& result, const std::string& name) {
    for (const auto& entry : result["playerStatistics"]) {
        if (entry["StatisticName"] == name) return entry["Value"].get<std::int64_t>();
    }
    return -1;
}

TEST_F(LocalBackendTest, AWinOfTheExpectedLevelAdvancesOnceAndEveryRefusalChangesNothing) {
    const std::string ticket = SignIn();
    Json withEvent = Won("L1", 2, "levelCompleted_P_L1_0");
    withEvent["eventId"] = "cupcakes";
    // Level number 0 expects L1, so L2 is refused although it exists. The last row is a valid win
    // in all but its operationUid. The other four share the id of the valid win below, which can
    // be served only if their refusals were not kept.
    const std::vector<std::pair<const char*, Json>> refused = {
        {"four stars", Won("L1", 4, "levelCompleted_P_L1_0")},
        {"negative stars", Won("L1", -1, "levelCompleted_P_L1_0")},
        {"another level", Won("L2", 3, "levelCompleted_P_L1_0")},
        {"an event", withEvent},
        {"not a level id", Won("L1", 3, "ConsumeLives_x")},
    };
    for (const auto& [name, argument] : refused) {
        SCOPED_TRACE(name);
        const Json result = ResultOf(Function(ticket, "LevelCompleted", argument));
        ASSERT_TRUE(result.is_object());
        EXPECT_FALSE(result["actionResult"].get<bool>());
        EXPECT_EQ(result["starsTotal"], 0);
        EXPECT_EQ(StatisticIn(result, "TitleLevelNumber"), 0);
    }
    // A string where a number belongs fails the whole call, whereas a number outside the allowed
    // range came back above as a result with actionResult false.
    const auto mistyped = Function(ticket, "LevelCompleted", {{"levelId", "L1"}, {"starsEarned", "3"}});
    EXPECT_EQ(mistyped.Error->HttpCode, 400);

    // The id of a refused try is served when the request is valid.
    const auto first = Function(ticket, "LevelCompleted", Won("L1", 2, "levelCompleted_P_L1_0"));
    const Json won = ResultOf(first);
    ASSERT_TRUE(won["actionResult"].get<bool>());
    EXPECT_EQ(won["starsTotal"], 2);
    EXPECT_EQ(StatisticIn(won, "TitleLevelNumber"), 1);
    EXPECT_EQ(StatisticIn(won, "TitleConsecutiveWins"), 1);
    // The date statistics are in seconds, so the millisecond clock is divided by 1000.
    EXPECT_EQ(StatisticIn(won, "LastWinDate"), now_ / 1000);
    EXPECT_EQ(won["playerStatistics"].size(), 8u) << "every statistic";
    EXPECT_EQ(won["livesData"]["amount"], LivesRules{}.maxLives);

    // A retry of the same win gets the first answer and changes nothing, even a day later.
    now_ += BackendLedger::kRetentionMs * 3;
    // Three retention periods have passed, long enough for a plain request id to be forgotten, yet
    // the win is still recognised. Treated as new it would be refused, since L2 is expected by
    // now. The ticket still works because sessions last 30 days.
    const auto replay = Function(ticket, "LevelCompleted", Won("L1", 2, "levelCompleted_P_L1_0"));
    EXPECT_EQ(*replay.Data, *first.Data);

    EXPECT_TRUE(ResultOf(Function(ticket, "LevelCompleted", Won("L2", 3, "levelCompleted_P_L2_1")))["actionResult"].get<bool>());
    EXPECT_TRUE(ResultOf(Function(ticket, "LevelCompleted", Won("L3", 1, "levelCompleted_P_L3_2")))["actionResult"].get<bool>());
    // With three levels, level number 3 gives 3 % 3 = 0, so L1 is expected again. The stars add up
    // as 2 + 3 + 1 + 3 = 9: the second win of L1 adds its 3 and does not replace the earlier 2.
    const Json wrapped = ResultOf(Function(ticket, "LevelCompleted", Won("L1", 3, "levelCompleted_P_L1_3")));
    EXPECT_TRUE(wrapped["actionResult"].get<bool>()) << "past the funnel's end the levels wrap";
    EXPECT_EQ(wrapped["starsTotal"], 9);
    EXPECT_EQ(StatisticIn(wrapped, "TitleConsecutiveWins"), 4);

    // A loss takes the run of wins from 4 back to 0 and sets the fail date, but the level number
    // stays at 4.
    const Json failed = ResultOf(Function(ticket, "LevelFailed", Json::object(), "fail-1"));
    EXPECT_EQ(StatisticIn(failed, "TitleConsecutiveWins"), 0);
    EXPECT_EQ(StatisticIn(failed, "LastFailDate"), now_ / 1000);
    EXPECT_EQ(StatisticIn(failed, "TitleLevelNumber"), 4);
}

// The folder's name holds the process id and the test's name, so tests running side by side do not
// share files, and removing it first clears what an aborted run left behind. The base constructor
// has already opened an in-memory database; a test calls Open with PathOf to replace it.
class BackendStoreFileTest : public LocalBackendTest {
protected:
    BackendStoreFileTest() {
        folder_ = std::filesystem::temp_directory_path() / ("qb_backend_" + std::to_string(::getpid()) + "_" +
                                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~BackendStoreFileTest() override {
        // The database has to be closed before its folder is removed. Left to themselves, these
        // base members would be destroyed only after this body had finished.
        backend_.reset();
        store_.reset();
        std::filesystem::remove_all(folder_);
    }
    std::string PathOf(const char* name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
};

TEST_F(BackendStoreFileTest, ASessionOutlivesARestart) {
    Open(PathOf("backend.sqlite"));
    const std::string ticket = SignIn();
    // This destroys the backend and store and builds new ones on the same file, so a ticket that
    // still works must have been read from disk.
    Open(PathOf("backend.sqlite"));
    EXPECT_TRUE(ResultOf(Function(ticket, "SetAgeGroup", {{"ageGroup", "A"}}))["actionResult"].get<bool>());
    EXPECT_EQ(store_->SchemaVersion(), BackendStore::kSchemaVersion);
    // The clock has not moved since sign-in, so this is one millisecond past the end of the
    // session.
    now_ += LocalBackend::kSessionLifetimeMs + 1;
    EXPECT_EQ(Function(ticket, "SetAgeGroup", {{"ageGroup", "B"}}).Error->HttpCode, 401) << "sessions last 30 days";
}

TEST_F(BackendStoreFileTest, DamagedAndNewerFilesAreRefusedByNameAndLeftAsTheyAre) {
    const std::string damaged = PathOf("damaged.sqlite");
    // The stream is a temporary, so the file is written and closed at the semicolon, before Open
    // reads it. One repeated byte gives no SQLite header, and the size check afterwards shows that
    // the refused file was not recreated or cut short.
    std::ofstream(damaged, std::ios::binary) << std::string(4096, '\x5a');
    std::string error;
    EXPECT_FALSE(BackendStore::Open(damaged, error));
    EXPECT_NE(error.find(damaged), std::string::npos) << error;
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_EQ(std::filesystem::file_size(damaged), 4096u);

    const std::string newer = PathOf("newer.sqlite");
    {
        // The store makes a valid database, then just its user_version is raised to 99. The inner
        // scope closes it before the size is taken and the file is opened again.
        auto store = BackendStore::Open(newer, error);
        ASSERT_TRUE(store) << error;
        store->Prepare("PRAGMA user_version=99").Run();
    }
    const auto sizeBefore = std::filesystem::file_size(newer);
    EXPECT_FALSE(BackendStore::Open(newer, error));
    EXPECT_NE(error.find("newer backend (schema 99"), std::string::npos) << error;
    EXPECT_EQ(std::filesystem::file_size(newer), sizeBefore);
}

}  // namespace
}  // namespace kq::qb::services

namespace kq::qb::services {
namespace {

// Statements are kept compiled; one in use is never handed out twice, and one handed back starts
// over with no parameters bound.
TEST(BackendStoreTest, KeptStatementsAreNeverSharedWhileInUseAndStartOverWhenReused) {
    std::string error;
    auto store = BackendStore::Open(":memory:", error);
    ASSERT_TRUE(store) << error;
    for (int value : {1, 2, 3}) {
        // SQLite numbers parameters from 1 but result columns from 0, hence Bind(1) here and
        // Int(0) below. The rows end up as S1, S2 and S3 with the values 1, 2 and 3.
        store->Prepare("INSERT INTO statistics (player_id, name, value) VALUES ('P', ?1, ?2)")
            .Bind(1, "S" + std::to_string(value))
            .Bind(2, std::int64_t{value})
            .Run();
    }
    const char* sql = "SELECT value FROM statistics WHERE value >= ?1 ORDER BY value";
    {
        // The outer query starts at 2 and the inner one at 1. If both were the same compiled
        // statement, binding and stepping the inner one would move the outer, and its next row
        // would not be 3.
        auto outer = store->Prepare(sql);
        outer.Bind(1, std::int64_t{2});
        ASSERT_TRUE(outer.Step());
        EXPECT_EQ(outer.Int(0), 2);
        auto inner = store->Prepare(sql);  // the same text while the first is in use
        inner.Bind(1, std::int64_t{1});
        ASSERT_TRUE(inner.Step());
        EXPECT_EQ(inner.Int(0), 1);
        ASSERT_TRUE(outer.Step());
        EXPECT_EQ(outer.Int(0), 3) << "the outer statement went on where it was";
    }
    // Both statements were handed back at the end of the scope. SQLite treats an unbound parameter
    // as NULL, and a comparison with NULL is not true, so a row here would mean that an old 1 or 2
    // was still bound.
    auto again = store->Prepare(sql);
    EXPECT_FALSE(again.Step()) << "the old parameter is gone: NULL matches nothing";
    // SQLite takes new parameters only after a stepped statement has been reset.
    again.Reset();
    again.Bind(1, std::int64_t{1});
    ASSERT_TRUE(again.Step());
    EXPECT_EQ(again.Int(0), 1) << "a reused statement starts from the first row";
}

}  // namespace
}  // namespace kq::qb::services

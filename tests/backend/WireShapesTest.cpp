/*
 * Pins the JSON form of the records exchanged with the backend, in both directions. Writing is
 * checked through a table that pairs each record with its exact expected text, so a renamed,
 * reordered or omitted field fails the comparison. Reading is checked for case-sensitive member
 * names, ignored extras, and defaults or absent values where a member is missing or null.
 */
#include <gtest/gtest.h>

#include <functional>

#include "backend/protocol/ServerFunctionRequests.hpp"
#include "backend/protocol/ServerFunctionResults.hpp"
#include "foundation/backend/ClientCallRecords.hpp"
#include "foundation/backend/ExecuteCloudScriptRequest.hpp"
#include "foundation/backend/ExecuteCloudScriptResult.hpp"

namespace kq::qb::playfab {
namespace {
using lib::serialization::Json;
using lib::serialization::JsonRecord;
namespace lb = lib::backend;

// The writer hides the record's type behind a std::function, which lets records of unrelated types
// share one table.
struct Shape {
    const char* name;
    std::function<std::string()> write;
    const char* json;
};

// The lambda keeps its own copy of the record, so later changes to the original do not reach the
// table. The JSON is produced only when the writer is called, inside the loop and under the trace
// of its row.
template <class T>
std::function<std::string()> Writes(T record) {
    return [record] { return JsonRecord::ToJson(record); };
}

TEST(WireShapesTest, RecordsTravelAsObjectsOfTheirFieldNames) {
    LevelCompletedRequest won;
    won.levelId = "L7";
    won.starsEarned = 3;
    won.collectiblesAmount = 2;
    won.operationUid = "levelCompleted_StandardFunnel_L7_6";
    CheatGiveItemsRequest give;
    give.catalog = "main";
    // The first AddItem turns the list from null into an array. The row with none added expects
    // "items":null, not an empty array.
    give.AddItem("ColorBomb", 2);
    LeaveGroup leave{"leave_g1x", "g1", std::nullopt};
    // Only three fields are set. The others must still be written, numbers as 0 and optional texts
    // as null.
    SearchGroupsRequest search;
    search.name = "bees";
    search.pageSize = 20;
    search.page = 1;
    OpenGrulkSetRewardChestRequest setChest;
    setChest.operationUid = "OpenGrulkSetChest_x";
    setChest.grulkSetId = "set1";
    setChest.grulkSetLevel = 2;
    // The argument is a JSON document, so it must appear as a nested object and not as quoted
    // text. An empty document, as in the next record, is written as null.
    lb::ExecuteCloudScriptRequest execute{"ConsumeLives", lb::JsonDocument{Json{{"amount", 1}}}, true, std::nullopt,
                                          std::nullopt};
    lb::ExecuteCloudScriptRequest bare{"GetLivesData", {}, true, std::nullopt, std::nullopt};

    // The texts are compared character by character, so field order, letter case and the lack of
    // spaces all count. Unset optionals appear as null instead of being left out, while a record
    // without fields gives "{}". The function answer is given as JSON text but embedded as an
    // object, and the permission enum travels as its number: Public is 1.
    const std::vector<Shape> shapes = {
        {"level won", Writes(won),
         R"({"levelId":"L7","starsEarned":3,"eventId":null,"collectiblesAmount":2,"challengeId":null,"operationUid":"levelCompleted_StandardFunnel_L7_6"})"},
        {"level failed", Writes(LevelFailedRequest{}), "{}"},
        {"claim character", Writes(ClaimGrulkRequest{"ClaimGrulk_None", "None"}),
         R"({"OperationUid":"ClaimGrulk_None","Grulk":"None"})"},
        {"consume lives", Writes(ConsumeLivesRequest{1, "ConsumeLives_g"}), R"({"amount":1,"operationUid":"ConsumeLives_g"})"},
        {"ad lives", Writes(AdVideoWatchedAddLivesRequest{"Quillaby_Rewarded_OutOfLives", "op"}),
         R"({"adPlacement":"Quillaby_Rewarded_OutOfLives","operationUid":"op"})"},
        {"set chest", Writes(setChest), R"({"operationUid":"OpenGrulkSetChest_x","grulkSetId":"set1","grulkSetLevel":2})"},
        {"initialise", Writes(InitializePlayerRequest{kClientVersion, "main"}), R"({"clientVersion":1700000,"catalogVersion":"main"})"},
        {"migrate", Writes(MigrateUserDataRequest{}), R"({"clientVersion":1700000})"},
        {"leave team", Writes(leave), R"({"operationUid":"leave_g1x","groupId":"g1","playerId":null})"},
        {"search teams", Writes(search),
         R"({"name":"bees","country":null,"minMembersCount":0,"maxMembersCount":0,"minMembersTotalLevel":0,"maxMembersTotalLevel":0,"pageSize":20,"page":1,"priorityCountry":null,"order":null})"},
        {"cheat items", Writes(give), R"({"catalog":"main","annotation":"","items":[{"item":"ColorBomb","quantity":2}]})"},
        {"cheat items, none added", Writes(CheatGiveItemsRequest{}), R"({"catalog":"","annotation":"","items":null})"},
        {"function call", Writes(execute),
         R"({"FunctionName":"ConsumeLives","FunctionParameter":{"amount":1},"GeneratePlayStreamEvent":true,"RevisionSelection":null,"SpecificRevision":null})"},
        {"function call without argument", Writes(bare),
         R"({"FunctionName":"GetLivesData","FunctionParameter":null,"GeneratePlayStreamEvent":true,"RevisionSelection":null,"SpecificRevision":null})"},
        {"function answer", Writes(lb::ExecuteCloudScriptResult{"SetAgeGroup", R"({"actionResult":true})", std::nullopt}),
         R"({"FunctionName":"SetAgeGroup","FunctionResult":{"actionResult":true},"Error":null})"},
        {"purchase", Writes(lb::PurchaseItemRequest{"ColorBombItem", 100, "GE"}),
         R"({"ItemId":"ColorBombItem","Price":100,"VirtualCurrency":"GE"})"},
        {"no-field client call", Writes(lb::GetUserInventoryRequest{}), "{}"},
        {"data record", Writes(lb::UserDataRecord{"5", 1700000000123, lb::UserDataPermission::Public}),
         R"({"Value":"5","LastUpdated":1700000000123,"Permission":1})"},
    };
    for (const auto& shape : shapes) {
        // Names the failing row in the output, since the assertion line is the same for all of
        // them.
        SCOPED_TRACE(shape.name);
        EXPECT_EQ(shape.write(), shape.json);
    }
}

TEST(WireShapesTest, TheCapitalisedCharacterClaimIsItsOwnFormat) {
    const auto upper = JsonRecord::FromJson<ClaimGrulkRequest>(R"({"OperationUid":"ClaimGrulk_None","Grulk":"None"})");
    ASSERT_TRUE(upper);
    EXPECT_EQ(*upper, (ClaimGrulkRequest{"ClaimGrulk_None", "None"}));
    // Parsing still succeeds because the text is valid JSON, but neither member matches, so the
    // record equals a default one. A wrong letter case therefore shows up as empty fields, not as
    // a failed read.
    const auto lower = JsonRecord::FromJson<ClaimGrulkRequest>(R"({"operationUid":"ClaimGrulk_None","grulk":"None"})");
    ASSERT_TRUE(lower);
    EXPECT_EQ(*lower, ClaimGrulkRequest{}) << "lower-case members are not this record's";
}

TEST(WireShapesTest, ReadingMatchesMembersExactlyAndKeepsDefaultsForMissingOnes) {
    // Three cases in one text: "ActionResult" has the wrong case and leaves the result false,
    // "error" matches and is read, and the unknown "extra" is skipped without failing the read.
    const auto read = SimpleActionResult::FromJson(R"({"ActionResult":true,"error":"TooLong","extra":[1]})");
    ASSERT_TRUE(read);
    EXPECT_FALSE(read.Record->ActionResult()) << "member names are case-sensitive";
    EXPECT_EQ(read.Record->Error(), "TooLong");

    const auto answer = lib::serialization::JsonRecord::FromJson<lb::ExecuteCloudScriptResult>(
        R"({"FunctionName":"X","FunctionResult":null,"Error":{"Error":"UnknownCall","Message":"X is not served"}})");
    ASSERT_TRUE(answer);
    // A null member leaves its optional empty, just as if it were missing.
    EXPECT_FALSE(answer->FunctionResult.has_value());
    ASSERT_TRUE(answer->Error.has_value());
    // The outer Error is an optional object, and the inner one is the code inside it; both happen
    // to use the same member name.
    EXPECT_EQ(answer->Error->Error, "UnknownCall");
}

// The payload has a filled inventory, a null for statistics and no member at all for currency and
// title data. The last three must all read as absent, so callers can tell "not sent" from "sent
// but empty".
TEST(WireShapesTest, LoginPayloadKeepsAbsentPartsAbsent) {
    const auto login = JsonRecord::FromJson<lb::LoginResult>(
        R"({"PlayFabId":"P1","SessionTicket":"secret","InfoResultPayload":{"UserInventory":[{"ItemId":"ColorBombItem","RemainingUses":2}],"PlayerStatistics":null}})");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->PlayFabId, "P1");
    ASSERT_TRUE(login->InfoResultPayload);
    const auto& payload = *login->InfoResultPayload;
    // Asserted before at(0) below, because dereferencing an empty optional is undefined.
    ASSERT_TRUE(payload.UserInventory);
    EXPECT_EQ(payload.UserInventory->at(0).RemainingUses, 2);
    EXPECT_FALSE(payload.UserVirtualCurrency);
    EXPECT_FALSE(payload.TitleData);
    EXPECT_FALSE(payload.PlayerStatistics);
    // The input carries a session ticket, but writing the record back must not repeat its value,
    // so a logged or stored login result does not contain it.
    EXPECT_EQ(JsonRecord::ToJson(*login).find("secret"), std::string::npos) << "the ticket is not part of the record";
}

}  // namespace
}  // namespace kq::qb::playfab

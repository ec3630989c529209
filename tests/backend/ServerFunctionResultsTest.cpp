/*
 * Checks what the records read from server function answers offer beyond their plain fields:
 * rewards built from granted items, inventories and player data decoded from JSON texts held in
 * string members, and team totals, times and text forms. Most tests send a literal answer through
 * a FromJson factory, assert that a record came out, and then read it through its accessors. The
 * asserts come first because the record is dereferenced right after them. Empty, missing and null
 * members are tried beside filled ones, since they mean no data and not an error in most records.
 */
#include <gtest/gtest.h>

#include "backend/protocol/ServerFunctionResults.hpp"

namespace kq::qb::playfab {
namespace {
namespace lb = lib::backend;
using Item = OpenGachaChestResult::Item;

// One reward as the test expects it. For a currency the id is the currency code, because such an
// item is granted without an item id.
struct Expected {
    std::string id;
    int amount;
    const char* kind;  // "currency", "consumable", "character"
};

// Finds the concrete reward class behind the base type. Casting pointers gives null on a mismatch
// instead of throwing, and the final question mark equals no expected kind, so an unknown class
// fails the comparison.
const char* KindOf(const lb::GachaItem& item) {
    if (dynamic_cast<const lb::GachaCurrencyItem*>(&item)) return "currency";
    if (dynamic_cast<const lb::GachaConsumableItem*>(&item)) return "consumable";
    if (dynamic_cast<const lb::GachaGrulkItem*>(&item)) return "character";
    return "?";
}

TEST(GrantedItemsTest, ExactNamesBecomeRewardsInOrderAndTheRestIsSkipped) {
    // Nine items go in and four come out. Types, ids and currency codes are matched with their
    // exact case, so ge and Item are dropped although GE and item are known. A dropped item leaves
    // no gap: ST is eighth here and third in the result.
    const std::vector<Item> granted = {
        {"item", "LifeSticker", "", 3},
        {"currency", "", "GE", 100},
        {"currency", "", "ge", 5},          // lower-case currency code
        {"Item", "ColorBombItem", "", 1},   // capitalised type
        {"item", "NoSuchThing", "", 9},     // unknown id
        {"chest", "ColorBomb", "GE", 1},    // unknown type
        {"item", "None", "", 2},            // names no character and no item
        {"currency", "", "ST", 7},
        {"item", "unlimitedLives_short", "", 1},
    };
    const std::vector<Expected> expected = {
        {"LifeSticker", 3, "consumable"},
        {"GE", 100, "currency"},
        {"ST", 7, "currency"},
        {"unlimitedLives_short", 1, "consumable"},
    };
    const GachaItemList parsed = OpenGachaChestResult::ParseGrantedItems(granted);
    // This has to stop the test on a mismatch, because the loop and the casts below index the
    // parsed list.
    ASSERT_EQ(parsed.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(parsed[i]->ItemId(), expected[i].id);
        EXPECT_EQ(parsed[i]->Amount(), expected[i].amount);
        EXPECT_STREQ(KindOf(*parsed[i]), expected[i].kind);
    }
    const auto* sticker = dynamic_cast<const lb::GachaConsumableItem*>(parsed[0].get());
    ASSERT_NE(sticker, nullptr);
    EXPECT_EQ(sticker->Item(), lb::ConsumableItem::LifeSticker);
    // A cast to a reference throws if the class is wrong, so this line needs no null check of its
    // own.
    EXPECT_EQ(dynamic_cast<const lb::GachaCurrencyItem&>(*parsed[1]).Currency(), lb::Currency::GE);
}

TEST(GrantedItemsTest, TheRewardListIsParsedOnceAndThenKept) {
    auto read = OpenGachaChestResult::FromJson(
        R"({"grantedItems":[{"type":"item","itemId":"LifeSticker","amount":3}],"livesData":{"amount":4}})");
    ASSERT_TRUE(read) << read.Error;
    // The record is owned by read, and the references taken below point into it, so read must live
    // until the end of the test.
    OpenGachaChestResult& result = *read.Record;
    const GachaItemList& first = result.GrantedItems();
    ASSERT_EQ(first.size(), 1u);
    // Changes the source after the first parse. Parsing again would now give two rewards, while
    // the kept list still has one.
    result.grantedItems.push_back({"currency", "", "GE", 100});
    const GachaItemList& second = result.GrantedItems();
    // The same address shows that the list is stored in the record and not built for each call.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.size(), 1u) << "a later read does not parse again";
    EXPECT_EQ(result.LivesData().amount, 4);
}

// The quotes are escaped because this text is inserted between the quotes of a string member. It
// is not valid JSON on its own; the outer parse removes one level of backslashes and leaves the
// inventory text.
constexpr const char* kInventory =
    R"({\"Inventory\":[{\"ItemId\":\"ColorBombItem\",\"ItemInstanceId\":\"i1\",\"RemainingUses\":2}],\"VirtualCurrency\":{\"GE\":150,\"LV\":5},\"VirtualCurrencyRechargeTimes\":{\"LV\":{\"SecondsToRecharge\":60,\"RechargeTime\":1700000060000,\"RechargeMax\":5}}})";

TEST(EncodedMembersTest, EncodedTextsAreDecodedWhenReadAndOnlyWhenNotEmpty) {
    // Three encoded members in three states: a filled inventory, empty user data and filled
    // read-only data. Each has to be decoded or left out on its own.
    const auto withInventory = InitializePlayerResult::FromJson(
        std::string(R"({"dataProcessed":true,"inventoryEncoded":")") + kInventory +
        R"(","userDataEncoded":"","userDataReadOnlyEncoded":"{\"Data\":{\"playerName\":{\"Value\":\"Bee\",\"LastUpdated\":1700000000123}}}","initializationData":{"secondsToDailyBonus":86400}})");
    ASSERT_TRUE(withInventory) << withInventory.Error;
    const InitializePlayerResult& init = *withInventory.Record;
    ASSERT_TRUE(init.Inventory());
    EXPECT_EQ(init.Inventory()->VirtualCurrency.at("GE"), 150);
    EXPECT_EQ(init.Inventory()->Inventory.at(0).RemainingUses, 2);
    // This time in milliseconds, like the LastUpdated value below, does not fit in 32 bits and
    // would be damaged by a narrower field.
    EXPECT_EQ(init.Inventory()->VirtualCurrencyRechargeTimes.at("LV").RechargeTime, 1700000060000);
    EXPECT_FALSE(init.UserData()) << "an empty text gives no player data";
    ASSERT_TRUE(init.UserReadOnlyData());
    EXPECT_EQ(init.UserReadOnlyData()->Data.at("playerName").LastUpdated, 1700000000123);
    EXPECT_TRUE(init.DataProcessed());
    EXPECT_EQ(init.InitializationData().SecondsToDailyBonus(), 86400);

    // All members but one are missing here and the record still reads, so an absent member is not
    // an error.
    const auto blank = InitializePlayerResult::FromJson(R"({"inventoryEncoded":""})");
    ASSERT_TRUE(blank);
    EXPECT_FALSE(blank.Record->Inventory());
    EXPECT_EQ(blank.Record->InitializationData().SecondsToDailyBonus(), -1) << "missing initialisation data keeps -1";

    struct Case {
        const char* name;
        std::string json;
    };
    // Empty, missing and null must all end the same way: the record is read and has no inventory.
    const std::vector<Case> noInventory = {
        {"empty", R"({"grantedItems":[],"inventoryEncoded":""})"},
        {"missing", R"({"grantedItems":[]})"},
        {"null", R"({"inventoryEncoded":null})"},
    };
    for (const auto& c : noInventory) {
        SCOPED_TRACE(c.name);
        const auto gacha = OpenGachaChestResult::FromJson(c.json);
        ASSERT_TRUE(gacha) << gacha.Error;
        EXPECT_FALSE(gacha.Record->Inventory());
    }
    // The nested chest result is a plain object and not an encoded text, so the inventory needs no
    // further level of escaping here.
    const auto chest = OpenRewardChestResult::FromJson(std::string(R"({"chestOpened":true,"openGachaChestResult":{"inventoryEncoded":")") +
                                                       kInventory + R"("}})");
    ASSERT_TRUE(chest) << chest.Error;
    ASSERT_TRUE(chest.Record->GetOpenGachaChestResult().Inventory()) << "a nested chest result is decoded too";
    EXPECT_EQ(chest.Record->GetOpenGachaChestResult().Inventory()->VirtualCurrency.at("LV"), 5);

    // The same two texts go to three readers, each of which has to accept an inventory that is
    // empty or not there at all.
    for (const char* json : {R"({"actionResult":true,"inventoryEncoded":""})", R"({"actionResult":true})"}) {
        const auto claim = ClaimGrulkResult::FromJson(json);
        ASSERT_TRUE(claim);
        EXPECT_TRUE(claim.Record->ActionResult());
        EXPECT_FALSE(claim.Record->Inventory());
        const auto reward = GetCollectionEventRewardResult::FromJson(json);
        ASSERT_TRUE(reward);
        EXPECT_FALSE(reward.Record->Inventory());
        const auto migrate = MigrateUserDataResult::FromJson(json);
        ASSERT_TRUE(migrate);
        EXPECT_FALSE(migrate.Record->Inventory());
    }
}

TEST(EncodedMembersTest, AbTestDataIsDecodedIntoItsRecord) {
    // Three levels of JSON lie inside each other. Reading the answer and then the encoded member
    // removes two of them, and valuesJson is left as the text {"stickersToUse":7}, not parsed
    // further.
    const auto linked = LinkSwrveUserIdResult::FromJson(
        R"({"userABTestDataEncoded":"{\"configurations\":[{\"uid\":\"t1\",\"item_class\":\"KQ.QB.PlayFab.LivesConfiguration\",\"valuesJson\":\"{\\\"stickersToUse\\\":7}\"}]}"})");
    ASSERT_TRUE(linked) << linked.Error;
    ASSERT_TRUE(linked.Record->UserABTestData());
    ASSERT_EQ(linked.Record->UserABTestData()->configurations.size(), 1u);
    EXPECT_EQ(linked.Record->UserABTestData()->configurations[0].item_class, "KQ.QB.PlayFab.LivesConfiguration");
    EXPECT_EQ(linked.Record->UserABTestData()->configurations[0].valuesJson, R"({"stickersToUse":7})");

    const auto none = LinkSwrveUserIdResult::FromJson(R"({"userABTestDataEncoded":""})");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none.Record->UserABTestData());
}

TEST(EncodedMembersTest, AnEncodedTextThatCannotBeReadFailsTheRecordWithItsReason) {
    // The encoded text is valid JSON, but Inventory is a number where a list belongs. The whole
    // record is refused, and the reason names the member at fault.
    const auto bad = InitializePlayerResult::FromJson(R"({"inventoryEncoded":"{\"Inventory\":5}"})");
    EXPECT_FALSE(bad);
    EXPECT_NE(bad.Error.find("inventoryEncoded"), std::string::npos) << bad.Error;
    // Here the encoded text itself cannot be parsed, which gives a different reason from the wrong
    // kind above.
    const auto notJson = ClaimGrulkResult::FromJson(R"({"inventoryEncoded":"{oops"})");
    EXPECT_FALSE(notJson);
    EXPECT_NE(notJson.Error.find("not valid JSON"), std::string::npos) << notJson.Error;
    EXPECT_FALSE(CheatGiveItemsResult::FromJson(R"({"inventoryEncoded":""})"))
        << "the cheat result decodes without the emptiness test";
    // The same record reads a filled inventory, so the refusal before it comes from the empty text
    // alone.
    EXPECT_TRUE(CheatGiveItemsResult::FromJson(std::string(R"({"inventoryEncoded":")") + kInventory + "\"}"));
}

TEST(TeamModelsTest, RequestTimesDonatorsAndTextForms) {
    // The three requests differ in their donators: none given, an empty list, and two names. The
    // first also has time 0.
    const auto group = GroupDataResult::FromJson(
        R"({"actionResult":true,"groupData":{"groupId":"g1","groupName":"Bees","groupDescription":"d","iconId":"i",
            "members":[{"playFabId":"P1","playerName":"Ann","titleLevel":12,"teamHelps":3},{"playFabId":"P2","playerName":"Bo","titleLevel":30,"teamHelps":1}],
            "requests":[{"requestId":"r0","playerId":"P1","timeStamp":0},{"requestId":"r1","playerId":"P2","timeStamp":60,"donators":[]},
                        {"requestId":"r2","playerId":"P2","timeStamp":1700000000,"donators":["P1","P3"]}]}})");
    ASSERT_TRUE(group) << group.Error;
    const TeamData& team = group.Record->groupData;
    // The score is the sum of the members' title levels, 12 + 30, and the helps are 3 + 1. A team
    // without members gives 0.
    EXPECT_EQ(team.TotalTeamScore(), 42);
    EXPECT_EQ(team.TotalTeamHelps(), 4);
    EXPECT_EQ(TeamData{}.TotalTeamScore(), 0);
    ASSERT_EQ(team.requests.size(), 3u);

    const TeamRequest& missing = team.requests[0];
    EXPECT_EQ(missing.TimeStampUtc(), std::chrono::sys_seconds{}) << "time 0 is the Unix epoch";
    // A missing list and an empty one both count zero donations, but they stay distinguishable:
    // the text form says null for the first and 0 for the second.
    EXPECT_FALSE(missing.Donators());
    EXPECT_FALSE(missing.IsDonateRequest());
    EXPECT_EQ(missing.Donations(), 0);
    EXPECT_EQ(missing.ToString(), "RequestId:r0 PlayerId:P1 TimeStamp:0 Donators:null");

    const TeamRequest& empty = team.requests[1];
    EXPECT_FALSE(empty.IsDonateRequest());
    EXPECT_EQ(empty.Donations(), 0);
    EXPECT_EQ(empty.ToString(), "RequestId:r1 PlayerId:P2 TimeStamp:60 Donators:0");

    const TeamRequest& two = team.requests[2];
    EXPECT_TRUE(two.IsDonateRequest());
    EXPECT_EQ(two.Donations(), 2);
    EXPECT_EQ(two.TimeStampUtc().time_since_epoch().count(), 1700000000);

    // Members are written as JSON, while the requests do not appear in this text at all.
    EXPECT_EQ(team.ToString(),
              R"(groupId: g1, groupName: Bees, groupDescription: d, iconId: i, members: [{"playFabId":"P1","playerName":"Ann","titleLevel":12,"teamHelps":3},{"playFabId":"P2","playerName":"Bo","titleLevel":30,"teamHelps":1}])");
    const auto fromJson = TeamData::FromJson(R"({"groupId":"g2"})");
    ASSERT_TRUE(fromJson);
    EXPECT_EQ(fromJson.Record->groupId, "g2");
    // A list member given as an object is refused, even though it is empty.
    EXPECT_FALSE(TeamData::FromJson(R"({"members":{}})"));

    const auto lives = RequestLivesResult::FromJson(R"({"actionResult":true,"teamRequest":{"requestId":"r9","playerId":"P1","timeStamp":5}})");
    ASSERT_TRUE(lives);
    EXPECT_EQ(lives.Record->ToString(), "Request ActionResult:True TeamRequest:RequestId:r9 PlayerId:P1 TimeStamp:5 Donators:null");
    // A failure built in the client has no team request, and its text form shows the error in that
    // place.
    const RequestLivesResult failed = RequestLivesResult::RequestLivesResultError("LimitReached");
    EXPECT_FALSE(failed.ActionResult());
    EXPECT_FALSE(failed.GetTeamRequest());
    EXPECT_EQ(failed.ToString(), "Request ActionResult:False Error:LimitReached");
}

TEST(TeamModelsTest, TotalsDoNotOverflow) {
    TeamData team;
    // Both totals would leave the 32-bit range, one by 5 above and the other by 5 below. They have
    // to stop at the limits, since wrapping would turn the highest score into a negative one.
    team.members = {{"a", "", INT32_MAX, INT32_MIN}, {"b", "", 5, -5}};
    EXPECT_EQ(team.TotalTeamScore(), INT32_MAX);
    EXPECT_EQ(team.TotalTeamHelps(), INT32_MIN);
}

}  // namespace
}  // namespace kq::qb::playfab

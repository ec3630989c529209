/*
 * Runs the readers of the server function results against good, broken, wrongly typed and randomly
 * damaged texts. A table pairs each reader with a name and a text it accepts, and one test derives
 * all bad inputs from that text. Wrap hides the different record types behind a pair of success
 * and reason, which is all the test looks at. A reader added to the table gets every check without
 * further code.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "backend/protocol/ServerFunctionResults.hpp"

namespace kq::qb::playfab {
namespace {

// The name is more than a label: the reason given for a broken text must contain it, so it has to
// match the name the reader puts into its errors.
struct Factory {
    const char* name;
    std::function<std::pair<bool, std::string>(std::string_view)> read;
    std::string valid;  // a text the record reads
};

// Reduces a reader to whether it produced a record and the error text; the record itself is
// dropped. The reader is captured by value, so the returned function can outlive this call.
template <class Read>
std::function<std::pair<bool, std::string>(std::string_view)> Wrap(Read read) {
    return [read](std::string_view text) {
        auto result = read(text);
        return std::make_pair(static_cast<bool>(result), result.Error);
    };
}

// Each valid text must be a JSON object with at least one member and nothing after its closing
// brace. The test relies on that: every shorter beginning of it is then broken, and there is a
// member to give a wrong kind.
std::vector<Factory> Factories() {
    // This holds a complete JSON string with its outer quotes, ready to be inserted as a member's
    // value.
    const std::string inventory = R"("{\"Inventory\":[{\"ItemId\":\"A\"}]}")";
    return {
        {"SimpleActionResult", Wrap(SimpleActionResult::FromJson), R"({"actionResult":true,"error":"x"})"},
        {"GetLivesDataResult", Wrap(ReadGetLivesDataResult), R"({"amount":5,"maxLives":5,"secondsToNextLife":0})"},
        {"ConsumeLifesResult", Wrap(ConsumeLifesResult::FromJson), R"({"actionResult":true,"livesData":{"amount":4}})"},
        {"LevelCompletedResult", Wrap(ReadLevelCompletedResult),
         R"({"actionResult":true,"livesData":{"amount":4},"playerStatistics":[{"StatisticName":"TitleLevelNumber","Value":3}],"starsTotal":9})"},
        {"LevelFailedResult", Wrap(ReadLevelFailedResult), R"({"playerStatistics":[]})"},
        {"OpenGachaChestResult", Wrap(OpenGachaChestResult::FromJson),
         R"({"grantedItems":[{"type":"item","itemId":"LifeSticker","amount":1}],"livesData":{},"inventoryEncoded":"{}"})"},
        {"OpenRewardChestResult", Wrap(OpenRewardChestResult::FromJson),
         R"({"chestOpened":true,"error":"","openGachaChestResult":{"grantedItems":[]}})"},
        {"InitializePlayerResult", Wrap(InitializePlayerResult::FromJson),
         R"({"inventoryEncoded":"{}","userDataEncoded":"{}","userDataReadOnlyEncoded":"{}","dataProcessed":true,"initializationData":{"secondsToDailyBonus":5}})"},
        {"MigrateUserDataResult", Wrap(MigrateUserDataResult::FromJson),
         R"({"migrationComplete":true,"inventoryEncoded":"{}","playerStatistics":[]})"},
        {"LinkSwrveUserIdResult", Wrap(LinkSwrveUserIdResult::FromJson), R"({"userABTestDataEncoded":"{\"configurations\":[]}"})"},
        {"ClaimGrulkResult", Wrap(ClaimGrulkResult::FromJson), R"({"actionResult":true,"inventoryEncoded":)" + inventory + "}"},
        {"GetCollectionEventRewardResult", Wrap(GetCollectionEventRewardResult::FromJson),
         R"({"actionResult":true,"eventRewardsClaimed":3,"inventoryEncoded":"{}"})"},
        {"GroupDataResult", Wrap(GroupDataResult::FromJson),
         R"({"actionResult":true,"groupData":{"groupId":"g","members":[{"playFabId":"p","titleLevel":2}],"requests":[{"requestId":"r","donators":["a"]}]}})"},
        {"SearchGroupsResult", Wrap(SearchGroupsResult::FromJson), R"({"searchResults":[{"groupId":"g"}],"foundTotal":1})"},
        {"GetTeammatesOnlineResult", Wrap(GetTeammatesOnlineResult::FromJson), R"({"actionResult":true,"onlineCount":3})"},
        {"RequestLivesResult", Wrap(RequestLivesResult::FromJson), R"({"actionResult":true,"teamRequest":{"requestId":"r"}})"},
        {"TeamData", Wrap(TeamData::FromJson), R"({"groupId":"g","members":[]})"},
        {"CheatChangeCurrencyBalanceResult", Wrap(CheatChangeCurrencyBalanceResult::FromJson), R"({"balance":5,"balanceChange":1})"},
        {"CheatGiveItemsResult", Wrap(CheatGiveItemsResult::FromJson), R"({"inventoryEncoded":"{}"})"},
    };
}

// Every member of the valid text given each value of the wrong kind.
std::vector<std::string> WronglyTyped(const std::string& valid) {
    using lib::serialization::Json;
    // Only the top-level members are changed; what lies inside nested objects keeps its value.
    const Json base = Json::parse(valid);
    const std::vector<Json> wrong = {Json("text"), Json(12), Json(true), Json::array({1}), Json::object({{"a", 1}}),
                                     Json(4294967296LL), Json(-1.5)};
    std::vector<std::string> out;
    for (const auto& [key, value] : base.items()) {
        for (const auto& bad : wrong) {
            // The parser stores 5 as an unsigned number while Json(12) is a signed one, so
            // comparing types alone would call them different kinds. Integers therefore count as
            // one kind, but -1.5 stays wrong for an integer member. The three integers of
            // GetLivesDataResult each skip 12 and 4294967296 and take the other five values, which
            // makes 15 texts.
            const bool sameKind = bad.type() == value.type() || (bad.is_number_integer() && value.is_number_integer());
            if (sameKind) continue;
            // Starting from a fresh copy keeps exactly one member wrong in each text, so a reader
            // that overlooks it cannot be saved by another fault.
            Json changed = base;
            changed[key] = bad;
            out.push_back(changed.dump());
        }
    }
    return out;
}

TEST(ResultFactoriesInputTest, GoodTextsReadAndEveryBrokenOneGivesNoneWithAReason) {
    // A fixed seed makes the random edits the same in each run, so a failure can be repeated.
    std::mt19937 random(20261227);
    for (const auto& factory : Factories()) {
        SCOPED_TRACE(factory.name);
        const auto good = factory.read(factory.valid);
        EXPECT_TRUE(good.first) << good.second;

        std::vector<std::string> broken = {"", "null", "[]", "42", "\"text\"", "{", "{\"a\":", "not json at all"};
        // Cuts the text after 1, 4, 7 and so on characters. The closing brace is missing from all
        // of these, so none is complete JSON.
        for (size_t cut = 1; cut < factory.valid.size(); cut += 3) broken.push_back(factory.valid.substr(0, cut));
        for (const auto& text : broken) {
            const auto read = factory.read(text);
            EXPECT_FALSE(read.first) << "read: " << text;
            EXPECT_NE(read.second.find(factory.name), std::string::npos) << read.second;
        }
        const auto typed = WronglyTyped(factory.valid);
        // Without this an empty list would let the loop below pass without testing anything.
        EXPECT_FALSE(typed.empty());
        for (const auto& text : typed) {
            const auto read = factory.read(text);
            EXPECT_FALSE(read.first) << "a member of the wrong kind was read: " << text;
            EXPECT_FALSE(read.second.empty());
        }

        // Random bytes and random edits of the valid text: any outcome but an exception or a crash.
        for (int i = 0; i < 200; ++i) {
            std::string text = factory.valid;
            // One to four bytes are replaced. The emptiness test in the loop guards the modulo
            // against a division by zero.
            const int edits = 1 + static_cast<int>(random() % 4);
            for (int e = 0; e < edits && !text.empty(); ++e) {
                text[random() % text.size()] = static_cast<char>(random() % 256);
            }
            const auto read = factory.read(text);
            // An edit may leave the text readable, for instance inside a string, so success is not
            // prescribed. What must hold is that a record comes without a reason and a failure
            // with one.
            EXPECT_EQ(read.first, read.second.empty());
        }
    }
}

}  // namespace
}  // namespace kq::qb::playfab

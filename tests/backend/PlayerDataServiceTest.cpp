// The read-only data cache: merges by update time, local values, reading models, and the error
// line that never prints a credential.
#include <gtest/gtest.h>

#include "tests/backend/ClientStateFixture.hpp"

namespace client_state_test {
namespace {

using DataMap = PlayerDataService::DataMap;

struct Model {
    int level = 0;
    std::string name;
};
// Gives Model its JSON reading by field name, which Get<Model> and TryGet below rely on. A field
// added to the struct has to be listed here too.
QB_JSON_RECORD(Model, level, name)

lb::UserDataRecord DataRecord(const std::string& value, std::int64_t lastUpdated) {
    lb::UserDataRecord record;
    record.Value = value;
    record.LastUpdated = lastUpdated;
    return record;
}

class PlayerDataServiceTest : public ClientStateFixture {
protected:
    // Data goes in through the signal bus, so these tests also cover the service's subscription to
    // it.
    void Receive(DataMap data) { bus_.Fire(lb::UserReadOnlyDataReceivedSignal(std::move(data))); }
    // The default is a text that no record here uses, so a missing key can't be mistaken for a
    // value.
    std::string Value(const std::string& key) const { return playerData->Get(key, "<absent>"); }
};

TEST_F(PlayerDataServiceTest, MergesReplaceOnADifferentUpdateTimeAddNewKeysAndDropMissingOnes) {
    EXPECT_EQ(Value("one"), "<absent>") << "every key is absent before the first map";
    // The starting text shows that a miss clears the string. The model form of TryGet differs: it
    // leaves its target alone.
    std::string value = "left";
    EXPECT_FALSE(playerData->TryGet("one", value));
    EXPECT_EQ(value, "");

    Receive({{"one", DataRecord("1", 100)}, {"two", DataRecord("2", 100)}, {"four", DataRecord("4", 300)}});
    // The server's later map: two with another time, four with an earlier one, three new, one gone.
    Receive({{"two", DataRecord("2b", 200)}, {"three", DataRecord("3", 100)}, {"four", DataRecord("4b", 250)}});
    // Traced: "two" goes from time 100 to 200 and is replaced. "four" goes from 300 back to 250
    // and is replaced as well, so the test is for a different time, not a later one. "one" is not
    // in the second map and is dropped.
    const struct {
        const char* key;
        const char* value;
    } cases[] = {{"one", "<absent>"}, {"two", "2b"}, {"three", "3"}, {"four", "4b"}};
    for (const auto& c : cases) EXPECT_EQ(Value(c.key), c.value) << c.key;
}

TEST_F(PlayerDataServiceTest, AnEqualUpdateTimeKeepsTheLocallyChangedValue) {
    Receive({{"name", DataRecord("Bea", 100)}});
    // The local change must leave the record's time at 100. The next map with 100 then counts as
    // nothing new and keeps "Cid", while 101 brings in "Dot".
    playerData->UpdateValue("name", "Cid");
    Receive({{"name", DataRecord("Bea", 100)}});
    EXPECT_EQ(Value("name"), "Cid");
    Receive({{"name", DataRecord("Dot", 101)}});
    EXPECT_EQ(Value("name"), "Dot");
}

TEST_F(PlayerDataServiceTest, ALocalOnlyKeyIsGoneAfterTheNextServerMap) {
    Receive({{"kept", DataRecord("k", 5)}});
    playerData->UpdateValue("local", "x");
    EXPECT_EQ(Value("local"), "x");
    Receive({{"kept", DataRecord("k", 5)}});
    EXPECT_EQ(Value("local"), "<absent>");
    EXPECT_EQ(Value("kept"), "k");
}

TEST_F(PlayerDataServiceTest, UpdateValueBeforeAnyMapStartsTheCacheWithTheMinimumTime) {
    playerData->UpdateValue("local", "x");
    EXPECT_EQ(Value("local"), "x");
    // A server copy of that key with any real time replaces the local one.
    Receive({{"local", DataRecord("server", 0)}});
    EXPECT_EQ(Value("local"), "server");
}

TEST_F(PlayerDataServiceTest, NoMapLogsTheErrorAndLeavesTheCache) {
    Receive({{"one", DataRecord("1", 1)}});
    // Called directly, because Receive takes a map by value and has no way to pass none.
    playerData->ParseDataFromPlayFab(nullptr);
    EXPECT_TRUE(log.Contains("PlayerDataService: received null dictionary to parse.", engine::LogLevel::Error));
    EXPECT_EQ(Value("one"), "1");
}

TEST_F(PlayerDataServiceTest, ModelsReadFromJsonAndUnreadableValuesAreAbsentWithTheErrorLine) {
    Receive({{"good", DataRecord(R"({"level":4,"name":"Bea"})", 1)},
             {"bad", DataRecord(R"({"level":"four"})", 1)},
             {"empty", DataRecord("", 1)}});
    const auto good = playerData->Get<Model>("good");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->level, 4);
    EXPECT_EQ(good->name, "Bea");
    Model model;
    EXPECT_TRUE(playerData->TryGet("good", model));
    EXPECT_EQ(model.name, "Bea");

    EXPECT_FALSE(playerData->Get<Model>("empty"));
    EXPECT_FALSE(playerData->Get<Model>("missing"));
    EXPECT_FALSE(playerData->TryGet("missing", model));
    // Checked before "bad" is read, as the log keeps counting through the whole test.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "absent and empty values are no errors";

    EXPECT_FALSE(playerData->Get<Model>("bad"));
    // An earlier read filled the model, so it goes back to its defaults. Level 0 afterwards then
    // shows that the failed read wrote nothing.
    model = Model{};
    EXPECT_FALSE(playerData->TryGet("bad", model)) << "a reading failure is treated as absent";
    EXPECT_EQ(model.level, 0) << "the model is left as it was";
    // Get and TryGet each log their own failure, so two reads of the same bad value give two
    // lines.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(R"(PlayerDataService: can't parse JSON string "{"level":"four"}" to model )",
                             engine::LogLevel::Error));
}

TEST_F(PlayerDataServiceTest, TheParseErrorLineMasksTheSupportToken) {
    // The value is not JSON, so reading it as a model fails and logs. The key decides the masking:
    // the "bad" record in the test before had its text printed in full.
    Receive({{"helpshiftAuthToken", DataRecord("secret-token-123", 1)}});
    EXPECT_FALSE(playerData->Get<Model>("helpshiftAuthToken"));
    EXPECT_TRUE(log.Contains(R"(PlayerDataService: can't parse JSON string "***" to model )", engine::LogLevel::Error));
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find("secret-token-123"), std::string::npos);
}

TEST_F(PlayerDataServiceTest, UpdateCacheMergesTheLoadedDataAndAFailedLoadLeavesIt) {
    Receive({{"one", DataRecord("1", 1)}});
    transport_.Script("GetUserReadOnlyData",
                      ScriptedStep::Answer(Json{{"Data", {{"two", {{"Value", "2"}, {"LastUpdated", 5}}}}}}));
    int completed = 0;
    // The loaded map is merged by the same rules as a signalled one: it holds just "two", so "one"
    // is dropped.
    playerData->UpdateCache([&] { ++completed; });
    Frames(2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Value("one"), "<absent>");
    EXPECT_EQ(Value("two"), "2");

    // The callback runs after a failed load too, taking the count from 1 to 2. A caller can
    // therefore read it as "finished" but not as "updated".
    transport_.Script("GetUserReadOnlyData", ScriptedStep::Failure(HttpError(400, BackendErrorCode::InvalidParams)));
    playerData->UpdateCache([&] { ++completed; });
    Frames(2);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(Value("two"), "2");
}

}  // namespace
}  // namespace client_state_test

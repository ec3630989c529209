// The game and its backend as processes: a purchase the store charged but the game never had
// validated (the game was killed in between) is delivered again at the next start, validated and
// granted once.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "tests/services/BackendProcess.hpp"

namespace {
using testsupport::BackendProcess;
using testsupport::Json;

const char* kStoreAccountKey = "KQ.QB.Store.Account";

class StoreRedeliveryTest : public ::testing::Test {
protected:
    StoreRedeliveryTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::path(QB_BINARY_DIR) / "tests" / "store_redelivery" / info->name();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    std::unique_ptr<BackendProcess> StartServer() {
        auto server = std::make_unique<BackendProcess>(
            (folder_ / "backend.sqlite").string(),
            std::vector<std::string>{"--fakestore", (folder_ / "store").string(), "--backend-title-data",
                                     std::string(QB_SOURCE_DIR) + "/content/server/title-data.json"});
        EXPECT_GT(server->Port(), 0) << server->FirstLine();
        return server;
    }
    // One headless run of the game against the server; its whole output.
    std::string Game(int port, const std::string& arguments) {
        const std::string command = "timeout 240 " + std::string(QB_BINARY_DIR) + "/apps/qb_game --headless --data-dir " +
                                    (folder_ / "game").string() + " --backend http://127.0.0.1:" + std::to_string(port) +
                                    " " + arguments + " 2>&1";
        std::string output;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return output;
        char buffer[4096];
        while (const size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
        ::pclose(pipe);
        return output;
    }
    std::string StoreAccount() {
        auto prefs = prefs::PrefsStore::OpenFile((folder_ / "game" / prefs::PlayerPrefs::FileName).string());
        return prefs->GetString(kStoreAccountKey, "");
    }
    static size_t Count(const std::string& text, const std::string& what) {
        size_t count = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
        return count;
    }

    std::filesystem::path folder_;
};

TEST_F(StoreRedeliveryTest, AChargeTheGameNeverHadValidatedIsGrantedOnceAtTheNextStart) {
    auto server = StartServer();
    ASSERT_GT(server->Port(), 0);
    // A first start makes the player's accounts (backend and store).
    const std::string first = Game(server->Port(), "--frames 1");
    ASSERT_NE(first.find("scene loaded: bubbleshooter"), std::string::npos) << first;
    const std::string account = StoreAccount();
    ASSERT_EQ(account.size(), 32u);

    // The run that was killed: the store charged it (the store's own purchase call), then the game
    // died before its validation; the server went down hard as well.
    httplib::Client store("127.0.0.1", server->Port());
    const auto charged = store.Post("/Store/Purchase", Json{{"Account", account}, {"ProductId", "coins_small"}}.dump(),
                                    "application/json");
    ASSERT_TRUE(charged);
    ASSERT_EQ(charged->status, 200) << charged->body;
    const std::string order = Json::parse(charged->body)["data"]["Transaction"]["TransactionID"];
    server->Kill();
    server = StartServer();

    // The next start delivers it again; the backend grants it and the store closes it.
    const std::string second = Game(server->Port(), "--frames 1");
    EXPECT_EQ(Count(second, "InAppPurchaseValidatedSignal: coins_small, " + order + ", ValidationSuceeded"), 1u) << second;
    EXPECT_EQ(Count(second, "InAppPurchaseEndedSignal: coins_small"), 1u);

    // Nothing is delivered the time after, and the coins came once: 500 starting + 500 of the pack,
    // less the 750 of the bundle bought now.
    const std::string third = Game(server->Port(), "--buy buypowerupitems_ColorBomb");
    EXPECT_EQ(Count(third, "InAppPurchaseValidatedSignal"), 0u) << third;
    EXPECT_NE(third.find("balances: GE 1000 -> 250"), std::string::npos) << third;
}

}  // namespace

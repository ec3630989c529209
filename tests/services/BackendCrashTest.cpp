/*
 * Two client threads play a fixed script of calls against one backend process while the main
 * thread kills that process and starts it again on the same database. Each client stores the
 * answers it finally got in its own Player, and the threads share just the current port and a
 * count of retries. The main thread owns the server and publishes the new port after each restart,
 * which is how waiting clients find it again. Once both threads are joined, the stored answers and
 * the server's final state are compared with totals worked out from the script alone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

#include "tests/services/BackendProcess.hpp"

namespace {
using Json = nlohmann::json;
using testsupport::BackendProcess;
using testsupport::ShippedRules;
using testsupport::StandardLevels;
using namespace std::chrono_literals;

// Filled by one client thread. The vectors may be read by the main thread only after the join,
// while `answered` is atomic because the kill loop polls it during play. The atomic also makes the
// type impossible to copy, so the vector of players is created at its full size.
struct Player {
    std::string ticket;
    std::vector<Json> answers;    // the answer each win finally got
    std::vector<Json> consumed;   // the answer each life taken finally got
    std::vector<Json> purchases;  // the answer each purchase finally got
    std::atomic<int> answered{0};
};

constexpr int kLivesTaken = 5;  // all of them: a sixth would be refused
// Purchases fall where k % 8 is 3, so 24 wins bring three of them, at k = 3, 11 and 19.
constexpr int kPurchaseEvery = 8;
constexpr int kPrice = 200;  // MultiMatcherItem's catalogue price

// The backend on one database is killed with SIGKILL at seeded moments under a burst of wins, lives
// taken and purchases from two players and started again; every request is retried under its
// operation or request id until answered. Each must be applied exactly once: the retry of one that
// was committed before the kill gets its first answer, one that was not is applied then, and
// nothing is lost, charged or counted twice.
TEST(BackendCrashTest, EveryRequestIsAppliedOnceAcrossKillsAndRetriesGetTheFirstAnswer) {
    const auto folder = std::filesystem::temp_directory_path() / ("qb_backend_crash_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string database = (folder / "backend.sqlite").string();
    const std::vector<std::string> levels = StandardLevels();
    constexpr int kWins = 24;
    ASSERT_GE(levels.size(), static_cast<size_t>(kWins));

    const Json rules = ShippedRules();
    const int startingCoins = rules["startingGrants"]["currencies"]["GE"].get<int>();
    const int startingMultiMatchers = rules["startingGrants"]["items"]["MultiMatcherItem"].get<int>();
    ASSERT_TRUE(startingCoins >= 2 * kPrice && startingCoins < 3 * kPrice) << "two purchases fit, a third does not";

    auto server = std::make_unique<BackendProcess>(database);
    ASSERT_GT(server->Port(), 0) << server->FirstLine();
    // Atomic because both clients read it for each try while the main thread replaces it after a
    // restart.
    std::atomic<int> port{server->Port()};

    std::vector<Player> players(2);
    const std::vector<std::string> ids = {"3f2504e0-4f89-11d3-9a0c-0305e82c3301", "3f2504e0-4f89-11d3-9a0c-0305e82c3302"};
    for (size_t p = 0; p < players.size(); ++p) {
        const Json login = server->Call("LoginWithCustomID", {{"CustomId", ids[p]}, {"CreateAccount", true}});
        ASSERT_EQ(login["status"], 200) << login.dump();
        players[p].ticket = login["data"]["SessionTicket"].get<std::string>();
    }

    std::atomic<int> retries{0};
    // Sends until an answer comes: a success, or (for a purchase) a refusal.
    const auto untilAnswered = [&](const std::string& call, const Json& body, const std::string& ticket,
                                   const std::string& requestId) {
        // The port is loaded anew on each pass, so a retry reaches the restarted process. There is
        // no time limit: the loop ends only with an answer.
        while (true) {
            const Json answer = BackendProcess::CallOn(port.load(), call, body, ticket, requestId);
            // A purchase's 400 has to end the loop, since the third one is refused for good and
            // would otherwise be sent forever.
            if (!answer.is_null() && (answer["status"] == 200 || (call == "PurchaseItem" && answer["status"] == 400))) {
                return answer;
            }
            ++retries;
            std::this_thread::sleep_for(5ms);
        }
    };
    auto play = [&](Player& player, int seed) {
        // Sent without an operation or request id. If a resend granted the starting goods again,
        // the coin and item totals checked at the end would be too high.
        untilAnswered("ExecuteCloudScript", {{"FunctionName", "InitializePlayer"}, {"FunctionParameter", {{"clientVersion", 1700000}}}},
                      player.ticket, "");
        for (int k = 0; k < kWins; ++k) {
            if (k < kLivesTaken) {
                // The id depends on k alone, so both players send the same ones, and each player's
                // request must still be applied. The body is built once, before the retries, so
                // that every try carries the same id.
                const Json take = {{"FunctionName", "ConsumeLives"},
                                   {"FunctionParameter", {{"amount", 1}, {"operationUid", "ConsumeLives_" + std::to_string(k)}}}};
                player.consumed.push_back(untilAnswered("ExecuteCloudScript", take, player.ticket, "")["data"]["FunctionResult"]);
            }
            if (k % kPurchaseEvery == 3) {
                const Json buy = {{"ItemId", "MultiMatcherItem"}, {"Price", kPrice}, {"VirtualCurrency", "GE"}};
                player.purchases.push_back(untilAnswered("PurchaseItem", buy, player.ticket, "buy_" + std::to_string(k)));
            }
            // Seed 0 gives 0, 1, 2, 3, 0 and so on; seed 1 gives 1, 2, 3, 0, 1. The check of the
            // totals repeats this formula.
            const int stars = (k + seed) % 4;
            const Json argument = {{"FunctionName", "LevelCompleted"},
                                   {"FunctionParameter",
                                    {{"levelId", levels[static_cast<size_t>(k)]},
                                     {"starsEarned", stars},
                                     {"operationUid", "levelCompleted_P_" + levels[static_cast<size_t>(k)] + "_" + std::to_string(k)}}}};
            while (true) {
                const Json answer = BackendProcess::CallOn(port.load(), "ExecuteCloudScript", argument, player.ticket);
                if (!answer.is_null() && answer["status"] == 200) {
                    player.answers.push_back(answer["data"]["FunctionResult"]);
                    // Counted only after the answer is stored; the kill loop ends early once both
                    // players reach kWins.
                    ++player.answered;
                    break;
                }
                ++retries;
                std::this_thread::sleep_for(5ms);
            }
        }
    };
    // The seeds must equal the players' indexes, because the checks use the index in place of the
    // seed.
    std::thread first(play, std::ref(players[0]), 0);
    std::thread second(play, std::ref(players[1]), 1);

    std::mt19937 random(4711);
    int kills = 0;
    while (kills < 4) {
        // Waits 20 to 99 ms. The fixed seed repeats the sequence of waits, though not the exact
        // request each kill hits.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 80));
        // Checked after the wait, so that no kill is spent once both clients have all their wins.
        if (players[0].answered >= kWins && players[1].answered >= kWins) break;
        // The old process is killed before the new one is built, because assigning the pointer
        // would destroy the old object only after the new process had been started on the same
        // database.
        server->Kill();
        ++kills;
        server = std::make_unique<BackendProcess>(database);
        ASSERT_GT(server->Port(), 0) << server->FirstLine();
        port = server->Port();
    }
    first.join();
    second.join();
    // Without a kill the run would show nothing about crashes.
    EXPECT_GT(kills, 0);

    for (size_t p = 0; p < players.size(); ++p) {
        SCOPED_TRACE("player " + std::to_string(p));
        ASSERT_EQ(players[p].answers.size(), static_cast<size_t>(kWins));
        ASSERT_EQ(players[p].consumed.size(), static_cast<size_t>(kLivesTaken));
        for (int k = 0; k < kLivesTaken; ++k) {
            const Json& taken = players[p].consumed[static_cast<size_t>(k)];
            EXPECT_TRUE(taken["actionResult"].get<bool>()) << "life " << k << ": " << taken.dump();
            // The amounts run 4, 3, 2, 1, 0. Had the second life been taken twice, its answer
            // would say 2 instead of 3.
            EXPECT_EQ(taken["livesData"]["amount"], 4 - k) << "life " << k << " taken once";
        }
        ASSERT_EQ(players[p].purchases.size(), 3u);
        for (size_t k = 0; k < 2; ++k) {
            const Json& bought = players[p].purchases[k];
            ASSERT_EQ(bought["status"], 200) << bought.dump();
            EXPECT_EQ(bought["data"]["Items"][0]["UnitPrice"], kPrice);
        }
        EXPECT_EQ(players[p].purchases[2]["status"], 400) << "the third is more than the coins left";
        EXPECT_EQ(players[p].purchases[2]["error"]["Error"], 9003);
        const Json inventory = server->Call("GetUserInventory", Json::object(), players[p].ticket);
        ASSERT_EQ(inventory["status"], 200);
        EXPECT_EQ(inventory["data"]["VirtualCurrency"]["GE"], startingCoins - 2 * kPrice) << "nothing charged twice";
        EXPECT_EQ(inventory["data"]["VirtualCurrency"]["LV"], 5 - kLivesTaken) << "no life taken twice";
        // Summed over all entries, so the result doesn't depend on whether purchases share one
        // inventory entry or get their own.
        int multiMatchers = 0;
        for (const auto& item : inventory["data"]["Inventory"]) {
            if (item["ItemId"] == "MultiMatcherItem") multiMatchers += item["RemainingUses"].get<int>();
        }
        EXPECT_EQ(multiMatchers, startingMultiMatchers + 2) << "the starting ones and one per purchase";
        int starsSoFar = 0;
        for (int k = 0; k < kWins; ++k) {
            const Json& answer = players[p].answers[static_cast<size_t>(k)];
            // Player 0's totals begin 0, 1, 3, 6. A win counted twice would raise its own total
            // and every later one.
            starsSoFar += (k + static_cast<int>(p)) % 4;
            ASSERT_TRUE(answer["actionResult"].get<bool>()) << "win " << k << " was refused: " << answer.dump();
            EXPECT_EQ(answer["starsTotal"], starsSoFar) << "win " << k;
            for (const auto& statistic : answer["playerStatistics"]) {
                if (statistic["StatisticName"] == "TitleLevelNumber") {
                    // Catches what the star total can't: a win with no stars counted twice.
                    EXPECT_EQ(statistic["Value"], k + 1) << "win " << k;
                }
            }
        }
        // The state after all: each win counted once.
        const Json again = server->Call(
            "ExecuteCloudScript",
            {{"FunctionName", "LevelCompleted"},
             {"FunctionParameter", {{"levelId", "none"}, {"starsEarned", 0}, {"operationUid", "levelCompleted_probe"}}}},
            players[p].ticket);
        ASSERT_EQ(again["status"], 200);
        // The probe brings no stars, so the total it returns is the one already stored.
        EXPECT_EQ(again["data"]["FunctionResult"]["starsTotal"], starsSoFar);
    }
    RecordProperty("kills", kills);
    RecordProperty("retries", retries.load());
    server.reset();
    std::filesystem::remove_all(folder);
}

}  // namespace

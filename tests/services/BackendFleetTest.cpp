#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "services/backend/BackendStore.hpp"
#include "tests/services/BackendProcess.hpp"
#include "tests/services/PostgresCluster.hpp"

namespace {
using Json = nlohmann::json;
using testsupport::BackendProcess;
using testsupport::ShippedRules;
using testsupport::StandardLevels;
using testsupport::PostgresCluster;
using namespace std::chrono_literals;

// How one run of the fleet goes: its store, how many service processes share it, and the seed of
// the moments one of them is killed.
struct FleetPlan {
    const char* name;
    bool postgres;
    int processes;
    int kills;
    unsigned seed;
};

void PrintTo(const FleetPlan& plan, std::ostream* out) { *out << plan.name; }

constexpr int kClients = 200;
constexpr int kClientThreads = 20;
constexpr int kPrice = 200;  // MultiMatcherItem's catalogue price
constexpr int kWins = 3;

// An answer the client takes as the request's outcome: a success or a refusal. Anything else (no
// answer, a busy or failing server) is sent again.
bool IsOutcome(const Json& answer) {
    return !answer.is_null() && (answer["status"] == 200 || answer["status"] == 400);
}

// What two answers to one request must share.
Json Comparable(Json answer) {
    return answer["status"] == 200 ? Json{{"status", 200}, {"data", answer["data"]}}
                                   : Json{{"status", answer["status"]}, {"error", answer["error"]["Error"]}};
}

// The service processes on one database; one of them is killed and started again now and then.
class Fleet {
public:
    Fleet(std::string database, bool fromEnvironment, int processes)
        : database_(std::move(database)), fromEnvironment_(fromEnvironment), ports_(static_cast<size_t>(processes)) {
        for (int i = 0; i < processes; ++i) processes_.push_back(Launch());
        for (int i = 0; i < processes; ++i) ports_[static_cast<size_t>(i)] = processes_[static_cast<size_t>(i)]->Port();
    }
    bool AllListening(std::string& why) const {
        for (const auto& process : processes_) {
            if (process->Port() <= 0) return why = process->FirstLine(), false;
        }
        return true;
    }
    int Size() const { return static_cast<int>(ports_.size()); }
    int PortOf(int index) const { return ports_[static_cast<size_t>(index)].load(); }
    // SIGKILL, then the same again on a new port; false when it did not come back.
    bool KillAndRestart(int index) {
        std::lock_guard lock(mutex_);
        auto& process = processes_[static_cast<size_t>(index)];
        process->Kill();
        process = Launch();
        ports_[static_cast<size_t>(index)] = process->Port();
        return process->Port() > 0;
    }
    void StopAll() {
        std::lock_guard lock(mutex_);
        for (auto& process : processes_) process->Stop();
    }

private:
    std::unique_ptr<BackendProcess> Launch() const {
        // A connection string comes through the environment, as it would with a password in it.
        // --exit-with-stdin: a test that dies leaves no server behind.
        const std::vector<std::string> flags = {"--exit-with-stdin"};
        if (fromEnvironment_) {
            return std::make_unique<BackendProcess>("", flags, std::vector<std::string>{"QB_BACKEND_DB=" + database_});
        }
        return std::make_unique<BackendProcess>(database_, flags);
    }

    std::string database_;
    bool fromEnvironment_;
    std::vector<std::unique_ptr<BackendProcess>> processes_;
    std::vector<std::atomic<int>> ports_;
    std::mutex mutex_;
};

// What one client sent and what it was answered, request by request.
struct Client {
    std::string customId;
    std::string playerId;
    std::string ticket;
    std::vector<int> starsOfAcceptedWins;
    int acceptedPurchases = 0;
    int refusedPurchases = 0;
    int livesTaken = 0;
    int itemsUsed = 0;
    Json lastWin;
    std::vector<std::string> faults;  // a retry answered otherwise than the first try
};

class BackendFleetTest : public ::testing::TestWithParam<FleetPlan> {
protected:
    void SetUp() override {
        const FleetPlan& plan = GetParam();
        if (plan.postgres) {
            if (PostgresCluster::ServerBinaries().empty()) {
                GTEST_SKIP() << "the PostgreSQL server binaries (initdb, pg_ctl, postgres below /usr/lib/postgresql) are "
                                "not installed: the multi-process suite on PostgreSQL did not run (scripts/setup installs "
                                "the package postgresql)";
            }
            std::string error;
            ASSERT_TRUE(cluster_.Start(error)) << error;
            ASSERT_TRUE(cluster_.CreateDatabase("qb_fleet", error)) << error;
            database_ = cluster_.ConnectionString("qb_fleet");
        } else {
            folder_ = std::filesystem::temp_directory_path() / ("qb_backend_fleet_" + std::to_string(::getpid()));
            std::filesystem::remove_all(folder_);
            std::filesystem::create_directories(folder_);
            database_ = (folder_ / "backend.sqlite").string();
        }
    }
    void TearDown() override {
        cluster_.Stop();
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    PostgresCluster cluster_;
    std::filesystem::path folder_;
    std::string database_;
};

// Two hundred clients log in and send wins, lives taken, purchases and item uses to service
// processes chosen at random, each mutating request sent again to a second process as a client
// whose answer got lost would; meanwhile one process at a time is killed with SIGKILL at seeded
// moments and started again. Afterwards every player holds exactly what the answers said: the
// stars of the accepted wins, the coins of the grants less the accepted prices, the lives and
// items taken once, one ledger entry per applied request, and every retry got the first answer.
TEST_P(BackendFleetTest, NothingIsGrantedTwiceNorLostAcrossProcessesKillsAndRetries) {
    const FleetPlan& plan = GetParam();
    const std::vector<std::string> levels = StandardLevels();
    ASSERT_GE(levels.size(), static_cast<size_t>(kWins));
    const Json rules = ShippedRules();
    const int startingCoins = rules["startingGrants"]["currencies"]["GE"].get<int>();
    const int startingMultiMatchers = rules["startingGrants"]["items"]["MultiMatcherItem"].get<int>();
    const int maxLives = rules["lives"]["maxLives"].get<int>();
    ASSERT_TRUE(startingCoins >= 2 * kPrice && startingCoins < 3 * kPrice) << "two purchases fit, a third does not";

    Fleet fleet(database_, plan.postgres, plan.processes);
    std::string why;
    ASSERT_TRUE(fleet.AllListening(why)) << why;

    std::atomic<int> resent{0};
    // Sends until an outcome comes, first to the process `used` names (when one), then each time
    // to one chosen at random. A client waits up to a minute: a killed process may take seconds to
    // start again on a loaded machine, and with a single process nothing else answers meanwhile.
    const auto untilOutcome = [&](std::mt19937& random, const std::string& call, const Json& body,
                                  const std::string& ticket, const std::string& requestId, int& used) {
        const auto giveUp = std::chrono::steady_clock::now() + 60s;
        for (int tries = 0; std::chrono::steady_clock::now() < giveUp; ++tries) {
            if (tries > 0 || used < 0 || used >= fleet.Size()) {
                used = static_cast<int>(random() % static_cast<unsigned>(fleet.Size()));
            }
            Json answer = BackendProcess::CallOn(fleet.PortOf(used), call, body, ticket, requestId);
            if (IsOutcome(answer)) return answer;
            ++resent;
            std::this_thread::sleep_for(2ms);
        }
        return Json();
    };
    // A mutating request goes to two processes at once, as from a client that gave up waiting on
    // the first and sent it again: both must answer the same, and it must count once.
    const auto mutate = [&](Client& client, std::mt19937& random, const std::string& call, const Json& body,
                            const std::string& requestId) {
        std::mt19937 other(random());
        int used = static_cast<int>(random() % static_cast<unsigned>(fleet.Size()));
        int second = (used + 1) % fleet.Size();
        auto retry = std::async(std::launch::async, [&] {
            return untilOutcome(other, call, body, client.ticket, requestId, second);
        });
        Json answer = untilOutcome(random, call, body, client.ticket, requestId, used);
        Json again = retry.get();
        if (answer.is_null() || again.is_null()) {
            client.faults.push_back(call + " " + requestId + " never answered");
        } else if (Comparable(again) != Comparable(answer)) {
            client.faults.push_back(call + " " + requestId + ": one answer " + Comparable(answer).dump() +
                                    ", the other " + Comparable(again).dump());
        }
        return answer;
    };
    const auto function = [](const std::string& name, Json argument) {
        return Json{{"FunctionName", name}, {"FunctionParameter", std::move(argument)}};
    };

    const auto play = [&](Client& client, unsigned seed) {
        std::mt19937 random(seed);
        int used = -1;
        Json login = untilOutcome(random, "LoginWithCustomID", {{"CustomId", client.customId}, {"CreateAccount", true}},
                                        "", "", used);
        if (login.is_null() || login["status"] != 200) return client.faults.push_back("no login: " + login.dump());
        client.ticket = login["data"]["SessionTicket"].get<std::string>();
        client.playerId = login["data"]["PlayFabId"].get<std::string>();
        mutate(client, random, "ExecuteCloudScript", function("InitializePlayer", {{"clientVersion", 1700000}}), "init");
        used = -1;
        Json inventory = untilOutcome(random, "GetUserInventory", Json::object(), client.ticket, "", used);
        std::string multiMatcher;
        for (const auto& item : inventory["data"]["Inventory"]) {
            if (item["ItemId"] == "MultiMatcherItem") multiMatcher = item["ItemInstanceId"].get<std::string>();
        }
        if (multiMatcher.empty()) return client.faults.push_back("no starting MultiMatcherItem: " + inventory.dump());

        const auto win = [&](int k) {
            const int stars = static_cast<int>(seed + static_cast<unsigned>(k)) % 4;
            const std::string level = levels[static_cast<size_t>(k)];
            Json answer = mutate(client, random, "ExecuteCloudScript",
                                       function("LevelCompleted", {{"levelId", level},
                                                                   {"starsEarned", stars},
                                                                   {"operationUid", "levelCompleted_fleet_" + level}}),
                                       "");
            if (answer["status"] != 200) return;
            const Json result = answer["data"]["FunctionResult"];
            if (result["actionResult"] == true) client.starsOfAcceptedWins.push_back(stars);
            client.lastWin = result;
        };
        const auto takeLife = [&](int k) {
            Json answer =
                mutate(client, random, "ExecuteCloudScript",
                       function("ConsumeLives", {{"amount", 1}, {"operationUid", "ConsumeLives_fleet_" + std::to_string(k)}}), "");
            if (answer["status"] == 200 && answer["data"]["FunctionResult"]["actionResult"] == true) ++client.livesTaken;
        };
        const auto buy = [&](int k) {
            Json answer = mutate(client, random, "PurchaseItem",
                                       {{"ItemId", "MultiMatcherItem"}, {"Price", kPrice}, {"VirtualCurrency", "GE"}},
                                       "buy-" + std::to_string(k));
            if (answer["status"] == 200) ++client.acceptedPurchases;
            if (answer["status"] == 400) ++client.refusedPurchases;
        };
        const auto use = [&](int k) {
            Json answer = mutate(client, random, "ConsumeItem",
                                       {{"ItemInstanceId", multiMatcher}, {"ConsumeCount", 1}}, "use-" + std::to_string(k));
            if (answer["status"] == 200) ++client.itemsUsed;
        };
        win(0);
        takeLife(0);
        buy(0);
        win(1);
        use(0);
        buy(1);
        takeLife(1);
        buy(2);
        win(2);
    };

    std::vector<Client> clients(kClients);
    for (int i = 0; i < kClients; ++i) {
        char id[40];
        std::snprintf(id, sizeof id, "6f9619ff-8b86-d011-b42d-%012x", 0x5000 + i);
        clients[static_cast<size_t>(i)].customId = id;
    }
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kClientThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = t; i < kClients; i += kClientThreads) {
                play(clients[static_cast<size_t>(i)], plan.seed * 1000u + static_cast<unsigned>(i));
                ++done;
            }
        });
    }
    // One process at a time is killed at seeded moments while the clients play.
    std::mt19937 moments(plan.seed);
    int kills = 0;
    bool cameBack = true;
    while (kills < plan.kills && done < kClients && cameBack) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + moments() % 400));
        if (done >= kClients) break;
        cameBack = fleet.KillAndRestart(static_cast<int>(moments() % static_cast<unsigned>(fleet.Size())));
        ++kills;
    }
    for (auto& thread : threads) thread.join();
    ASSERT_TRUE(cameBack) << "a killed process did not start again";
    EXPECT_GT(kills, 0) << "the clients were done before the first kill: the run shows nothing of a crash";

    std::map<std::string, const Client*> byPlayer;
    int wrongs = 0;
    for (const auto& client : clients) {
        SCOPED_TRACE("client " + client.customId);
        for (const auto& fault : client.faults) ADD_FAILURE() << fault;
        if (client.playerId.empty()) continue;
        EXPECT_TRUE(byPlayer.emplace(client.playerId, &client).second) << "two clients on one account";
        EXPECT_EQ(client.starsOfAcceptedWins.size(), static_cast<size_t>(kWins)) << "a win lost or refused";
        EXPECT_EQ(client.acceptedPurchases, 2);
        EXPECT_EQ(client.refusedPurchases, 1) << "the third purchase is more than the coins left";
        int stars = 0;
        for (int s : client.starsOfAcceptedWins) stars += s;
        Json inventory = BackendProcess::CallOn(fleet.PortOf(0), "GetUserInventory", Json::object(), client.ticket);
        ASSERT_EQ(inventory["status"], 200) << inventory.dump();
        Json& balances = inventory["data"]["VirtualCurrency"];
        const bool right = balances["ST"] == stars && balances["GE"] == startingCoins - kPrice * client.acceptedPurchases &&
                           balances["LV"] == maxLives - client.livesTaken;
        EXPECT_EQ(balances["ST"], stars) << "stars: the sum of the accepted wins";
        EXPECT_EQ(balances["GE"], startingCoins - kPrice * client.acceptedPurchases) << "coins: grants less accepted prices";
        EXPECT_EQ(balances["LV"], maxLives - client.livesTaken) << "each life taken once";
        EXPECT_EQ(client.livesTaken, 2);
        int uses = 0;
        for (const auto& item : inventory["data"]["Inventory"]) {
            if (item["ItemId"] == "MultiMatcherItem") uses += item["RemainingUses"].get<int>();
        }
        EXPECT_EQ(uses, startingMultiMatchers + client.acceptedPurchases - client.itemsUsed) << "items given and used once";
        EXPECT_EQ(client.itemsUsed, 1);
        Json lastWin = client.lastWin;
        for (auto& statistic : lastWin["playerStatistics"]) {
            if (statistic["StatisticName"] == "TitleLevelNumber") {
                EXPECT_EQ(statistic["Value"], kWins);
            }
        }
        if (!right && ++wrongs > 5) break;  // the first few players say enough
    }
    EXPECT_EQ(byPlayer.size(), static_cast<size_t>(kClients));
    fleet.StopAll();

    // The ledger holds one entry per applied request of every player, and none of a refusal.
    std::string error;
    auto store = kq::qb::services::BackendStore::Open(database_, error);
    ASSERT_TRUE(store) << error;
    std::map<std::string, std::map<std::string, int>> entries;
    auto read = store->Prepare("SELECT player_id, name, COUNT(*) FROM ledger GROUP BY player_id, name");
    while (read.Step()) entries[read.Text(0)][read.Text(1)] = static_cast<int>(read.Int(2));
    const std::map<std::string, int> expected = {{"ExecuteCloudScript/InitializePlayer", 1},
                                                 {"LevelCompleted", kWins},
                                                 {"ConsumeLives", 2},
                                                 {"PurchaseItem", 2},
                                                 {"ConsumeItem", 1}};
    EXPECT_EQ(entries.size(), static_cast<size_t>(kClients));
    int shown = 0;
    for (const auto& [player, counts] : entries) {
        if (counts != expected && shown++ < 5) {
            ADD_FAILURE() << "the ledger of " << player << ": " << Json(counts).dump();
        }
    }
    RecordProperty("kills", kills);
    RecordProperty("resent", resent.load());
}

INSTANTIATE_TEST_SUITE_P(Stores, BackendFleetTest,
                         ::testing::Values(FleetPlan{"PostgresThreeProcesses", true, 3, 4, 1811},
                                           FleetPlan{"SqliteOneProcess", false, 1, 3, 2903}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

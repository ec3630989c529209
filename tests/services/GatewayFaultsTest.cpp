// The backend gateway over HTTP to qb_services --backend, through a proxy that injects faults
// (refused and reset connections, lost answers, 500 and 503 with and without forwarding, 409
// ServiceBusy, requests held past the timeout). One scripted sequence must leave the server in the
// same state with and without faults, every caller hearing of its request exactly once; a long
// outage must end in the information popup and recover; failures past the timeout ending in a
// refusal must end in the restart popup and the lock.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "../foundation/TempFolder.hpp"
#include "BackendProcess.hpp"
#include "FaultProxy.hpp"
#include "backend/gateway/PlayFabService.hpp"
#include "foundation/backend/PlayerProfileReceivedSignal.hpp"
#include "foundation/backend/PlayerStatisticsReceivedSignal.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/backend/UpdateInventorySignal.hpp"
#include "foundation/backend/UserDataReceivedSignal.hpp"
#include "foundation/backend/UserReadOnlyDataReceivedSignal.hpp"
#include "foundation/coroutines/CoroutineService.hpp"
#include "platform/backendclient/BackendSettings.hpp"
#include "platform/backendclient/WebBackendTransport.hpp"
#include "platform/crypto/SecureRandom.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/net/WebClient.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace {

using namespace kq::qb::playfab;
namespace lb = kq::lib::backend;
using testsupport::Fault;

// Stands in for the game's popups and counts the calls, so a test can tell which of them the
// gateway asked for.
class Popups final : public lb::INoInternetConnectionPopups {
public:
    void ShowOverlay() override { ++overlays; }
    void HideOverlay() override {}
    // The player closes the information popup at once.
    void ShowInfoPopup(std::function<void()> onPopupClosed) override {
        ++infoPopups;
        // Queued and not called here, so the gateway is not entered again while it is still inside
        // its own call to show the popup.
        engine::MainThreadQueue::Main()->Post(std::move(onPopupClosed));
    }
    void ShowRestartPopup() override { ++restartPopups; }
    int overlays = 0, infoPopups = 0, restartPopups = 0;
};

// The gateway on a real-time frame loop, talking HTTP to the proxy.
class Client {
public:
    Client(int proxyPort, int popupTimeout)
        : coroutines_(loop_.Routines()),
          web_(loop_.Queue()),
          transport_(web_, backendclient::BackendSettings{"QBLOCAL", "http://127.0.0.1:" + std::to_string(proxyPort), 1}) {
        coroutines_.Initialize();
        BaseLogin::DeclareSignals(bus_);
        auto configuration = std::make_shared<PlayFabConfiguration>();
        // The delays are kept at 1 so that several retries fit into a test. The popup timeout is
        // the one value that varies: 20 where faults must pass unnoticed, 3 where a test waits for
        // a popup.
        configuration->networkErrorRetryDelay = 1;
        configuration->apiSafeRetryErrorDelay = 1;
        configuration->noInternetConnectionPopupTimeout = popupTimeout;
        configuration->connectingToServerOverlayShowTimeout = 5;
        // Must stay below the proxy's hold of 1.6 seconds, or a delayed request would not time out
        // first.
        configuration->requestTimeout = 1;
        // ServiceBusy arrives with HTTP status 409, which the next line lists as not to be
        // retried. The fault sequence meets that answer and still expects every request to
        // succeed, so the error code has to win over the status.
        configuration->apiSafeRetryErrors = {backendclient::BackendErrorCode::ServiceBusy};
        configuration->httpNoRetryCodes = {400, 401, 403, 404, 409};
        configuration->developmentTitleId = configuration->storeTitleId = configuration->stagingTitleId = "QBLOCAL";
        configuration->infoRequestParameters.GetPlayerProfile = true;
        // These settings are reached through a static call, so they are cleared before the service
        // is built and again when the client goes, to keep one client's state out of the next.
        backendclient::BackendClientSettings::Reset();
        // The lambda shares ownership of the configuration, so it lives as long as the service can
        // ask for it, and each call returns the same object.
        service_ = std::make_unique<PlayFabService>([configuration] { return configuration; }, bus_, coroutines_,
                                                    transport_, popups_, "http://127.0.0.1:" + std::to_string(proxyPort));
        // Neither outcome is looked at; a failed start shows up in the tests as a login that does
        // not arrive.
        service_->StartLoading([] {}, [](const std::string&) {});
    }
    ~Client() {
        // The service goes first, because it was given the bus, the coroutines, the transport and
        // the popups by reference.
        service_.reset();
        bus_.End();
        backendclient::BackendClientSettings::Reset();
    }

    // Runs frames until done() holds or the time is up; false when the time ran out.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is checked before the clock, so one that already holds returns true
        // without running a frame, even with no time left.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            loop_.RunFrame();
            // Gives the network and proxy threads time to work instead of spinning through empty
            // frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // The condition never holds, so this runs frames for the full time. It serves to show that
    // nothing further happens.
    void Run(double seconds) { RunUntil([] { return false; }, seconds); }

    PlayFabService& Service() { return *service_; }
    Popups& PopupsShown() { return popups_; }

private:
    // The order of these members matters: coroutines and web client are built from the loop, the
    // transport from the web client. Members are built in this order and destroyed in reverse.
    engine::FrameLoop loop_{engine::ClockMode::Realtime};
    kq::lib::coroutines::CoroutineService coroutines_;
    net::WebClient web_;
    backendclient::WebBackendTransport transport_;
    di::SignalBus bus_;
    Popups popups_;
    std::unique_ptr<PlayFabService> service_;
};

// Win(2, 2) gives the level id level_002 and an operationUid ending in level_002_0. The uid
// depends on the level and not on the stars, so a repeated win carries the same one. The fixed
// zeros suit one-digit levels.
lb::CloudScriptParameter Win(int level, int stars) {
    const std::string id = "level_00" + std::to_string(level);
    return {"KQ.QB.PlayFab.LevelCompletedRequest",
            R"({"levelId":")" + id + R"(","starsEarned":)" + std::to_string(stars) +
                R"(,"operationUid":"levelCompleted_StandardFunnelProgressProvider_)" + id + R"(_0"})"};
}

// Plays the sequence; the number of outcomes each caller got, by caller.
std::map<std::string, int> PlaySequence(Client& client) {
    std::map<std::string, int> outcomes;
    auto& service = client.Service();
    std::string player;
    // Both callbacks count under one name, so this entry tells how often the caller heard back,
    // not whether the login worked. The new id makes the player unknown to the server.
    service.LoginWithCustomId([&](const std::string& id) { player = id; ++outcomes["login"]; },
                              [&](const backendclient::BackendError&) { ++outcomes["login"]; }, true,
                              crypto::SecureRandom::NewGuid());
    // Makes a callback that counts its calls under the given name and adds a second entry when
    // there is no result. A map holding just the plain names, each at 1, therefore also proves
    // that nothing failed.
    auto count = [&outcomes](std::string name) {
        return [&outcomes, name](const std::optional<lb::ExecuteCloudScriptResult>& r) {
            ++outcomes[name];
            if (!r) ++outcomes[name + " failed"];
        };
    };
    // The first start: the starting grants, then two power-up uses, two coin purchases and a life.
    service.ExecuteCloudScript(
        lb::CloudScriptAction::InitializePlayer,
        lb::CloudScriptParameter{"KQ.QB.PlayFab.InitializePlayerRequest", R"({"clientVersion":1700000,"catalogVersion":"1"})"},
        true, std::nullopt, std::nullopt, count("initialize"), false, ActionExecutionType::Queued);
    // The uses are requested from inside the answer, because the item's instance id is known only
    // then. They are queued behind the requests made below if those went in first.
    service.GetUserInventory([&](const std::optional<lb::GetUserInventoryResult>& inventory) {
        ++outcomes["inventory"];
        if (!inventory) {
            ++outcomes["inventory failed"];
            return;
        }
        for (const auto& item : inventory->Inventory) {
            // Without this item neither use is ever requested, the outcomes stay short of 14 and
            // the wait at the end runs to its limit.
            if (item.ItemId != "ColorBombItem") continue;
            for (const char* use : {"use 1", "use 2"}) {
                service.ConsumeItem(1, item.ItemInstanceId, [&outcomes, name = std::string(use)](const auto& r) {
                    ++outcomes[name];
                    if (!r) ++outcomes[name + " failed"];
                });
            }
        }
    });
    // Two identical purchases under separate names: a retry must not be counted as the other
    // purchase, nor one of them be dropped as its repeat.
    for (const char* purchase : {"purchase 1", "purchase 2"}) {
        service.PurchaseItem("MultiMatcherItem", 200, "GE", [&outcomes, name = std::string(purchase)](const auto& r) {
            ++outcomes[name];
            if (!r) ++outcomes[name + " failed"];
        });
    }
    service.ExecuteCloudScript(
        lb::CloudScriptAction::ConsumeLives,
        lb::CloudScriptParameter{"KQ.QB.PlayFab.ConsumeLivesRequest", R"({"amount":1,"operationUid":"ConsumeLives_1"})"},
        true, std::nullopt, std::nullopt, count("life"), false, ActionExecutionType::Queued);
    // Different stars for each level, so a mix-up between the wins would show in the stored state.
    const std::vector<std::pair<std::string, lb::CloudScriptParameter>> wins = {
        {"win 1", Win(1, 3)}, {"win 2", Win(2, 2)}, {"win 3", Win(3, 1)}};
    for (const auto& [name, parameter] : wins) {
        service.ExecuteCloudScript(lb::CloudScriptAction::LevelCompleted, parameter, true, std::nullopt, std::nullopt,
                                   count(name), true, ActionExecutionType::Queued);
    }
    service.ExecuteCloudScript(lb::CloudScriptAction::SetPlayerName,
                               lb::CloudScriptParameter{"KQ.QB.PlayFab.SetPlayerNameRequest", R"({"playerName":"Bea"})"},
                               true, std::nullopt, std::nullopt, count("name"), false, ActionExecutionType::Queued);
    service.ExecuteCloudScript(lb::CloudScriptAction::LevelFailed,
                               lb::CloudScriptParameter{"KQ.QB.PlayFab.LevelFailedRequest", "{}"}, true, std::nullopt,
                               std::nullopt, count("loss"), false, ActionExecutionType::Queued);
    service.GetTime([&](std::optional<lb::GetTimeResult> time) {
        ++outcomes["time"];
        if (!time) ++outcomes["time failed"];
    });
    // 14 is the number of callers. An extra entry for a failure could reach it early, so the last
    // two requests are also awaited by name. The size is tested first because indexing the map
    // would insert a missing name with 0.
    client.RunUntil([&] { return outcomes.size() >= 14 && outcomes["loss"] >= 1 && outcomes["time"] >= 1; }, 40);
    client.Run(0.3);  // nothing more may arrive
    return outcomes;
}

// The server's stored state of its one player, without times and the session tickets.
std::vector<std::string> StateOf(const std::string& database) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    // Opened read-only, so looking at the state cannot change it. Two files that fail to open
    // would compare equal, but the checks for single rows would then fail.
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return {"cannot open"};
    // Each row starts with a tag for its table, and queries that can return several rows sort
    // them, so the two runs compare line by line. Statistics ending in Date are left out because
    // they differ between runs. The ledger is counted by kind and name, so an operation applied
    // twice shows as a higher count.
    for (const char* query :
         {"SELECT 'accounts', COUNT(*), MIN(display_name) FROM accounts",
          "SELECT 'statistic', name, value FROM statistics WHERE name NOT LIKE '%Date' ORDER BY name",
          "SELECT 'currency', code, balance FROM currencies ORDER BY code",
          "SELECT 'item', item_id, item_class, COALESCE(remaining_uses, -1) FROM inventory ORDER BY item_id",
          "SELECT 'lives', amount, unlimited_until_ms, ads_today FROM lives",
          "SELECT 'read-only', key, value FROM read_only_data ORDER BY key",
          "SELECT 'applied', kind || ' ' || name, COUNT(*) FROM ledger GROUP BY kind, name ORDER BY kind, name"}) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, query, -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            // Columns are joined by single spaces, giving rows such as "currency GE 100"; the
            // checks below rely on that form.
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = sqlite3_column_text(statement, i);
                row += (i ? " " : "") + std::string(text ? reinterpret_cast<const char*>(text) : "null");
            }
            rows.push_back(row);
        }
        // Each statement is finalized before the database is closed, since sqlite3_close refuses
        // while one is still open.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

class GatewayFaultsTest : public ::testing::Test {
protected:
    // Replaces the preferences with an empty store in memory, so no test reads what another has
    // saved.
    GatewayFaultsTest() { prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory()); }
    std::string Database(const std::string& name) const { return (std::filesystem::path(temp_.Path()) / name).string(); }
    engine::CaptureLogSink log_;
    testing_support::TempFolder temp_;
};

TEST_F(GatewayFaultsTest, TheSequenceEndsInTheSameStateUnderTheFaultPlanAndEveryCallerHearsOnce) {
    const std::vector<Fault> faults = {Fault::Refuse,     Fault::LoseAnswer, Fault::Answer500, Fault::Answer503,
                                       Fault::Forward500, Fault::Forward503, Fault::Busy409,   Fault::Delay};
    std::map<std::string, int> clean, faulty;
    std::vector<Fault> injected;
    {
        testsupport::BackendProcess server(Database("clean.sqlite"));
        ASSERT_GT(server.Port(), 0) << server.FirstLine();
        // The run without faults goes through a proxy as well, so the two runs differ only in the
        // plan.
        testsupport::FaultProxy proxy(server.Port(), [](const std::string&) { return Fault::None; }, 0);
        Client client(proxy.Port(), 20);
        clean = PlaySequence(client);
    }
    {
        testsupport::BackendProcess server(Database("faulty.sqlite"));
        ASSERT_GT(server.Port(), 0) << server.FirstLine();
        // Seeded: about every other request meets a fault, never more than two in a row, each
        // kind at least once.
        std::mt19937 random(20261227);
        // The plan changes these two counters on each request, so they are declared before the
        // proxy and outlive it.
        size_t next = 0;
        int inARow = 0;
        testsupport::FaultProxy proxy(
            server.Port(),
            [&](const std::string&) {
                // The first eight faults come in list order, two at a time with a clean request
                // after each pair: Refuse, LoseAnswer, None, Answer500, Answer503, None and so on.
                // Delay falls on the eleventh request. From then on a coin toss decides, still
                // with at most two faults in a row.
                if (inARow >= 2 || (next >= faults.size() && random() % 2 == 0)) {
                    inARow = 0;
                    return Fault::None;
                }
                ++inARow;
                return next < faults.size() ? faults[next++] : faults[random() % faults.size()];
            },
            1.6);
        // A timeout of 20 leaves ample room for the two failures in a row that the plan allows, so
        // no restart popup may appear.
        Client client(proxy.Port(), 20);
        faulty = PlaySequence(client);
        injected = proxy.Injected();
        EXPECT_EQ(client.PopupsShown().restartPopups, 0);
        EXPECT_FALSE(client.Service().IsLocked());
    }
    // Without this the test could pass although some fault was never met, for instance if the
    // sequence sent too few requests.
    for (const Fault fault : faults) {
        EXPECT_NE(std::find(injected.begin(), injected.end(), fault), injected.end()) << testsupport::FaultName(fault);
    }
    const std::map<std::string, int> once = {{"login", 1},      {"initialize", 1}, {"inventory", 1}, {"use 1", 1},
                                             {"use 2", 1},      {"purchase 1", 1}, {"purchase 2", 1}, {"life", 1},
                                             {"win 1", 1},      {"win 2", 1},      {"win 3", 1},      {"name", 1},
                                             {"loss", 1},       {"time", 1}};
    EXPECT_EQ(clean, once);
    EXPECT_EQ(faulty, once) << "one outcome each, none of them a failure";
    const auto expected = StateOf(Database("clean.sqlite"));
    // LoseAnswer, Forward500 and Forward503 let the backend act before the client sees a failure,
    // so the retry repeats work already done. Equal rows, ledger counts included, show that it
    // took effect once.
    EXPECT_EQ(StateOf(Database("faulty.sqlite")), expected);
    // The sequence did what it says: three wins, two bombs used of the two granted, two matchers
    // bought at 200 of the 500 coins granted (on top of the two granted), one life spent.
    for (const char* row : {"statistic TitleLevelNumber 3", "currency GE 100", "item MultiMatcherItem Powerup 4"}) {
        EXPECT_NE(std::find(expected.begin(), expected.end(), row), expected.end())
            << row << " in " << ::testing::PrintToString(expected);
    }
    // Only the untouched stack of two is ruled out; how a used-up item is stored is left open.
    EXPECT_EQ(std::find(expected.begin(), expected.end(), "item ColorBombItem Powerup 2"), expected.end())
        << ::testing::PrintToString(expected);
    // Compares only the start of the row, because the columns after the amount are not what is
    // checked here.
    EXPECT_NE(std::find_if(expected.begin(), expected.end(), [](const std::string& row) { return row.rfind("lives 4 ", 0) == 0; }),
              expected.end())
        << ::testing::PrintToString(expected);
}

TEST_F(GatewayFaultsTest, AnOutagePastThePopupTimeoutShowsTheInformationPopupAndRecovers) {
    testsupport::BackendProcess server(Database("outage.sqlite"));
    ASSERT_GT(server.Port(), 0) << server.FirstLine();
    // Atomic because the test writes it while the proxy's workers read it.
    std::atomic<bool> outage{false};
    testsupport::FaultProxy proxy(server.Port(), [&](const std::string&) { return outage ? Fault::Refuse : Fault::None; }, 0);
    Client client(proxy.Port(), 3);
    int logins = 0;
    client.Service().LoginWithCustomId([&](const std::string&) { ++logins; }, [&](const auto&) { ++logins; }, true,
                                       crypto::SecureRandom::NewGuid());
    // The login must finish before the outage starts, so that the request below is the one to meet
    // it.
    ASSERT_TRUE(client.RunUntil([&] { return logins == 1; }, 10));
    outage = true;
    // Empty means no answer yet, true a result and false none, so this one list shows both how
    // often and how the caller was answered.
    std::vector<bool> named;
    client.Service().ExecuteCloudScript(
        lb::CloudScriptAction::SetPlayerName, lb::CloudScriptParameter{"KQ.QB.PlayFab.SetPlayerNameRequest", R"({"playerName":"Cy"})"},
        true, std::nullopt, std::nullopt, [&](const auto& r) { named.push_back(r.has_value()); }, false,
        ActionExecutionType::Queued);
    ASSERT_TRUE(client.RunUntil([&] { return client.PopupsShown().infoPopups >= 1; }, 10));
    // The popup must not end the request: its caller has heard nothing and is still waiting.
    EXPECT_TRUE(named.empty());
    outage = false;
    // Nothing is sent again by the test, so the gateway itself has to retry the waiting request
    // once connections are accepted again.
    ASSERT_TRUE(client.RunUntil([&] { return !named.empty(); }, 10));
    EXPECT_EQ(named, std::vector<bool>{true});
    EXPECT_EQ(client.PopupsShown().restartPopups, 0);
    EXPECT_FALSE(client.Service().IsLocked());
}

TEST_F(GatewayFaultsTest, FailuresPastTheTimeoutEndingInARefusalShowTheRestartPopupAndLock) {
    testsupport::BackendProcess server(Database("refusal.sqlite"));
    ASSERT_GT(server.Port(), 0) << server.FirstLine();
    // Read by the proxy's workers while the test changes it, hence atomic.
    std::atomic<int> phase{0};  // 0: healthy, 1: 503s, 2: refusals
    testsupport::FaultProxy proxy(
        server.Port(), [&](const std::string&) { return phase == 0 ? Fault::None : phase == 1 ? Fault::Answer503 : Fault::Answer400; },
        0);
    Client client(proxy.Port(), 3);
    int logins = 0;
    client.Service().LoginWithCustomId([&](const std::string&) { ++logins; }, [&](const auto&) { ++logins; }, true,
                                       crypto::SecureRandom::NewGuid());
    ASSERT_TRUE(client.RunUntil([&] { return logins == 1; }, 10));
    phase = 1;
    std::vector<std::string> outcomes;
    // Two requests are queued, to check that the one waiting behind the refused one is also
    // answered and not forgotten.
    for (const char* name : {"first", "second"}) {
        client.Service().ExecuteCloudScript(
            lb::CloudScriptAction::SetPlayerName,
            lb::CloudScriptParameter{"KQ.QB.PlayFab.SetPlayerNameRequest", R"({"playerName":"Di"})"}, true, std::nullopt,
            std::nullopt, [&outcomes, name](const auto& r) { outcomes.push_back(std::string(name) + (r ? ":ok" : ":none")); },
            false, ActionExecutionType::Queued);
    }
    // The 503s run until just before the timeout, then the backend refuses.
    client.Run(2.5);
    // 2.5 seconds of failures stay below the popup timeout of 3, so the switch comes before the
    // information popup is due. Status 400 is in the configuration's no-retry list.
    phase = 2;
    ASSERT_TRUE(client.RunUntil([&] { return client.PopupsShown().restartPopups >= 1; }, 10));
    EXPECT_TRUE(client.Service().IsLocked());
    // Both callers hear once, with no result and in the order they asked.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"first:none", "second:none"}));
    std::vector<bool> times;
    client.Service().GetTime([&](std::optional<lb::GetTimeResult> t) { times.push_back(t.has_value()); });
    // No frame has run since the call, so the answer must have come from within GetTime itself.
    EXPECT_EQ(times, std::vector<bool>{false}) << "locked: answered at once with none";
    client.Run(1.5);
    // The further 1.5 seconds exceed the retry delay of 1, so a leftover retry would have had time
    // to bring a second answer or another popup.
    EXPECT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(client.PopupsShown().restartPopups, 1);
}

}  // namespace

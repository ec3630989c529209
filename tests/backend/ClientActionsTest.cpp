// The client actions through the gateway: the login's signals, the account links' outcomes, what
// each call sends, and the configuration's environment rules and asset.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "GatewayFixture.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "platform/engine/Log.hpp"

namespace gateway_test {
namespace {

using kq::lib::BuildEnvironment;

// Signal handlers and the tests' own login callbacks append to the same signals_ list, which is
// what lets a test check their order relative to each other. Recording begins only once a test
// calls RecordSignals().
class ClientActionsTest : public GatewayFixture {
protected:
    // Records each data signal by name, in firing order.
    void RecordSignals() {
        bus_.Subscribe<lb::TitleDataReceivedSignal>(this, [this](const lb::TitleDataReceivedSignal&) { signals_.push_back("TitleData"); });
        bus_.Subscribe<lb::UserDataReceivedSignal>(this, [this](const lb::UserDataReceivedSignal&) { signals_.push_back("UserData"); });
        bus_.Subscribe<lb::UserReadOnlyDataReceivedSignal>(
            this, [this](const lb::UserReadOnlyDataReceivedSignal&) { signals_.push_back("UserReadOnlyData"); });
        // One signal type carries two meanings, told apart by whether an inventory result is
        // attached. They are recorded under separate names so that a mix-up fails the comparison.
        bus_.Subscribe<lb::UpdateInventorySignal>(this, [this](const lb::UpdateInventorySignal& s) {
            signals_.push_back(s.PlayfabUserInventoryResult() ? "UpdateInventory" : "ReloadInventory");
        });
        bus_.Subscribe<lb::PlayerProfileReceivedSignal>(
            this, [this](const lb::PlayerProfileReceivedSignal&) { signals_.push_back("PlayerProfile"); });
        // This signal may arrive without any statistics, which is recorded under its own name for
        // the same reason.
        bus_.Subscribe<lb::PlayerStatisticsReceivedSignal>(this, [this](const lb::PlayerStatisticsReceivedSignal& s) {
            signals_.push_back(s.PlayerStatistics() ? "PlayerStatistics" : "PlayerStatistics(none)");
        });
    }
    std::vector<std::string> signals_;
};

// Each case logs in with a full payload from which some members were removed, and compares the
// whole recorded list. A missing, extra or misplaced signal therefore fails the case.
TEST_F(ClientActionsTest, ALoginFiresTheSignalsOfWhatItsAnswerCarriesInOrderThenHandsOnThePlayerId) {
    const Json all = {
        {"TitleData", {{"k", "v"}}},
        {"UserData", {{"u", {{"Value", "1"}}}}},
        {"UserReadOnlyData", {{"r", {{"Value", "2"}}}}},
        {"UserInventory", Json::array()},
        {"UserVirtualCurrency", {{"GE", 5}}},
        {"UserVirtualCurrencyRechargeTimes", {{"LV", {{"SecondsToRecharge", 10}}}}},
        {"PlayerProfile", {{"PlayerId", "P1"}}},
        {"PlayerStatistics", Json::array()},
    };
    // The payload is copied before members are erased, so the full one stays intact for the next
    // case.
    auto without = [&](std::initializer_list<const char*> members) {
        Json payload = all;
        for (const char* member : members) payload.erase(member);
        return payload;
    };
    struct Case {
        const char* what;
        Json payload;
        std::vector<std::string> signals;
    };
    // The inventory signal needs more than the item list: removing only the recharge times or only
    // the balances is enough to suppress it. The statistics signal is the exception that fires
    // regardless. The case without statistics also drops the inventory, which is why
    // UpdateInventory is absent there too.
    const std::vector<Case> cases = {
        {"everything", all,
         {"TitleData", "UserData", "UserReadOnlyData", "UpdateInventory", "PlayerProfile", "PlayerStatistics", "onSuccess:P1"}},
        {"no title data, player data or profile", without({"TitleData", "UserData", "PlayerProfile"}),
         {"UserReadOnlyData", "UpdateInventory", "PlayerStatistics", "onSuccess:P1"}},
        {"inventory without recharge times", without({"UserVirtualCurrencyRechargeTimes"}),
         {"TitleData", "UserData", "UserReadOnlyData", "PlayerProfile", "PlayerStatistics", "onSuccess:P1"}},
        {"inventory without balances", without({"UserVirtualCurrency"}),
         {"TitleData", "UserData", "UserReadOnlyData", "PlayerProfile", "PlayerStatistics", "onSuccess:P1"}},
        {"no statistics: the signal still fires", without({"PlayerStatistics", "UserInventory"}),
         {"TitleData", "UserData", "UserReadOnlyData", "PlayerProfile", "PlayerStatistics(none)", "onSuccess:P1"}},
        {"an empty payload", Json::object(), {"PlayerStatistics(none)", "onSuccess:P1"}},
    };
    Start();
    RecordSignals();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases log in through the same service and share this list, so what the previous case
        // recorded has to go first.
        signals_.clear();
        // PlayFabId sits beside the payload, not inside it. That is why onSuccess still receives
        // P1 in the last case, where the payload is empty and there is no profile to take an id
        // from.
        transport_.Script("LoginWithCustomID",
                          ScriptedStep::Answer(Json{{"PlayFabId", "P1"}, {"InfoResultPayload", c.payload}}));
        service_->LoginWithCustomId([&](const std::string& id) { signals_.push_back("onSuccess:" + id); },
                                    [&](const BackendError&) { signals_.push_back("onError"); }, true, "device-1");
        Frames(1);
        EXPECT_EQ(signals_, c.signals);
    }
}

TEST_F(ClientActionsTest, LoginsSendTheConfiguredCombinedInfoRequestAndPassTheErrorOn) {
    configuration_->infoRequestParameters.GetPlayerStatistics = true;
    configuration_->infoRequestParameters.GetTitleData = true;
    Start();
    // Both failures are scripted, but only the first is used up. The Facebook one would surface as
    // InvalidFacebookToken if the second login were ever sent, so RequestDropped in the results
    // proves that it was not.
    transport_.Script("LoginWithCustomID", ScriptedStep::Failure(HttpError(400, BackendErrorCode::AccountNotFound)));
    transport_.Script("LoginWithFacebook", ScriptedStep::Failure(HttpError(400, BackendErrorCode::InvalidFacebookToken)));
    std::vector<BackendErrorCode> errors;
    engine::CaptureLogSink capture;
    service_->LoginWithCustomId([](const std::string&) {}, [&](const BackendError& e) { errors.push_back(e.Error); }, false,
                                "device-1");
    service_->LoginWithFacebook([](const std::string&) {}, [&](const BackendError& e) { errors.push_back(e.Error); },
                                "fb-token", true);
    Frames(3);
    EXPECT_EQ(errors, (std::vector<BackendErrorCode>{BackendErrorCode::AccountNotFound, BackendErrorCode::RequestDropped}))
        << "the second login waited in the queue and was dropped with the first one's final failure";
    EXPECT_EQ(CallsOf("LoginWithFacebook"), 0u);
    // An assertion instead of an expectation, because the next line indexes the list of calls.
    ASSERT_GE(transport_.Calls().size(), 1u);
    const Json& sent = transport_.Calls()[0].Request;
    EXPECT_EQ(sent["CustomId"], "device-1");
    // This is the false passed as the third argument of LoginWithCustomId.
    EXPECT_EQ(sent["CreateAccount"], false);
    EXPECT_EQ(sent["InfoRequestParameters"]["GetPlayerStatistics"], true);
    EXPECT_EQ(sent["InfoRequestParameters"]["GetTitleData"], true);
    // The logged text joins the error's name and its message, here "AccountNotFound" and "scripted
    // 400".
    EXPECT_TRUE(capture.Contains("Login with custom ID failed! AccountNotFound: scripted 400", engine::LogLevel::Warning));
}

// The two link calls report an account that is already taken with different error codes. Each call
// may translate only its own code; the other call's code counts as a plain Error, as the crossed
// rows of the table check.
TEST_F(ClientActionsTest, LinkFailuresMapTheirOwnAlreadyClaimedCodeOnly) {
    struct Case {
        bool facebook;
        BackendErrorCode error;
        LinkAccountResultType expected;
    };
    const std::vector<Case> cases = {
        {false, BackendErrorCode::LinkedIdentifierAlreadyClaimed, LinkAccountResultType::LinkedAccountAlreadyClaimed},
        {false, BackendErrorCode::LinkedAccountAlreadyClaimed, LinkAccountResultType::Error},
        {false, BackendErrorCode::InvalidParams, LinkAccountResultType::Error},
        {true, BackendErrorCode::LinkedAccountAlreadyClaimed, LinkAccountResultType::LinkedAccountAlreadyClaimed},
        {true, BackendErrorCode::LinkedIdentifierAlreadyClaimed, LinkAccountResultType::Error},
        {true, BackendErrorCode::InvalidFacebookToken, LinkAccountResultType::Error},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.facebook ? "facebook " : "custom id ") + backendclient::ErrorCodeText(c.error));
        std::vector<LinkAccountResultType> results;
        auto record = [&](LinkAccountResultType r) { results.push_back(r); };
        const char* call = c.facebook ? "LinkFacebookAccount" : "LinkCustomID";
        // Scripted steps are used in order, one for each call that is really sent. The failure
        // goes to the first link. The second link is dropped while it waits, so the answer stays
        // unused until the third link below takes it. Nothing is left over for the next case.
        transport_.Script(call, ScriptedStep::Failure(HttpError(400, c.error)));
        transport_.Script(call, ScriptedStep::Answer(Json::object()));
        // A fresh sink for each case keeps a warning from an earlier case from satisfying the
        // check below.
        engine::CaptureLogSink capture;
        if (c.facebook) {
            service_->LinkFacebookAccount("token", true, record);
            service_->LinkFacebookAccount("token", false, record);
        } else {
            service_->LinkCustomId("apple_1", record);
            service_->LinkCustomId("apple_1", record);
        }
        Frames(2);  // the first one's final failure drops the second
        // The second result is Error in every row, even where the first is
        // LinkedAccountAlreadyClaimed: a dropped request does not inherit the code of the failure
        // that dropped it.
        EXPECT_EQ(results, (std::vector<LinkAccountResultType>{c.expected, LinkAccountResultType::Error}));
        // The action's name in the log is spelt LinkCustomId, while the call on the transport is
        // LinkCustomID. The two texts are separate and must not be unified here.
        EXPECT_TRUE(capture.Contains(std::string("Action ") + (c.facebook ? "LinkFacebookAccount" : "LinkCustomId") +
                                         " failed! " + backendclient::ErrorCodeText(c.error),
                                     engine::LogLevel::Warning));
        // With the old results gone, a further link shows that a final failure empties the queue
        // but does not block it: the next request is sent and succeeds.
        results.clear();
        if (c.facebook) service_->LinkFacebookAccount("token", true, record);
        else service_->LinkCustomId("apple_1", record);
        Frames(1);
        EXPECT_EQ(results, std::vector<LinkAccountResultType>{LinkAccountResultType::Success});
    }
}

TEST_F(ClientActionsTest, EachCallSendsItsFieldsWithTheConfiguredCatalogueAndProfileConstraints) {
    configuration_->developmentCatalogVersion = "dev-cat";
    configuration_->playerProfileRequestParameters.ShowCreated = true;
    Start();
    // Development selects the catalogue version "dev-cat" set above, which the catalogue request
    // has to carry.
    service_->SetBuildEnvironment(BuildEnvironment::Development);
    for (const char* call : {"GetCatalogItems", "GetStoreItems", "PurchaseItem", "GetPlayerProfile", "GetPlayerProfile",
                             "UnlinkFacebookAccount", "StartGame", "StartPurchase", "UnlockContainerInstance"}) {
        // A silent step never answers, so the first queued call stays in flight and those behind
        // it cannot move. This holds the queue still while it is inspected, and no frames need to
        // run.
        transport_.Script(call, ScriptedStep::Silence());
    }
    service_->GetPlayerProfile("P2", /*mandatory=*/false, {});  // parallel: sent at once
    service_->GetCatalogItems({});
    service_->GetStoreItems("coins", {});
    service_->PurchaseItem("life", 900, "GE", {});
    // The same call with mandatory set joins the queue, unlike the profile request for P2 above.
    service_->GetPlayerProfile("P1", /*mandatory=*/true, {});
    // Of the five calls, two have gone out: the parallel profile request and the catalogue request
    // at the head of the queue.
    ASSERT_EQ(transport_.Calls().size(), 2u) << "the queued calls wait behind the first";
    // All four constraints are sent, including those that are false, so a flag that is off is
    // stated and not merely left out.
    EXPECT_EQ(transport_.Calls()[0].Request,
              (Json{{"PlayFabId", "P2"},
                    {"ProfileConstraints",
                     {{"ShowDisplayName", false}, {"ShowCreated", true}, {"ShowLastLogin", false}, {"ShowLinkedAccounts", false}}}}));
    EXPECT_EQ(transport_.Calls()[1].Request, (Json{{"CatalogVersion", "dev-cat"}}));
    // The store, purchase and mandatory profile requests are waiting. The catalogue request
    // already sent is not counted.
    EXPECT_EQ(service_->QueuedCount(), 3u);
}

TEST_F(ClientActionsTest, TheUnusedCallsAndTheFixedBuildTextAreSentAsTheyStand) {
    Start();
    service_->SetBuildEnvironment(BuildEnvironment::Store);
    std::vector<std::string> outcomes;
    // This call goes out at once, before any step has been scripted for it. The order matters: the
    // answer scripted below comes too late for it and serves the second StartGame. Scripting first
    // would give L1 to this call and change both outcomes.
    service_->StartGame([&](const std::optional<lb::StartGameResult>& r) { outcomes.push_back(r ? r->LobbyID : "none"); },
                        "EU", "mode", "cmd", "char", "stat");
    transport_.Script("StartGame", ScriptedStep::Answer(Json{{"LobbyID", "L1"}}));
    Frames(1);
    // StartGame has a single callback, so failure reaches the caller as an empty optional.
    EXPECT_EQ(outcomes, std::vector<std::string>{"none"}) << "no scripted answer: 404, final";
    service_->StartGame([&](const std::optional<lb::StartGameResult>& r) { outcomes.push_back(r ? r->LobbyID : "none"); },
                        "EU", "mode", "cmd", "char", "stat");
    Frames(1);
    EXPECT_EQ(outcomes.back(), "L1");
    EXPECT_EQ(transport_.Calls().back().Request["BuildVersion"], "0.17.0 (b2808) (0.17.0) (Store) (Release)");
    EXPECT_EQ(transport_.Calls().back().Request["Region"], "EU");
}

// Only Store and Staging have a title and catalogue of their own; the remaining environments in
// the table share the development ones. Store also ignores the configured revision.
TEST(PlayFabConfigurationTest, TitleCatalogueAndRevisionFollowTheBuildEnvironment) {
    PlayFabConfiguration c;
    c.storeTitleId = "T-store";
    c.stagingTitleId = "T-staging";
    c.developmentTitleId = "T-dev";
    c.storeCatalogVersion = "C-store";
    c.stagingCatalogVersion = "C-staging";
    c.developmentCatalogVersion = "C-dev";
    c.cloudscriptRevision = 7;
    struct Case {
        BuildEnvironment environment;
        const char* title;
        const char* catalogue;
        int revision;
    };
    // With a configured revision of 7, Staging and the development group return 7 and Store
    // returns 0.
    const std::vector<Case> cases = {
        {BuildEnvironment::None, "T-dev", "C-dev", 7},         {BuildEnvironment::QA, "T-dev", "C-dev", 7},
        {BuildEnvironment::Store, "T-store", "C-store", 0},    {BuildEnvironment::Staging, "T-staging", "C-staging", 7},
        {BuildEnvironment::Editor, "T-dev", "C-dev", 7},       {BuildEnvironment::Development, "T-dev", "C-dev", 7},
    };
    for (const auto& k : cases) {
        // The trace shows the environment as its number.
        SCOPED_TRACE(static_cast<int>(k.environment));
        EXPECT_EQ(c.TitleId(k.environment), k.title);
        EXPECT_EQ(c.CatalogVersion(k.environment), k.catalogue);
        EXPECT_EQ(c.CloudscriptRevision(k.environment), k.revision);
    }
}

// The two lists work in opposite directions. An HTTP code may be retried unless it is listed,
// while a backend error may be retried only if it is listed.
TEST(PlayFabConfigurationTest, RetrySafetyOfHttpCodesAndBackendErrors) {
    PlayFabConfiguration c;
    c.httpNoRetryCodes = {400, 409};
    c.apiSafeRetryErrors = {BackendErrorCode::ServiceBusy};
    EXPECT_FALSE(c.IsHttpCodeRetrySafe(400));
    EXPECT_FALSE(c.IsHttpCodeRetrySafe(409));
    EXPECT_TRUE(c.IsHttpCodeRetrySafe(500));
    // Zero is no HTTP status, but it is not on the list either and so counts as safe to retry.
    EXPECT_TRUE(c.IsHttpCodeRetrySafe(0));
    EXPECT_TRUE(c.IsPlayFabErrorRetrySafe(BackendErrorCode::ServiceBusy));
    EXPECT_FALSE(c.IsPlayFabErrorRetrySafe(BackendErrorCode::InvalidParams));
    // Emptying the list has no effect once the question has been asked. Whoever fills or changes
    // apiSafeRetryErrors must do so before the first call of IsPlayFabErrorRetrySafe on that
    // object.
    c.apiSafeRetryErrors.clear();
    EXPECT_TRUE(c.IsPlayFabErrorRetrySafe(BackendErrorCode::ServiceBusy)) << "the set is built on first use and kept";
}

// Reads the real asset from the source tree, so a deliberate change to one of the values checked
// here has to be made in both places.
TEST(PlayFabConfigurationTest, TheShippedAssetReadsWithTheDecidedValuesAndDropsAnEmptyStatisticList) {
    std::ifstream file(std::string(QB_SOURCE_DIR) + "/content/commons_config/PlayFabConfiguration.json");
    // Stops here if the file cannot be opened, since there would be no text to parse.
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    kq::lib::registry::ClassRegistry registry;
    PlayFabConfiguration::Register(registry);
    EXPECT_NE(registry.FindAsset("PlayFabConfiguration"), nullptr);
    PlayFabConfiguration c;
    std::string error;
    // The cast presents the object as the interface type the registry works with; Read still fills
    // the concrete object behind it.
    ASSERT_TRUE(registry.Read(kq::lib::serialization::Json::parse(text.str()), static_cast<kq::lib::configuration::IConfiguration&>(c), error)) << error;
    EXPECT_EQ(c.httpNoRetryCodes, (std::vector<std::int32_t>{400, 401, 403, 404, 409}));
    EXPECT_TRUE(c.IsPlayFabErrorRetrySafe(BackendErrorCode::ServiceBusy));
    EXPECT_EQ(c.NetworkErrorRetryDelay(), 2);
    EXPECT_EQ(c.ApiSafeRetryErrorDelay(), 2);
    EXPECT_EQ(c.NoInternetConnectionPopupTimeout(), 20);
    EXPECT_EQ(c.ConnectingToServerOverlayShowTimeout(), 5);
    EXPECT_EQ(c.RequestTimeout(), 10);
    // Zero is the asset's own value here, because Development returns the configured revision. For
    // Store the same result would say nothing about the asset.
    EXPECT_EQ(c.CloudscriptRevision(BuildEnvironment::Development), 0);
    EXPECT_TRUE(c.InfoRequestParameters().GetPlayerStatistics);
    EXPECT_FALSE(c.InfoRequestParameters().PlayerStatisticNames.has_value()) << "the empty list asks for none; dropped";
    EXPECT_TRUE(c.PlayerProfileRequestParameters().ShowCreated);
    EXPECT_TRUE(c.PlayerProfileRequestParameters().ShowDisplayName);

    // A named list stays; without statistics asked for, an empty one stays too.
    PlayFabConfiguration named;
    // An empty list is removed only when statistics are requested as well. Here they are requested
    // but the list has a name in it, so it is kept.
    ASSERT_TRUE(registry.Read(Json{{"infoRequestParameters", {{"GetPlayerStatistics", true}, {"PlayerStatisticNames", {"A"}}}}},
                              static_cast<kq::lib::configuration::IConfiguration&>(named), error));
    EXPECT_EQ(named.InfoRequestParameters().PlayerStatisticNames, (std::vector<std::string>{"A"}));
    PlayFabConfiguration notAsked;
    ASSERT_TRUE(registry.Read(Json{{"infoRequestParameters", {{"GetPlayerStatistics", false}, {"PlayerStatisticNames", Json::array()}}}},
                              static_cast<kq::lib::configuration::IConfiguration&>(notAsked), error));
    // The list is optional, so "absent" and "present but empty" are different states. Checking
    // has_value() shows that the empty list survived the read.
    EXPECT_TRUE(notAsked.InfoRequestParameters().PlayerStatisticNames.has_value());
}

}  // namespace
}  // namespace gateway_test

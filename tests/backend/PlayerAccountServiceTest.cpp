// The account service on the scripted transport: the login decision order, the first-login duties,
// the 1013 repeat, failures without retry, the link and unlink outcomes, the display name, the
// profile, and the Facebook adapter's background wait.
#include "backend/account/PlayerAccountService.hpp"

#include <gtest/gtest.h>

#include "../foundation/TempFolder.hpp"
#include "GatewayFixture.hpp"
#include "ScriptedAuthFacade.hpp"
#include "backend/account/FacebookService.hpp"
#include "backend/account/PlayerNameUpdatedSignal.hpp"
#include "backend/account/SignInWithAppleService.hpp"
#include "backend/gateway/InAppPurchaseValidatedSignal.hpp"
#include "foundation/focus/AppReturnedFromBackgroundSignal.hpp"
#include "foundation/files/CryptoHelper.hpp"
#include "platform/engine/Log.hpp"

namespace account_test {

using namespace gateway_test;
using namespace kq::qb::account;
using kq::lib::legal::AgeGroupType;
using Type = PlayerAccountProviderType;

// The 36-character text form of a GUID, the same length the first-start test expects of an id the
// service makes itself. Being fixed, it lets a test tell the record's own id from a newly made
// one.
constexpr const char* kGuid = "0f8fad5b-d9cb-469f-a165-70867728950e";

// Holds one value per key, so a second write replaces the first and the tests can check what was
// stored, but not how often.
class RecordingPlayerData final : public lb::IPlayerDataService {
public:
    void UpdateValue(const std::string& key, const std::string& value) override { values[key] = value; }
    std::map<std::string, std::string> values;
};

// The default group B is where the "B" expected in the SetAgeGroup request and in the player data
// comes from. Accept does nothing, so the LegalNoticeAccepted preference the tests look at is not
// set through this double.
class FixedLegalNotice final : public kq::lib::legal::ILegalNoticeService {
public:
    AgeGroupType AgeGroup() const override { return ageGroup; }
    void SetAgeGroup(AgeGroupType group) override { ageGroup = group; }
    int CoppaAgeGroupBorder() const override { return 13; }
    void Accept() override {}
    AgeGroupType ageGroup = AgeGroupType::B;
};

// NewlyCreated is false even for logins that ask for a new account. The first-login duties the
// tests expect therefore have to follow from the stored hasLoggedIn, not from this answer.
Json LoginAnswer(const std::string& playFabId) { return Json{{"PlayFabId", playFabId}, {"NewlyCreated", false}}; }
// The function's own result sits one level below the answer. A call can thus succeed as a request
// while its actionResult is false, which the tests treat differently from a refused call.
Json FunctionAnswer(const std::string& name, const Json& result) {
    return Json{{"FunctionName", name}, {"FunctionResult", result}};
}
// The HTTP status is 400 for every code, so cases built with this differ only in the backend error
// code.
ScriptedStep Refusal(BackendErrorCode code) { return ScriptedStep::Failure(HttpError(400, code)); }

class PlayerAccountServiceTest : public GatewayFixture {
protected:
    // The signals are declared before the subscription below and before a test makes the service
    // or fires one of them. Each name update is appended to namesFired_, so a test sees both the
    // name and the number of signals.
    PlayerAccountServiceTest() {
        bus_.DeclareSignal<PlayerNameUpdatedSignal>();
        bus_.DeclareSignal<kq::qb::playfab::InAppPurchaseValidatedSignal>();
        bus_.DeclareSignal<kq::lib::AppReturnedFromBackgroundSignal>();
        bus_.Subscribe<PlayerNameUpdatedSignal>(this, [this](const PlayerNameUpdatedSignal& s) {
            namesFired_.push_back(s.PlayerName());
        });
        Start();
    }
    // The service goes first because it was given both adapters by reference. The adapters are
    // disposed next, while the auth facade and the base fixture's bus and coroutines still exist.
    ~PlayerAccountServiceTest() override {
        account_.reset();
        facebook_.Dispose();
        apple_.Dispose();
    }

    // A fresh start over the record an earlier run left.
    void Fresh(const PlayerAccountModel& record) {
        // The old service is gone before its record is replaced. Calls and events of the previous
        // case are hidden as well, but playerData_ and namesFired_ carry over, so a test that
        // counts them clears them itself.
        account_.reset();
        // This empties the preferences only. The secure store keeps its contents until the Save in
        // StoreRecord writes through it.
        prefs::PlayerPrefs::DeleteAll();
        StoreRecord(record);
        Mark();
        events_.clear();
    }
    // A record as an earlier run left it.
    void StoreRecord(const PlayerAccountModel& model) { PlayerAccountStorage(secure_).Save(model); }
    // Reads through a new storage object, so the checks see what was persisted and not what
    // account_ holds in memory. With no record present this creates one with a new id, so a check
    // that something was deleted has to come before this call.
    PlayerAccountModel StoredRecord() { return PlayerAccountStorage(secure_).LoadOrCreate(); }

    // Leaves the step unstarted, so a test can look at the state around StartLoading. The login
    // handler is registered here, ahead of any login, which lets events_ show that PlayerLoggedIn
    // comes before success. The adapters outlive each service and are initialized again on every
    // call.
    void MakeService() {
        facebook_.Initialize();
        apple_.Initialize();
        account_ = std::make_unique<PlayerAccountService>(*service_, facebook_, apple_, bus_, playerData_, legal_, secure_);
        account_->OnPlayerLoggedIn([this] { events_.push_back("PlayerLoggedIn"); });
    }
    // Runs the start-up step until it ended (or 5 s of frames passed).
    void RunStep() {
        MakeService();
        account_->StartLoading([this] { events_.push_back("success"); },
                               [this](const std::string& m) { events_.push_back("failure:" + m); });
        // The bound of 300 frames, at 60 a second, turns a step that never answers into a failed
        // expectation instead of an endless loop. The loop stops at the first outcome, so anything
        // later needs more frames from the test.
        for (int i = 0; i < 300 && !StepEnded(); ++i) Frames(1);
    }
    // Failure is matched as a prefix because the event carries its message, as in "failure:Failed
    // to log into PlayFab". PlayerLoggedIn alone does not end the step, since the success or
    // failure callback is still to come.
    bool StepEnded() const {
        return std::any_of(events_.begin(), events_.end(),
                           [](const std::string& e) { return e == "success" || e.rfind("failure", 0) == 0; });
    }
    // From here on the calls sent are the ones the checks look at.
    void Mark() { mark_ = transport_.Calls().size(); }
    // Returns copies, so a result stays valid while the transport records further calls. The mark
    // is an index rather than an iterator for the same reason: the list may grow after it was
    // taken.
    std::vector<backendclient::SentCall> CallsSinceMark() const {
        return {transport_.Calls().begin() + static_cast<long>(mark_), transport_.Calls().end()};
    }
    // The logins sent, as "call CustomId-or-AccessToken create".
    std::vector<std::string> LoginsSent() const {
        // Calls other than the two logins are skipped and the sending order is kept. A retry or a
        // fallback to another login therefore shows up as a second entry.
        std::vector<std::string> sent;
        for (const auto& call : CallsSinceMark()) {
            if (call.CallName == "LoginWithCustomID") {
                sent.push_back("custom " + call.Request["CustomId"].get<std::string>() + " " +
                               (call.Request["CreateAccount"].get<bool>() ? "create" : "existing"));
            } else if (call.CallName == "LoginWithFacebook") {
                sent.push_back("facebook " + call.Request["AccessToken"].get<std::string>() + " " +
                               (call.Request["CreateAccount"].get<bool>() ? "create" : "existing"));
            }
        }
        return sent;
    }
    // All cloud functions travel under the one call name ExecuteCloudScript, so the function name
    // inside the request has to be compared too. Only the parameters are returned, one entry per
    // call.
    std::vector<Json> FunctionsSent(const std::string& name) const {
        std::vector<Json> sent;
        for (const auto& call : CallsSinceMark()) {
            if (call.CallName == "ExecuteCloudScript" && call.Request["FunctionName"] == name) {
                sent.push_back(call.Request["FunctionParameter"]);
            }
        }
        return sent;
    }

    // Declared before secure_, which takes its path on construction. Destruction runs in reverse,
    // so the store is gone before the folder is.
    testing_support::TempFolder folder_;
    securestore::SecureStore secure_{folder_.Path()};
    // Has to stay above the two adapters, which are constructed with it.
    ScriptedAuthFacade auth_;
    FacebookService facebook_{bus_, auth_, coroutines_};
    SignInWithAppleService apple_{auth_};
    RecordingPlayerData playerData_;
    FixedLegalNotice legal_;
    // Held by pointer so that a test can drop the service and build another over the same store,
    // the way an app restart would.
    std::unique_ptr<PlayerAccountService> account_;
    std::vector<std::string> events_;
    std::vector<std::string> namesFired_;
    // Index into the transport's calls of the first one that counts; 0 means all since the fixture
    // was made.
    size_t mark_ = 0;
};

TEST_F(PlayerAccountServiceTest, FirstStartSavesAGuidLogsInWithItAndCompletesTheFirstLoginDuties) {
    transport_.Script("LoginWithCustomID", ScriptedStep::Answer(LoginAnswer("P-1")));
    // The record is saved before the login's answer: check it when the age group is asked for.
    std::string storedAtAgeGroup;
    transport_.Script("ExecuteCloudScript", ScriptedStep::Answer(FunctionAnswer("SetAgeGroup", {{"actionResult", true}})));
    engine::CaptureLogSink log;
    MakeService();
    account_->StartLoading([this] { events_.push_back("success"); }, [this](const std::string& m) { events_.push_back("failure:" + m); });
    // No frame has run since StartLoading, so this shows what is on disk while the login is still
    // open: the id is already saved, but neither hasLoggedIn nor the accepted notice is set. If
    // the app ended here, the next start would find the same id instead of making a second
    // account.
    const auto saved = StoredRecord();
    EXPECT_FALSE(saved.hasLoggedIn);
    ASSERT_EQ(saved.playfabCustomId.size(), 36u);
    EXPECT_EQ(prefs::PlayerPrefs::GetInt("LegalNoticeAccepted", 0), 0);
    for (int i = 0; i < 60 && !StepEnded(); ++i) Frames(1);

    // The id sent must be the one read from storage above, and "create" follows from hasLoggedIn
    // being false.
    EXPECT_EQ(LoginsSent(), std::vector<std::string>{"custom " + saved.playfabCustomId + " create"});
    ASSERT_EQ(FunctionsSent("SetAgeGroup").size(), 1u);
    EXPECT_EQ(FunctionsSent("SetAgeGroup")[0], (Json{{"ageGroup", "B"}}));
    EXPECT_EQ(playerData_.values["ageGroup"], "B");
    // Both the order and the count matter: listeners hear of the login once, before the step
    // reports success.
    EXPECT_EQ(events_, (std::vector<std::string>{"PlayerLoggedIn", "success"}));
    EXPECT_EQ(account_->PlayFabId(), "P-1");
    EXPECT_TRUE(log.Contains("PlayFabID: P-1"));
    EXPECT_EQ(prefs::PlayerPrefs::GetInt("LegalNoticeAccepted", 0), 1);
    EXPECT_TRUE(StoredRecord().hasLoggedIn);
    EXPECT_TRUE(account_->HasPlayerAlreadyLoggedIn());
    EXPECT_TRUE(account_->LinkedAccountProviders().empty());
    EXPECT_EQ(account_->GetAccountProviderIdentifier(Type::Facebook), "");
}

// The login itself is answered with success in each case, yet the step fails because SetAgeGroup
// belongs to the first login. hasLoggedIn stays false, the value that makes a login ask for
// account creation, and no PlayerLoggedIn is raised.
TEST_F(PlayerAccountServiceTest, AFailedAgeGroupEndsTheStepAndTheNextStartRepeatsTheFirstLogin) {
    const struct {
        const char* name;
        ScriptedStep answer;
        // A readable actionResult of false is a proper answer and logs nothing. Only a result that
        // can't be read, or a refused call, brings the warning.
        bool warned;
    } cases[] = {
        {"actionResult false", ScriptedStep::Answer(FunctionAnswer("SetAgeGroup", {{"actionResult", false}})), false},
        {"unreadable result", ScriptedStep::Answer(FunctionAnswer("SetAgeGroup", "text")), true},
        {"no answer", Refusal(BackendErrorCode::InvalidParams), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fields are hasLoggedIn, the custom id and the linked providers. False makes this a
        // first login, without which SetAgeGroup would not be due.
        Fresh({false, kGuid, {}});
        transport_.Script("LoginWithCustomID", ScriptedStep::Answer(LoginAnswer("P-1")));
        transport_.Script("ExecuteCloudScript", c.answer);
        engine::CaptureLogSink log;
        RunStep();
        EXPECT_EQ(events_, std::vector<std::string>{"failure:Failed to log into PlayFab"});
        EXPECT_EQ(log.Contains("Can't save player age", engine::LogLevel::Warning), c.warned);
        EXPECT_FALSE(StoredRecord().hasLoggedIn);
        EXPECT_EQ(prefs::PlayerPrefs::GetInt("LegalNoticeAccepted", 0), 0);
        EXPECT_EQ(playerData_.values["ageGroup"], "B");
        // The login answer carried P-1, but the id must not be visible from a step that failed.
        EXPECT_EQ(account_->PlayFabId(), "");
    }
}

// A stored record and the logins it leads to.
struct LoginCase {
    const char* name;
    PlayerAccountModel record;
    // Written in the form LoginsSent returns and in sending order; two entries mean that the first
    // login was given up for another.
    std::vector<std::string> logins;
};

// Facebook goes before Apple and Apple before the GUID, whatever else is linked. Apple has no
// login call of its own here: its user id is sent as a custom id with a prefix, so "001.apple"
// becomes "apple_001.apple". Whether an account may be created depends on hasLoggedIn alone, as
// the last case shows with "create".
TEST_F(PlayerAccountServiceTest, LoginDecisionOrder) {
    const LoginCase cases[] = {
        {"GUID only", {true, kGuid, {}}, {std::string("custom ") + kGuid + " existing"}},
        {"Apple", {true, kGuid, {{Type::SignInWithApple, "001.apple"}}}, {"custom apple_001.apple existing"}},
        {"Facebook with Apple", {true, kGuid, {{Type::SignInWithApple, "001.apple"}, {Type::Facebook, "EAAB"}}},
         {"facebook EAAB existing"}},
        {"first login by Facebook", {false, kGuid, {{Type::Facebook, "EAAB"}}}, {"facebook EAAB create"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(c.record);
        // Both login calls get a good answer, so a wrong choice would still succeed. It is the
        // comparison with LoginsSent that catches it.
        transport_.Script("LoginWithCustomID", ScriptedStep::Answer(LoginAnswer("P-2")));
        transport_.Script("LoginWithFacebook", ScriptedStep::Answer(LoginAnswer("P-2")));
        transport_.Script("ExecuteCloudScript", ScriptedStep::Answer(FunctionAnswer("SetAgeGroup", {{"actionResult", true}})));
        RunStep();
        EXPECT_EQ(LoginsSent(), c.logins);
        EXPECT_EQ(events_.back(), "success");
        EXPECT_EQ(account_->PlayFabId(), "P-2");
    }
}

// Once the Facebook entry is removed the same decision order runs on what is left: Apple if
// linked, else the GUID. The create flag must not change in between. A player who had logged in
// before would otherwise be given a new account by the fallback instead of an error.
TEST_F(PlayerAccountServiceTest, InvalidFacebookTokenDropsTheLinkAndRepeatsWithTheSameCreateAccount) {
    const LoginCase cases[] = {
        {"then Apple, existing", {true, kGuid, {{Type::Facebook, "EAAB"}, {Type::SignInWithApple, "001.apple"}}},
         {"facebook EAAB existing", "custom apple_001.apple existing"}},
        {"then GUID, create", {false, kGuid, {{Type::Facebook, "EAAB"}}},
         {"facebook EAAB create", std::string("custom ") + kGuid + " create"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(c.record);
        transport_.Script("LoginWithFacebook", Refusal(BackendErrorCode::InvalidFacebookToken));
        transport_.Script("LoginWithCustomID", ScriptedStep::Answer(LoginAnswer("P-3")));
        transport_.Script("ExecuteCloudScript", ScriptedStep::Answer(FunctionAnswer("SetAgeGroup", {{"actionResult", true}})));
        engine::CaptureLogSink log;
        RunStep();
        EXPECT_EQ(LoginsSent(), c.logins);
        EXPECT_TRUE(log.Contains(
            "Facebook auth returned InvalidFacebookToken, removing link to FB account on local user."));
        EXPECT_FALSE(StoredRecord().IsAccountLinked(Type::Facebook));
        // The token has its own key in the secure store, so it is checked apart from the record's
        // entry. If it stayed behind, the refused token would still be on the device.
        EXPECT_EQ(secure_.Get(PlayerAccountStorage::FacebookTokenKey), std::nullopt);
        EXPECT_EQ(events_, (std::vector<std::string>{"PlayerLoggedIn", "success"}));
    }
}

// Only InvalidFacebookToken leads to a second login. AccountNotFound for a known GUID must not
// turn into account creation, and another Facebook error must not fall through to the GUID.
TEST_F(PlayerAccountServiceTest, LoginFailuresEndTheStepWithoutRetry) {
    const struct {
        const char* name;
        PlayerAccountModel record;
        const char* call;
        BackendErrorCode error;
    } cases[] = {
        {"GUID", {true, kGuid, {}}, "LoginWithCustomID", BackendErrorCode::AccountNotFound},
        {"Apple", {true, kGuid, {{Type::SignInWithApple, "001.apple"}}}, "LoginWithCustomID", BackendErrorCode::InvalidParams},
        {"Facebook, other error", {true, kGuid, {{Type::Facebook, "EAAB"}}}, "LoginWithFacebook",
         BackendErrorCode::InvalidParams},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(c.record);
        transport_.Script(c.call, Refusal(c.error));
        RunStep();
        // RunStep returns as soon as the failure is recorded. These 120 frames, two seconds, give
        // a delayed retry time to show up in LoginsSent.
        Frames(120);
        EXPECT_EQ(events_, std::vector<std::string>{"failure:Failed to log into PlayFab"});
        EXPECT_EQ(LoginsSent().size(), 1u);
        // The whole record is compared, so a failed login may not drop a link, change the id or
        // clear hasLoggedIn.
        EXPECT_EQ(StoredRecord(), c.record);
    }
}

class PlayerAccountLinkTest : public PlayerAccountServiceTest {
protected:
    // A logged-in device account, ready for the settings popup.
    void LoggedIn(PlayerAccountModel record = {true, kGuid, {}}) {
        StoreRecord(record);
        transport_.Script("LoginWithCustomID", ScriptedStep::Answer(LoginAnswer("P-4")));
        transport_.Script("LoginWithFacebook", ScriptedStep::Answer(LoginAnswer("P-4")));
        RunStep();
        ASSERT_EQ(events_.back(), "success");
        // Taken last, so that the login above does not count among the calls a link test checks.
        Mark();
    }
    // Runs a whole link attempt and returns its outcome as text; "none" means the callback never
    // ran. The callback holds a local by reference, so the answer has to arrive within the ten
    // frames run here. The success event is raised after the link call, because only then is a
    // sign-in waiting for it.
    std::string Link(bool apple) {
        std::string outcome = "none";
        auto callback = [&](bool linked, bool reload) {
            outcome = std::string(linked ? "linked" : "not linked") + (reload ? ", reload" : "");
        };
        if (apple) account_->LinkAppleAccount(callback);
        else account_->LinkFacebookAccount(callback);
        // The player finishes the sign-in.
        auth_.success.Raise(apple ? "sign_in_with_apple" : "facebook");
        Frames(10);
        return outcome;
    }
};

// An identity claimed by another account counts as linked, with a reload: the identifier is stored
// although the backend refused the link, so that the next login reaches that other account. Any
// other error leaves the record without it.
TEST_F(PlayerAccountLinkTest, LinkOutcomes) {
    const struct {
        const char* name;
        bool apple;
        std::optional<ScriptedStep> answer;  // none: the sign-in itself fails
        std::string outcome;
        std::string log;
        std::string stored;  // the identifier kept afterwards
        // The identifier the request carried, which can differ from the stored one. For Apple it
        // has the prefix while the record keeps the bare user id, and after an error it is set
        // although nothing was stored. Empty means that no request may be sent at all.
        std::string linkedAs;
    } cases[] = {
        {"Facebook linked", false, ScriptedStep::Answer(Json::object()), "linked", "", "EAAB-new", "EAAB-new"},
        {"Facebook claimed elsewhere", false, Refusal(BackendErrorCode::LinkedAccountAlreadyClaimed), "linked, reload",
         "Account already linked, switching to it.", "EAAB-new", "EAAB-new"},
        {"Facebook error", false, Refusal(BackendErrorCode::InvalidParams), "not linked",
         "Error linking facebook account to playfab.", "", "EAAB-new"},
        {"Facebook sign-in failed", false, std::nullopt, "not linked", "Error logging player into facebook.", "", ""},
        {"Apple linked", true, ScriptedStep::Answer(Json::object()), "linked", "", "001.apple", "apple_001.apple"},
        {"Apple claimed elsewhere", true, Refusal(BackendErrorCode::LinkedIdentifierAlreadyClaimed), "linked, reload",
         "Account already linked, switching to it.", "001.apple", "apple_001.apple"},
        {"Apple error", true, Refusal(BackendErrorCode::InvalidParams), "not linked",
         "Error linking new custom id to playfab.", "", "apple_001.apple"},
        {"Apple sign-in failed", true, std::nullopt, "not linked", "Error logging player into Apple", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prefs::PlayerPrefs::DeleteAll();
        account_.reset();
        events_.clear();
        LoggedIn();
        const auto type = c.apple ? Type::SignInWithApple : Type::Facebook;
        // The facade settings move together: without a scripted answer there is no token, no user
        // id and no accepted sign-in, so the attempt must end before the backend is asked.
        auth_.facebookToken = c.answer ? std::optional<std::string>("EAAB-new") : std::nullopt;
        auth_.appleUserId = c.answer ? "001.apple" : "";
        auth_.acceptSignIn = c.answer.has_value();
        if (c.answer) transport_.Script(c.apple ? "LinkCustomID" : "LinkFacebookAccount", *c.answer);
        engine::CaptureLogSink log;
        EXPECT_EQ(Link(c.apple), c.outcome);
        if (!c.log.empty()) {
            EXPECT_TRUE(log.Contains(c.log)) << c.log;
        }
        // The service's view and the persisted record are compared separately, as a link kept only
        // in memory would be lost at the next start.
        EXPECT_EQ(account_->GetAccountProviderIdentifier(type), c.stored);
        EXPECT_EQ(StoredRecord().GetAccountIdentifier(type), c.stored);
        const auto calls = CallsSinceMark();
        if (c.linkedAs.empty()) {
            EXPECT_TRUE(calls.empty());
        } else {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].Request[c.apple ? "CustomId" : "AccessToken"], c.linkedAs);
            // A forced link would take the identity away from its current account. Without force
            // the backend reports it as claimed, which is what the reload cases build on.
            EXPECT_EQ(calls[0].Request["ForceLink"], false);
        }
    }
}

// The GUID is linked again before the Apple entry goes, because the device needs some id to log in
// with. If that call fails for any reason, the entry stays and no sign-out happens. A claimed GUID
// is a plain failure here, unlike a claimed identity while linking.
TEST_F(PlayerAccountLinkTest, UnlinkingAppleRelinksTheGuidFirst) {
    const struct {
        const char* name;
        ScriptedStep answer;
        bool ok;
    } cases[] = {
        {"re-linked", ScriptedStep::Answer(Json::object()), true},
        {"GUID claimed", Refusal(BackendErrorCode::LinkedIdentifierAlreadyClaimed), false},
        {"error", Refusal(BackendErrorCode::InvalidParams), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prefs::PlayerPrefs::DeleteAll();
        account_.reset();
        events_.clear();
        auth_.calls.clear();
        LoggedIn({true, kGuid, {{Type::SignInWithApple, "001.apple"}}});
        transport_.Script("LinkCustomID", c.answer);
        engine::CaptureLogSink log;
        std::optional<bool> result;
        account_->UnlinkAppleAccount([&](bool ok) { result = ok; });
        Frames(10);
        ASSERT_EQ(CallsSinceMark().size(), 1u);
        EXPECT_EQ(CallsSinceMark()[0].Request["CustomId"], kGuid);
        // The optional starts out empty, and empty equals neither true nor false, so this also
        // fails when the callback never ran.
        EXPECT_EQ(result, c.ok);
        EXPECT_EQ(StoredRecord().IsAccountLinked(Type::SignInWithApple), !c.ok);
        EXPECT_EQ(std::count(auth_.calls.begin(), auth_.calls.end(), "SignOut:sign_in_with_apple"), c.ok ? 1 : 0);
        EXPECT_EQ(log.Contains("Failed to unlink apple account: ", engine::LogLevel::Warning), !c.ok);
    }
}

TEST_F(PlayerAccountLinkTest, UnlinkingFacebookRemovesTheEntryOnlyOnSuccess) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        prefs::PlayerPrefs::DeleteAll();
        account_.reset();
        events_.clear();
        // The facade's call list spans all cases. Without this the sign-out of the successful
        // first case would be counted again in the failing one.
        auth_.calls.clear();
        LoggedIn({true, kGuid, {{Type::Facebook, "EAAB"}}});
        transport_.Script("UnlinkFacebookAccount",
                          ok ? ScriptedStep::Answer(Json::object()) : Refusal(BackendErrorCode::InvalidParams));
        std::optional<bool> result;
        account_->UnlinkFacebookAccount([&](bool done) { result = done; });
        Frames(10);
        EXPECT_EQ(result, ok);
        EXPECT_EQ(StoredRecord().IsAccountLinked(Type::Facebook), !ok);
        // The entry and the token in the secure store have to go together or stay together. After
        // a failed unlink the player can then still log in by Facebook.
        EXPECT_EQ(secure_.Get(PlayerAccountStorage::FacebookTokenKey).has_value(), !ok);
        EXPECT_EQ(std::count(auth_.calls.begin(), auth_.calls.end(), "SignOut:facebook"), ok ? 1 : 0);
    }
}

TEST_F(PlayerAccountLinkTest, SetPlayerName) {
    const struct {
        const char* name;
        ScriptedStep answer;
        bool ok;
    } cases[] = {
        {"accepted", ScriptedStep::Answer(FunctionAnswer("SetPlayerName", {{"actionResult", true}})), true},
        {"refused", ScriptedStep::Answer(FunctionAnswer("SetPlayerName", {{"actionResult", false}, {"error", "InvalidName"}})), false},
        {"no answer", Refusal(BackendErrorCode::InvalidParams), false},
    };
    LoggedIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        playerData_.values.clear();
        namesFired_.clear();
        // One login serves all three cases, so each takes a new mark; otherwise the count of one
        // SetPlayerName call would fail from the second case on.
        Mark();
        transport_.Script("ExecuteCloudScript", c.answer);
        std::optional<bool> result;
        account_->SetPlayerName("Grulk", [&](bool ok) { result = ok; });
        Frames(10);
        EXPECT_EQ(result, c.ok);
        ASSERT_EQ(FunctionsSent("SetPlayerName").size(), 1u);
        EXPECT_EQ(FunctionsSent("SetPlayerName")[0], (Json{{"playerName", "Grulk"}}));
        // The signal and the stored playerName follow the server's yes only. A refused name
        // arrives in a successful answer with actionResult false, so the arrival of an answer is
        // not enough.
        EXPECT_EQ(namesFired_, c.ok ? std::vector<std::string>{"Grulk"} : std::vector<std::string>{});
        EXPECT_EQ(playerData_.values.count("playerName"), c.ok ? 1u : 0u);
    }
}

TEST_F(PlayerAccountLinkTest, ProfileFollowsRequestsAndSignals) {
    LoggedIn();
    // A validated purchase asks for the profile at once, without a callback.
    transport_.Script("GetPlayerProfile", ScriptedStep::Answer(Json{{"PlayerProfile", {{"PlayerId", "P-4"}, {"DisplayName", "A"}}}}));
    bus_.Fire(kq::qb::playfab::InAppPurchaseValidatedSignal("gems", std::nullopt,
                                                            kq::qb::playfab::ReceiptValidationResult::ValidationSuceeded));
    Frames(5);
    ASSERT_EQ(CallsOf("GetPlayerProfile"), 1u);
    // The request names the player by the id from the login answer, P-4.
    EXPECT_EQ(transport_.Calls().back().Request["PlayFabId"], "P-4");
    ASSERT_TRUE(account_->PlayerProfile());
    EXPECT_EQ(account_->PlayerProfile()->DisplayName, "A");
    // A failed request keeps the profile; the callback runs anyway.
    transport_.Script("GetPlayerProfile", Refusal(BackendErrorCode::InvalidParams));
    bool called = false;
    account_->UpdatePlayerProfile([&] { called = true; });
    Frames(5);
    EXPECT_TRUE(called);
    EXPECT_EQ(account_->PlayerProfile()->DisplayName, "A");
    // A login answer's profile replaces it.
    lb::PlayerProfileModel fromLogin;
    fromLogin.DisplayName = "B";
    // No frames run after this, so the service has to take over the profile while the signal is
    // being fired.
    bus_.Fire(lb::PlayerProfileReceivedSignal(fromLogin));
    EXPECT_EQ(account_->PlayerProfile()->DisplayName, "B");
}

TEST_F(PlayerAccountLinkTest, DeleteLocalAccountStartsANewDeviceAccountNextTime) {
    LoggedIn({true, kGuid, {{Type::Facebook, "EAAB"}}});
    // Set by hand so that the deletion has a value to remove.
    prefs::PlayerPrefs::SetInt("LegalNoticeAccepted", 1);
    account_->DeleteLocalAccount();
    // These key checks come before StoredRecord, which would create a new record and hide whether
    // the old one was removed.
    EXPECT_FALSE(prefs::PlayerPrefs::HasKey("playerData"));
    EXPECT_FALSE(prefs::PlayerPrefs::HasKey("LegalNoticeAccepted"));
    EXPECT_EQ(secure_.Get(PlayerAccountStorage::FacebookTokenKey), std::nullopt);
    const auto next = StoredRecord();
    EXPECT_NE(next.playfabCustomId, kGuid);
    EXPECT_TRUE(next.accountProviders.empty());
    EXPECT_EQ(PlayerAccountService::GetCustomIdForSignInWithAppleUserId("001.apple"), "apple_001.apple");
}

TEST_F(PlayerAccountServiceTest, FacebookSignInAnswersOncePerLogin) {
    facebook_.Initialize();
    const struct {
        const char* name;
        bool accepted;
        std::vector<std::string> events;  // raised by the facade after the sign-in started
        std::string answer;
    } cases[] = {
        {"signed in", true, {"success:facebook"}, "true EAAB"},
        {"cancelled", true, {"failure:facebook"}, "false none"},
        {"other service ignored", true, {"success:sign_in_with_apple"}, "pending"},
        {"refused by the facade", false, {}, "false none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auth_.acceptSignIn = c.accepted;
        auth_.facebookToken = "EAAB";
        std::vector<std::string> answers;
        facebook_.Login([&](bool ok, const std::optional<std::string>& token) {
            answers.push_back(std::string(ok ? "true " : "false ") + token.value_or("none"));
        });
        for (const auto& e : c.events) {
            // Splits "success:facebook" at index 7: the part before the colon picks the event to
            // raise, the part after it is the service name passed along.
            const auto colon = e.find(':');
            (e.substr(0, colon) == "success" ? auth_.success : auth_.failure).Raise(e.substr(colon + 1));
        }
        if (c.answer == "pending") {
            EXPECT_TRUE(answers.empty());
            EXPECT_TRUE(facebook_.HasPendingCallback());
            // The adapter is shared by all cases, so a login left open here would still be waiting
            // when the next one starts.
            auth_.failure.Raise("facebook");  // end it for the next case
        } else {
            EXPECT_EQ(answers, std::vector<std::string>{c.answer});
        }
        // A late event finds no pending callback.
        auth_.success.Raise("facebook");
        EXPECT_LE(answers.size(), 1u);
        EXPECT_FALSE(facebook_.HasPendingCallback());
    }
}

TEST_F(PlayerAccountServiceTest, FacebookGivesUpOneSecondAfterTheAppReturnsWithoutAnAnswer) {
    facebook_.Initialize();
    auth_.facebookToken = "EAAB";
    std::vector<std::string> answers;
    // Adds to the same list for each login, so a callback that runs twice, or one that was
    // replaced but still runs, shows up as an extra entry.
    auto record = [&](bool ok, const std::optional<std::string>& token) {
        answers.push_back(std::string(ok ? "true " : "false ") + token.value_or("none"));
    };
    // Two logins: the second replaces the pending callback and the background subscription.
    facebook_.Login(record);
    facebook_.Login(record);
    EXPECT_EQ(bus_.SubscriberCount<kq::lib::AppReturnedFromBackgroundSignal>(), 1u);
    bus_.Fire(kq::lib::AppReturnedFromBackgroundSignal(kq::lib::TimeSpan()));
    // The first return to the foreground uses up the subscription, so a later one can't start a
    // second wait for the same login.
    EXPECT_EQ(bus_.SubscriberCount<kq::lib::AppReturnedFromBackgroundSignal>(), 0u);
    // 0.9 s is just short of the one-second limit and the next step brings the total to 1.1 s, so
    // the two checks close in on it from both sides. A single answer for two logins also shows
    // that the replaced callback stays silent.
    Seconds(0.9);
    EXPECT_TRUE(answers.empty());
    Seconds(0.2);
    EXPECT_EQ(answers, std::vector<std::string>{"false none"});
    auth_.success.Raise("facebook");  // too late: nothing changes
    EXPECT_EQ(answers.size(), 1u);

    // An answer inside the second wins, and the wait then has nothing to answer.
    answers.clear();
    facebook_.Login(record);
    bus_.Fire(kq::lib::AppReturnedFromBackgroundSignal(kq::lib::TimeSpan()));
    Seconds(0.5);
    auth_.success.Raise("facebook");
    // Brings the total to 1.5 s, past the end of the wait that began with the signal. Had the
    // success not cleared the pending callback, a "false none" would follow.
    Seconds(1.0);
    EXPECT_EQ(answers, std::vector<std::string>{"true EAAB"});
}

TEST_F(PlayerAccountServiceTest, AppleSignInAnswersAndSupport) {
    apple_.Initialize();
    auth_.appleSupported = true;
    MakeService();
    EXPECT_TRUE(account_->IsAppleAccountSupported());
    // Changed after the service was made, so the answer has to be asked of the facade each time
    // and not kept from construction.
    auth_.appleSupported = false;
    EXPECT_FALSE(account_->IsAppleAccountSupported());
    std::vector<std::string> answers;
    auto record = [&](bool ok, const std::optional<std::string>& id) {
        // The quotes keep an empty id apart from a missing one. The last login, refused by the
        // facade, answers with an empty string, while a failure event gives no id at all.
        answers.push_back(std::string(ok ? "true " : "false ") + (id ? "'" + *id + "'" : "none"));
    };
    auth_.appleUserId = "001.apple";
    apple_.Login(record);
    auth_.success.Raise("facebook");  // another service: ignored
    auth_.success.Raise("sign_in_with_apple");
    apple_.Login(record);
    auth_.failure.Raise("sign_in_with_apple");
    auth_.acceptSignIn = false;
    apple_.Login(record);
    EXPECT_EQ(answers, (std::vector<std::string>{"true '001.apple'", "false none", "false ''"}));
}

}  // namespace account_test

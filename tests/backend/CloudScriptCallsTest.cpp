// Server-function calls through the gateway: the revision rule, the kept copy of a request over
// its whole life, the resend, and the awaitable form.
#include <gtest/gtest.h>

#include "GatewayFixture.hpp"
#include "foundation/backend/StoredCloudScriptRequest.hpp"
#include "platform/engine/Log.hpp"

namespace gateway_test {
namespace {

using kq::lib::BuildEnvironment;
using lb::CloudScriptAction;
using lb::CloudScriptRevisionOption;

// This is both the preference key of the kept copy and the first part of its encoded text, which
// is why the prefix test below cuts its length off the front.
constexpr const char* kKey = "KQ.QB.PlayFab.LevelCompletedRequest";
// The tests compare this text as it stands with what Stored() returns, and parsed with the
// FunctionParameter that was sent, so it has to stay valid JSON.
const std::string kWin = R"({"levelId":"level_001","starsEarned":3,"operationUid":"levelCompleted_x_level_001_0"})";

// FunctionName is fixed, even where the awaitable tests use this answer for GetPlayerQuestsData or
// GetGroupData; those tests look only at the FunctionResult.
Json FunctionAnswer(const Json& result) { return Json{{"FunctionName", "LevelCompleted"}, {"FunctionResult", result}}; }

class CloudScriptCallsTest : public GatewayFixture {
protected:
    // Submits the level-completed call as a queued action and adds one entry to outcomes per
    // callback, so the length of the vector also shows that the callback ran exactly once. With
    // store set to false the same request goes out without a kept copy.
    void Win(std::vector<std::string>& outcomes, bool store = true) {
        service_->ExecuteCloudScript(
            CloudScriptAction::LevelCompleted, lb::CloudScriptParameter{kKey, kWin}, true, std::nullopt, std::nullopt,
            [&outcomes](const std::optional<lb::ExecuteCloudScriptResult>& r) {
                // FunctionResult is dereferenced without a check of its own: the service is
                // expected to pass none, not a result with an empty FunctionResult, when the
                // answer carries a null one. The null-result step of the next test depends on
                // this.
                outcomes.push_back(r ? *r->FunctionResult : "null");
            },
            store, ActionExecutionType::Queued);
    }
    // Reads through the production decoder, so a comparison with kWin is about the decoded request
    // and not about the prefixed text that lies in the preferences.
    std::optional<std::string> Stored() const { return lb::StoredCloudScriptRequest::Read(kKey); }
};

// The configured revision fills in only when three things hold: the caller gave no revision, the
// configured number is not 0, and the build is not the store build. Whatever the caller gave goes
// out unchanged, even without a number.
TEST_F(CloudScriptCallsTest, TheConfiguredRevisionIsPinnedOnlyWhenTheCallerGaveNone) {
    struct Case {
        const char* what;
        BuildEnvironment environment;
        int configured;
        std::optional<CloudScriptRevisionOption> revision;
        std::optional<int> number;
        // Both expected fields are Json so that nullptr can stand for a JSON null in the request.
        // As numbers, Latest is sent as 1 and Specific as 2.
        Json sentSelection;
        Json sentNumber;
    };
    // In the first row the configured 12 becomes selection 2 with number 12. In the fourth the
    // caller's Latest becomes selection 1 and the number stays null, although 12 is configured.
    const std::vector<Case> cases = {
        {"none given, revision configured", BuildEnvironment::Development, 12, std::nullopt, std::nullopt, 2, 12},
        {"none given, none configured", BuildEnvironment::Development, 0, std::nullopt, std::nullopt, nullptr, nullptr},
        {"store build: never pinned", BuildEnvironment::Store, 12, std::nullopt, std::nullopt, nullptr, nullptr},
        {"caller's revision without number", BuildEnvironment::Development, 12, CloudScriptRevisionOption::Latest,
         std::nullopt, 1, nullptr},
        {"caller's specific revision", BuildEnvironment::Staging, 12, CloudScriptRevisionOption::Specific, 3, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round takes a new configuration and changes it before Start(), so no revision
        // number is carried over from the row before.
        configuration_ = LocalConfiguration();
        configuration_->cloudscriptRevision = c.configured;
        Start();
        service_->SetBuildEnvironment(c.environment);
        // Only the outgoing request matters here, so the call is left without an answer.
        transport_.Script("ExecuteCloudScript", ScriptedStep::Silence());
        service_->ExecuteCloudScript(CloudScriptAction::GetLivesData, std::nullopt, true, c.revision, c.number, {}, false,
                                     ActionExecutionType::Parallel);
        // The transport lives through all rounds and keeps their calls; back() picks the one just
        // made. No frame is run first, because a parallel call is sent during submission.
        const Json& sent = transport_.Calls().back().Request;
        EXPECT_EQ(sent["FunctionName"], "GetLivesData");
        EXPECT_EQ(sent["RevisionSelection"], c.sentSelection);
        EXPECT_EQ(sent["SpecificRevision"], c.sentNumber);
        EXPECT_EQ(sent["GeneratePlayStreamEvent"], true);
        // The service goes before the static client settings are reset, the same order as in the
        // fixture's destructor, so the next Start() begins from a clean state.
        service_.reset();
        backendclient::BackendClientSettings::Reset();
    }
}

// Follows one kept copy through four stages: waiting in the queue, a final failure, an answer with
// a null result, and a resend that succeeds. The stages build on each other, since each one
// expects the copy left by the stage before.
TEST_F(CloudScriptCallsTest, TheKeptRequestIsWrittenAtSubmissionKeptOnFailureAndDeletedOnlyByAResult) {
    Start();
    std::vector<std::string> outcomes;
    // This answer takes one second of loop time, so the probe occupies the queue and the call
    // behind it has to wait. That separates writing at submission from writing at sending.
    transport_.Script("Busy", ScriptedStep::Answer(Json::object(), 1.0));
    service_->ProcessAction(Probe("Busy"));
    Win(outcomes);
    EXPECT_EQ(Stored(), kWin) << "written while it still waits in the queue";
    EXPECT_EQ(CallsOf("ExecuteCloudScript"), 0u);

    // A final failure keeps it.
    transport_.Script("ExecuteCloudScript", ScriptedStep::Failure(HttpError(400, BackendErrorCode::InvalidParams)));
    // The sink has to exist before the frames run, since both warnings checked below are logged
    // while the answers are handled.
    engine::CaptureLogSink capture;
    // The probe ends after 1.0 s, and the remaining 0.2 s are enough to send the waiting call and
    // receive its failure. Status 400 is among the no-retry codes, so the failure is final at
    // once; a retried one would still be waiting out its 2 s delay.
    Seconds(1.2);
    EXPECT_EQ(outcomes, std::vector<std::string>{"null"});
    EXPECT_TRUE(capture.Contains("CloudScript failed. InvalidParams: scripted 400", engine::LogLevel::Warning));
    EXPECT_EQ(Stored(), kWin);

    // An answer without a function result keeps it too.
    transport_.Script("ExecuteCloudScript", ScriptedStep::Answer(Json{{"FunctionName", "LevelCompleted"},
                                                                      {"FunctionResult", nullptr},
                                                                      {"Error", {{"Error", "UnknownCall"}}}}));
    // The queue is empty by now, so the call is sent at submission and one frame brings its
    // answer. This adds a second entry to outcomes, hence back() in the check.
    Win(outcomes);
    Frames(1);
    EXPECT_EQ(outcomes.back(), "null");
    EXPECT_TRUE(capture.Contains("CloudScript null result in action: LevelCompleted (error: {\"Error\":\"UnknownCall\"",
                                 engine::LogLevel::Warning));
    EXPECT_EQ(Stored(), kWin);

    // The resend sends the kept request once more, stores it again, and its result deletes it.
    transport_.Script("ExecuteCloudScript", ScriptedStep::Answer(FunctionAnswer(Json{{"actionResult", true}})));
    std::vector<std::string> resent;
    // The resend takes only the action and the key; the request text comes from the kept copy. The
    // three nullopt arguments leave the event flag, the revision and its number open.
    const bool submitted = service_->ReExecuteCloudScript(
        CloudScriptAction::LevelCompleted, kKey, std::nullopt, std::nullopt, std::nullopt,
        [&](const std::optional<lb::ExecuteCloudScriptResult>& r) { resent.push_back(r ? *r->FunctionResult : "null"); },
        ActionExecutionType::Queued);
    EXPECT_TRUE(submitted);
    // The parameter travels as a JSON object and not as a quoted string, so the kept text is
    // parsed for the comparison.
    EXPECT_EQ(transport_.Calls().back().Request["FunctionParameter"], Json::parse(kWin));
    // A flag that is not given goes out as null, in contrast to the true that Win() passes.
    EXPECT_TRUE(transport_.Calls().back().Request["GeneratePlayStreamEvent"].is_null());
    Frames(1);
    EXPECT_EQ(resent, std::vector<std::string>{R"({"actionResult":true})"});
    EXPECT_FALSE(Stored().has_value());
    EXPECT_FALSE(service_->ReExecuteCloudScript(CloudScriptAction::LevelCompleted, kKey, std::nullopt, std::nullopt,
                                                std::nullopt, {}, ActionExecutionType::Queued))
        << "nothing kept, nothing sent";
}

// Shows that every attempt writes the copy, not only the submission, and that a call dropped at
// Reset leaves it in place.
TEST_F(CloudScriptCallsTest, AKeptRequestSurvivesADropAndEveryRetryWritesIt) {
    Start();
    std::vector<std::string> outcomes;
    // Status 503 is not among the no-retry codes, so the call is tried again after the configured
    // delay of 2 s. The second attempt then meets the silence and stays open until Reset.
    transport_.Script("ExecuteCloudScript", ScriptedStep::Failure(HttpError(503)));
    transport_.Script("ExecuteCloudScript", ScriptedStep::Silence());
    Win(outcomes);
    Frames(1);
    // Removing the copy by hand between the failure and the retry is what makes the check below
    // meaningful: a copy found afterwards can only come from the second attempt.
    prefs::PlayerPrefs::DeleteKey(kKey);
    // 2.2 s passes the 2 s retry delay with a little to spare, and the call count confirms that
    // the retry was sent.
    Seconds(2.2);
    EXPECT_EQ(CallsOf("ExecuteCloudScript"), 2u);
    EXPECT_EQ(Stored(), kWin) << "the retry wrote it again";
    service_->Reset([] {}, [](const std::string&) {});
    EXPECT_EQ(outcomes, std::vector<std::string>{"null"}) << "dropped at Reset: the caller hears of it";
    EXPECT_EQ(Stored(), kWin) << "and the copy waits for the resend";
}

TEST_F(CloudScriptCallsTest, NoParameterOrNoStoringWritesNothing) {
    Start();
    transport_.Script("ExecuteCloudScript", ScriptedStep::Silence());
    transport_.Script("ExecuteCloudScript", ScriptedStep::Silence());
    // Storing is asked for here, but without a parameter there is neither a key nor a text to
    // store. The second call is the opposite case: it has a parameter, but storing is switched
    // off.
    service_->ExecuteCloudScript(CloudScriptAction::LevelCompleted, std::nullopt, true, std::nullopt, std::nullopt, {},
                                 true, ActionExecutionType::Parallel);
    std::vector<std::string> outcomes;
    Win(outcomes, /*store=*/false);
    EXPECT_FALSE(Stored().has_value());
}

// A stored value counts only if it starts with the key followed by the salt. Otherwise the resend
// answers false, deletes the value, logs one warning and sends nothing.
TEST_F(CloudScriptCallsTest, AKeptValueWithoutThePrefixIsDeletedWithAWarning) {
    Start();
    // The encoded form is key, salt and payload in a row, so cutting off the lengths of the first
    // two leaves the genuine payload.
    const std::string base64 = lb::StoredCloudScriptRequest::Encode(kKey, kWin).substr(
        std::string(kKey).size() + lb::StoredCloudScriptRequest::CLOUDSCRIPT_REQUESTS_STORE_SALT().size());
    // The first value has no prefix at all. The second has the right key, a genuine payload and a
    // different salt of the same length, 17 characters, so a check of lengths or of the key alone
    // would accept it.
    for (const std::string& value : {std::string("garbage"), std::string(kKey) + "QbCloudScriptSalt" + base64}) {
        SCOPED_TRACE(value);
        prefs::PlayerPrefs::SetString(kKey, value);
        // A new sink per value keeps the count at exactly one warning for each.
        engine::CaptureLogSink capture;
        EXPECT_FALSE(service_->ReExecuteCloudScript(CloudScriptAction::LevelCompleted, kKey, std::nullopt, std::nullopt,
                                                    std::nullopt, {}, ActionExecutionType::Queued));
        EXPECT_TRUE(prefs::PlayerPrefs::GetString(kKey).empty());
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
        EXPECT_EQ(transport_.Calls().size(), 0u);
    }
    EXPECT_EQ(lb::StoredCloudScriptRequest::CLOUDSCRIPT_REQUESTS_STORE_SALT().size(), 17u);
    EXPECT_NE(lb::StoredCloudScriptRequest::CLOUDSCRIPT_REQUESTS_STORE_SALT(), "QbCloudScriptSalt")
        << "one salt: the build setting";
}

// The task is taken by value, so it lives in the coroutine's own frame while it is awaited. The
// vector is only referenced and has to outlive the coroutine. An empty result is noted as "null",
// as in Win().
engine::Task<void> Await(engine::Task<PlayFabService::CloudScriptResult> task, std::vector<std::string>& into) {
    auto result = co_await task;
    into.push_back(result ? *result->FunctionResult : "null");
}

// The three calls share one queue and end up in three different states: answered, sent without an
// answer, and still waiting for its turn. Reset has to complete the last two alike.
TEST_F(CloudScriptCallsTest, AwaitableCallsCompleteWithTheResultOrWithNoneWhenDropped) {
    Start();
    std::vector<std::string> results;
    transport_.Script("ExecuteCloudScript", ScriptedStep::Answer(FunctionAnswer(Json{{"n", 1}})));
    transport_.Script("ExecuteCloudScript", ScriptedStep::Silence());
    auto first = Await(service_->ExecuteCloudScriptAsync(CloudScriptAction::GetPlayerQuestsData, std::nullopt, true,
                                                         std::nullopt, std::nullopt, false, ActionExecutionType::Queued),
                       results);
    auto second = Await(service_->ExecuteCloudScriptAsync(CloudScriptAction::GetGroupData, std::nullopt, true,
                                                          std::nullopt, std::nullopt, false, ActionExecutionType::Queued),
                        results);
    auto third = Await(service_->ExecuteCloudScriptAsync(CloudScriptAction::GetGroupData, std::nullopt, true,
                                                         std::nullopt, std::nullopt, false, ActionExecutionType::Queued),
                       results);
    // Calls that still wait in the queue are counted too, not only the one in flight.
    EXPECT_EQ(service_->PendingAsyncCount(), 3u);
    // The first frame delivers the first answer, which lets the second call go out; that one meets
    // the silence and blocks the third, so two remain pending.
    Frames(2);
    EXPECT_EQ(results, std::vector<std::string>{R"({"n":1})"});
    EXPECT_EQ(service_->PendingAsyncCount(), 2u);
    service_->Reset([] {}, [](const std::string&) {});
    EXPECT_EQ(results, (std::vector<std::string>{R"({"n":1})", "null", "null"}));
    EXPECT_EQ(service_->PendingAsyncCount(), 0u);
    EXPECT_TRUE(first.IsCompleted() && second.IsCompleted() && third.IsCompleted());
}

TEST_F(CloudScriptCallsTest, DisposalCompletesThePendingAwaitableCallsWithNone) {
    Start();
    // The answer is due after 0.5 s, so it is still on its way when the service is disposed of.
    transport_.Script("ExecuteCloudScript", ScriptedStep::Answer(FunctionAnswer(Json{{"n", 2}}), 0.5));
    std::vector<std::string> results;
    auto pending = Await(service_->ExecuteCloudScriptAsync(CloudScriptAction::GetGroupData, std::nullopt, true, std::nullopt,
                                                           std::nullopt, false, ActionExecutionType::Queued),
                         results);
    service_->Dispose();
    EXPECT_EQ(results, std::vector<std::string>{"null"});
    EXPECT_EQ(service_->PendingAsyncCount(), 0u);
    // One second takes the loop past the moment at which the scripted answer falls due, so a
    // second completion would show up as another entry.
    Seconds(1);
    EXPECT_EQ(results, std::vector<std::string>{"null"}) << "the late answer completes nothing twice";
    EXPECT_TRUE(pending.IsCompleted());
}

}  // namespace
}  // namespace gateway_test

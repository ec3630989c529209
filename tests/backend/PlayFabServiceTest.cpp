// The gateway's queue: classification and retries, the outage escalation, the connecting
// overlay, the lock, Reset and StartLoading, and every request ending exactly once.
#include <gtest/gtest.h>

#include "GatewayFixture.hpp"
#include "platform/engine/Log.hpp"

namespace gateway_test {
namespace {

using Kind = ActionExecutionType;

// A failure is final when its HTTP code is on the no-retry list and its backend error is not a
// safe one; the other combinations are retried. Each case runs once as a queued and once as a
// parallel action, since both kinds must follow the same rule.
TEST_F(GatewayFixture, FailuresAreClassifiedHttpCodeFirstThenTheBackendError) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> noRetryCodes;
        BackendError error;
        bool retried;
    };
    const std::vector<Case> cases = {
        {"empty no-retry list: any code is retried", {}, HttpError(400, BackendErrorCode::InvalidParams), true},
        {"unlisted code, whatever the error", {400, 401, 403, 404, 409}, HttpError(503, BackendErrorCode::InvalidParams), true},
        {"no answer at all", {400, 401, 403, 404, 409}, HttpError(0), true},
        {"listed code with a safe error", {400, 401, 403, 404, 409}, HttpError(409, BackendErrorCode::ServiceBusy), true},
        {"listed code, other error: final", {400, 401, 403, 404, 409}, HttpError(400, BackendErrorCode::InvalidParams), false},
        {"listed code, not-found call: final", {400, 401, 403, 404, 409}, HttpError(404, BackendErrorCode::UnknownCall), false},
    };
    for (const Kind kind : {Kind::Queued, Kind::Parallel}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (kind == Kind::Queued ? " (queued)" : " (parallel)"));
            configuration_ = LocalConfiguration();
            configuration_->httpNoRetryCodes = c.noRetryCodes;
            // The two delays differ so that the moment of the second call shows which branch chose
            // the retry: 2 s for an unlisted code, 3 s for a safe error behind a listed one.
            configuration_->networkErrorRetryDelay = 2;
            configuration_->apiSafeRetryErrorDelay = 3;
            Start();
            log_.clear();
            // The case index and a kind suffix make the name unique, for example Probe3q, so
            // scripted steps and call counts of one round cannot mix with those of another.
            const std::string name = std::string("Probe") + std::to_string(&c - cases.data()) + (kind == Kind::Queued ? "q" : "p");
            transport_.Script(name, ScriptedStep::Failure(c.error));
            transport_.Script(name, ScriptedStep::Answer(Json::object()));
            engine::CaptureLogSink capture;
            service_->ProcessAction(Probe(name, kind));
            Frames(2);
            EXPECT_TRUE(capture.Contains("PlayFabAction " + name + " error. HttpCode: " + std::to_string(c.error.HttpCode) +
                                             ", Error: " + backendclient::ErrorCodeText(c.error.Error),
                                         engine::LogLevel::Warning));
            if (c.retried) {
                EXPECT_TRUE(log_.empty()) << "no callback while retrying";
                // Picks the delay to expect. With an empty list the code is unlisted by
                // definition; among the retried cases with a filled list, 409 is the one whose
                // code is listed, so it waits the 3 s.
                const bool http = c.noRetryCodes.empty() || c.error.HttpCode != 409;
                // Stops 0.1 s short of the delay; the 0.3 s step further down then crosses it, so
                // 1.9 s and 2.2 s bracket a delay of 2 s.
                Seconds(http ? 2.0 - 0.1 : 3.0 - 0.1);
                EXPECT_EQ(CallsOf(name), 1u) << "not before the delay";
                Seconds(0.3);
                EXPECT_EQ(CallsOf(name), 2u);
                Frames(2);
                EXPECT_EQ(log_, std::vector<std::string>{name + ":ok"});
            } else {
                EXPECT_EQ(log_, std::vector<std::string>{name + ":fail:" + backendclient::ErrorCodeText(c.error.Error)});
                // Five seconds outlasts both delays, so a wrongly scheduled retry would show up in
                // the count.
                Seconds(5);
                EXPECT_EQ(CallsOf(name), 1u) << "a final failure is not sent again";
            }
            EXPECT_TRUE(popups_.calls.empty());
            // The service goes first and then the static client settings, so that the next round's
            // Start begins without either.
            service_.reset();
            backendclient::BackendClientSettings::Reset();
        }
    }
}

// Escalation is decided when a failure arrives, by comparing the time since the action's first
// start with 20 s. The manual clock drives that comparison, while Seconds moves the retry waits
// and leaves clock_ where it was set.
TEST_F(GatewayFixture, AQueuedFailureEscalatesAtTheTimeoutExactlyNotBefore) {
    Start(/*manualClock=*/true);
    // Just below the timeout: retried, no popup.
    transport_.Script("A", ScriptedStep::Failure(HttpError(503)));
    // This second 503 lands at the timeout. It is still a retryable failure, which is why the
    // information popup appears and the action survives to use the answer scripted next.
    transport_.Script("A", ScriptedStep::Failure(HttpError(503)));
    transport_.Script("A", ScriptedStep::Answer(Json::object()));
    clock_ = 10.0f;
    service_->ProcessAction(Probe("A"));
    // Started at 10, so the first failure arrives after 19.5 s, half a second under the timeout.
    clock_ = 29.5f;
    Frames(1);
    EXPECT_EQ(popups_.Count("ShowInfoPopup"), 0u);
    // Exactly at the timeout (elapsed 20 s, counted from the first start): the information popup.
    clock_ = 30.0f;
    // Long enough for the retry wait to end, so that the second attempt goes out and fails with
    // the clock at 30.
    Seconds(2.1);
    EXPECT_EQ(CallsOf("A"), 2u);
    EXPECT_EQ(popups_.Count("ShowInfoPopup"), 1u);
    EXPECT_TRUE(service_->IsExecuting()) << "the action stays the executing one";
    Seconds(3);
    EXPECT_EQ(CallsOf("A"), 2u) << "nothing is sent while the popup is open";
    popups_.CloseInfoPopup();
    // 0.9 s and then 0.2 s bracket the one-second wait that begins at the close of the popup.
    Seconds(0.9);
    EXPECT_EQ(CallsOf("A"), 2u);
    Seconds(0.2);
    EXPECT_EQ(CallsOf("A"), 3u) << "retried 1 s after the popup closed";
    Frames(2);
    EXPECT_EQ(log_, std::vector<std::string>{"A:ok"});
}

// Past the timeout a final failure goes further than a retryable one: the restart popup is shown,
// the waiting actions are dropped and the service locks against new work.
TEST_F(GatewayFixture, AFinalFailureAtTheTimeoutShowsTheRestartPopupAndLocks) {
    Start(/*manualClock=*/true);
    transport_.Script("A", ScriptedStep::Failure(HttpError(503)));
    transport_.Script("A", ScriptedStep::Failure(HttpError(400, BackendErrorCode::InvalidParams)));
    // C has a good answer scripted, so if it were sent it would log a success; the dropped outcome
    // below therefore comes from the lock.
    transport_.Script("C", ScriptedStep::Answer(Json::object()));
    service_->ProcessAction(Probe("A"));
    service_->ProcessAction(Probe("B"));
    Frames(1);
    // Moved after the first failure has been handled, so the 503 is met early and retried, and the
    // 400 is the failure that meets the late clock.
    clock_ = 21.0f;
    Seconds(2.1);
    EXPECT_EQ(popups_.Count("ShowRestartPopup"), 1u);
    EXPECT_TRUE(service_->IsLocked());
    EXPECT_EQ(log_, (std::vector<std::string>{"A:fail:InvalidParams", "B:fail:RequestDropped"}));
    EXPECT_EQ(CallsOf("B"), 0u);

    // Locked: new work fails at once as dropped, without being sent.
    service_->ProcessAction(Probe("C"));
    // Collecting every callback in a list shows both how often it ran and with what. No frame
    // passes before the check, so the answer must come from inside GetTime itself.
    std::vector<std::optional<lb::GetTimeResult>> times;
    service_->GetTime([&](std::optional<lb::GetTimeResult> time) { times.push_back(time); });
    ASSERT_EQ(times.size(), 1u) << "the time request is answered at once";
    EXPECT_FALSE(times[0].has_value());
    EXPECT_EQ(log_.back(), "C:fail:RequestDropped");
    EXPECT_EQ(CallsOf("C") + CallsOf("GetTime"), 0u);
    EXPECT_EQ(popups_.Count("ShowRestartPopup"), 1u) << "a dropped request shows nothing more";
}

// A final failure ends the whole queue, not just its own action: A reports the real error, while B
// and C are dropped in their order without being sent.
TEST_F(GatewayFixture, ThreeQueuedActionsWhoseFirstFailsFinallyEndAllThree) {
    Start();
    transport_.Script("A", ScriptedStep::Failure(HttpError(503)));
    transport_.Script("A", ScriptedStep::Failure(HttpError(401, BackendErrorCode::NotAuthenticated)));
    service_->ProcessAction(Probe("A"));
    service_->ProcessAction(Probe("B"));
    service_->ProcessAction(Probe("C"));
    Frames(1);
    // The action being retried is not counted, so three submissions leave two in the queue.
    EXPECT_EQ(service_->QueuedCount(), 2u) << "the others wait while the first retries";
    Seconds(2.2);
    EXPECT_EQ(log_, (std::vector<std::string>{"A:fail:NotAuthenticated", "B:fail:RequestDropped", "C:fail:RequestDropped"}));
    EXPECT_EQ(CallsOf("B") + CallsOf("C"), 0u);
    EXPECT_FALSE(service_->IsExecuting());
    EXPECT_FALSE(service_->IsLocked()) << "a final failure within the timeout does not lock";
    // Extra time to expose a second callback or a late send after the queue has been emptied.
    Seconds(5);
    EXPECT_EQ(log_.size(), 3u) << "each got exactly one outcome";
}

// C is submitted from inside A's success callback, when B is already waiting. It must go to the
// back of the queue, giving A, B, C, and must not be started directly from the callback.
TEST_F(GatewayFixture, SubmissionsFromASuccessCallbackWaitBehindTheQueuedOnes) {
    Start();
    // The half-second latency keeps each call in flight for a while, so the hook below has
    // something to observe; three in a row still fit in the 3 s run.
    for (const char* name : {"A", "B", "C"}) transport_.Script(name, ScriptedStep::Answer(Json::object(), 0.5));
    service_->ProcessAction(Probe("A", Kind::Queued, [this] { service_->ProcessAction(Probe("C")); }));
    service_->ProcessAction(Probe("B"));
    std::vector<size_t> waitingInFlight;
    // Samples the number of unanswered calls as the loop runs, because an overlap would leave no
    // trace in the final call order.
    loop_.AddHook([&] { waitingInFlight.push_back(transport_.WaitingCount()); });
    Seconds(3);
    ASSERT_EQ(transport_.Calls().size(), 3u);
    EXPECT_EQ(transport_.Calls()[0].CallName, "A");
    EXPECT_EQ(transport_.Calls()[1].CallName, "B");
    EXPECT_EQ(transport_.Calls()[2].CallName, "C");
    EXPECT_EQ(log_, (std::vector<std::string>{"A:ok", "B:ok", "C:ok"}));
    for (size_t inFlight : waitingInFlight) EXPECT_LE(inFlight, 1u) << "never two queued actions at once";
}

TEST_F(GatewayFixture, ParallelActionsRunBesideTheQueue) {
    Start();
    // Q never gets an answer and so holds the queue for the whole run; P can finish only by not
    // waiting for it.
    transport_.Script("Q", ScriptedStep::Silence());
    transport_.Script("P", ScriptedStep::Answer(Json::object()));
    service_->ProcessAction(Probe("Q"));
    service_->ProcessAction(Probe("P", Kind::Parallel));
    Frames(2);
    EXPECT_EQ(log_, std::vector<std::string>{"P:ok"});
    EXPECT_TRUE(service_->IsExecuting());
}

// Covers the four states an action can be in at Reset: A is queued and in flight, W waits behind
// it, R is parallel and between attempts, and P is parallel and in flight.
TEST_F(GatewayFixture, ResetDropsWhatIsPendingAndIgnoresItsLateAnswersAndRetries) {
    Start();
    transport_.Script("A", ScriptedStep::Answer(Json::object(), 1.0));
    transport_.Script("R", ScriptedStep::Failure(HttpError(503)));
    transport_.Script("R", ScriptedStep::Answer(Json::object()));
    transport_.Script("P", ScriptedStep::Answer(Json::object(), 1.0));
    service_->ProcessAction(Probe("A"));
    service_->ProcessAction(Probe("W"));
    service_->ProcessAction(Probe("R", Kind::Parallel));
    service_->ProcessAction(Probe("P", Kind::Parallel));
    Frames(2);  // R failed and waits for its retry; A and P are in flight
    bool reset = false;
    // Nothing runs between this call and the checks, so both the success callback and the four
    // dropped outcomes must be delivered before Reset returns.
    service_->Reset([&] { reset = true; }, [](const std::string&) {});
    EXPECT_TRUE(reset);
    EXPECT_EQ(log_, (std::vector<std::string>{"A:fail:RequestDropped", "W:fail:RequestDropped", "R:fail:RequestDropped",
                                              "P:fail:RequestDropped"}))
        << "in submission order";
    service_->StartLoading([] {}, [](const std::string&) {});
    // B takes 2 s, so it is still executing when the old one-second answers arrive at the 1.5 s
    // mark. Had an old answer been taken for B's, the executing flag would be cleared early.
    transport_.Script("B", ScriptedStep::Answer(Json::object(), 2.0));
    service_->ProcessAction(Probe("B"));
    Seconds(1.5);  // A's and P's old answers arrive, R's old retry wait ends
    EXPECT_EQ(log_.size(), 4u) << "old answers call nothing";
    EXPECT_EQ(CallsOf("R"), 1u) << "the old retry is not sent";
    EXPECT_TRUE(service_->IsExecuting()) << "an old answer does not clear the new action's flag";
    // Brings the total to 2.5 s, past B's own answer, which adds the fifth and last log entry to
    // the four drops.
    Seconds(1);
    EXPECT_EQ(log_.back(), "B:ok");
    EXPECT_EQ(log_.size(), 5u);
}

// The overlay needs a busy time greater than 5 s: from a start at 2, a clock of 7.0 gives exactly
// 5 and shows nothing, while 7.01 is enough. A's silence keeps the queue busy throughout.
TEST_F(GatewayFixture, TheOverlayShowsStrictlyAfterItsTimeoutAndHidesWhenTheQueueRunsEmpty) {
    Start(/*manualClock=*/true);
    transport_.Script("A", ScriptedStep::Silence());
    clock_ = 2.0f;
    service_->ProcessAction(Probe("A"));
    clock_ = 7.0f;  // busy exactly 5 s
    // Runs the loop with the clock held at the limit, so that a check has the chance to fire
    // wrongly.
    Seconds(3);
    EXPECT_EQ(popups_.Count("ShowOverlay"), 0u) << "not at equality";
    clock_ = 7.01f;
    Seconds(1.1);
    EXPECT_EQ(popups_.Count("ShowOverlay"), 1u);
    EXPECT_TRUE(service_->ConnectingOverlayShown());
    Seconds(3);
    EXPECT_EQ(popups_.Count("ShowOverlay"), 1u) << "shown once";

    // Reset keeps the overlay's flag; StartLoading clears it.
    service_->Reset([] {}, [](const std::string&) {});
    EXPECT_TRUE(service_->ConnectingOverlayShown());
    service_->StartLoading([] {}, [](const std::string&) {});
    EXPECT_FALSE(service_->ConnectingOverlayShown());
}

// The overlay must be hidden whichever way the last queued action ends, so B closes the queue once
// with a success and once with a final 403.
TEST_F(GatewayFixture, TheOverlayHidesAfterASuccessAndAfterAFinalFailureThatEmptiedTheQueue) {
    for (const bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds ? "success" : "final failure");
        Start(/*manualClock=*/true);
        // The popup recorder lives through both passes, so the first pass's entries are removed
        // before exact lists are compared.
        popups_.calls.clear();
        transport_.Script("A", ScriptedStep::Answer(Json::object(), 8.0));
        if (succeeds) transport_.Script("B", ScriptedStep::Answer(Json::object(), 0.5));
        else transport_.Script("B", ScriptedStep::Failure(HttpError(403), 0.5));
        clock_ = 1.0f;
        service_->ProcessAction(Probe("A"));
        service_->ProcessAction(Probe("B"));
        // Six seconds busy shows the overlay, yet this stays far below the 20 s at which B's final
        // failure would bring up the restart popup and spoil the expected list.
        clock_ = 7.0f;
        Seconds(2);
        EXPECT_EQ(popups_.calls, std::vector<std::string>{"ShowOverlay"});
        // Ten seconds in total, enough for A's 8 s and B's 0.5 s in succession.
        Seconds(8);
        EXPECT_EQ(popups_.calls, (std::vector<std::string>{"ShowOverlay", "HideOverlay"}));
        EXPECT_FALSE(service_->ConnectingOverlayShown());
        service_.reset();
        backendclient::BackendClientSettings::Reset();
    }
}

// Of the four calls, the first hides an overlay that is not shown and the third repeats a show, so
// two reach the popups.
TEST_F(GatewayFixture, ToggleShowsOrHidesOnlyWhenTheRecordedStateDiffers) {
    Start();
    service_->ToggleApiCommunicationOverlay(false);
    service_->ToggleApiCommunicationOverlay(true);
    service_->ToggleApiCommunicationOverlay(true);
    service_->ToggleApiCommunicationOverlay(false);
    EXPECT_EQ(popups_.calls, (std::vector<std::string>{"ShowOverlay", "HideOverlay"}));
}

TEST_F(GatewayFixture, StartLoadingWritesTheClientSettingsAndIsTheStartUpItem) {
    Start();
    EXPECT_EQ(service_->LoadingMessage(), "Preparing PlayFab");
    EXPECT_EQ(service_->LoadingProgress(), 0.0f);
    // The settings are read through a static accessor and come back as an optional, so the check
    // for a value must precede the field checks.
    const auto settings = backendclient::BackendClientSettings::Current();
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->TitleId, "QBTEST");
    EXPECT_EQ(settings->Endpoint, "backend://local");
    EXPECT_EQ(settings->RequestTimeoutSeconds, 10);
}

TEST_F(GatewayFixture, WithoutItsConfigurationTheStartFailsByName) {
    configuration_ = nullptr;
    // Built by hand with a getter that yields null, so the absence is reported through
    // StartLoading's failure callback and not by the constructor.
    service_ = std::make_unique<PlayFabService>([this] { return configuration_; }, bus_, coroutines_, transport_, popups_,
                                                "backend://local");
    engine::CaptureLogSink capture;
    std::string failure;
    service_->StartLoading([] { FAIL() << "no success without a configuration"; },
                           [&](const std::string& message) { failure = message; });
    EXPECT_EQ(failure, "PlayFabConfiguration not found");
    // With the start failed there is nothing to send through, but the caller must still get its
    // one outcome.
    service_->ProcessAction(Probe("A"));
    EXPECT_EQ(log_, std::vector<std::string>{"A:fail:RequestDropped"}) << "a request before the start ends too";
}

// The request id belongs to the action, not to the attempt. Two identical ConsumeItem submissions
// produce four calls: the first three share an id across two failures and a success, and the
// fourth has its own although its arguments are the same.
TEST_F(GatewayFixture, OneRequestIdAcrossAnActionsRetriesAndANewOneForTheNextAction) {
    Start();
    transport_.Script("ConsumeItem", ScriptedStep::Failure(HttpError(0)));
    transport_.Script("ConsumeItem", ScriptedStep::Failure(HttpError(503)));
    transport_.Script("ConsumeItem", ScriptedStep::Answer(Json{{"ItemInstanceId", "i1"}, {"RemainingUses", 2}}));
    transport_.Script("ConsumeItem", ScriptedStep::Answer(Json{{"ItemInstanceId", "i1"}, {"RemainingUses", 1}}));
    std::vector<int> remaining;
    // A missing result is recorded as -1, so a dropped or failed request would be visible in the
    // final list.
    auto record = [&](const std::optional<lb::ConsumeItemResult>& r) { remaining.push_back(r ? r->RemainingUses : -1); };
    service_->ConsumeItem(1, "i1", record);
    service_->ConsumeItem(1, "i1", record);
    // Leaves room for both retry waits of the first action and then the second action, which is
    // queued behind it.
    Seconds(6);
    // An assertion rather than an expectation, because the lines below index up to the fourth
    // call.
    ASSERT_EQ(transport_.Calls().size(), 4u);
    const auto& calls = transport_.Calls();
    EXPECT_FALSE(calls[0].RequestId.empty());
    EXPECT_EQ(calls[1].RequestId, calls[0].RequestId);
    EXPECT_EQ(calls[2].RequestId, calls[0].RequestId);
    EXPECT_NE(calls[3].RequestId, calls[0].RequestId);
    EXPECT_EQ(calls[0].Request, (Json{{"ConsumeCount", 1}, {"ItemInstanceId", "i1"}}));
    EXPECT_EQ(remaining, (std::vector<int>{2, 1}));
}

}  // namespace
}  // namespace gateway_test

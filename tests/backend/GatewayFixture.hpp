/*
 * Runs a complete PlayFabService without a network or real waiting time. A test scripts answers on
 * transport_, calls Start(), submits actions and then moves time on with Frames() or Seconds(),
 * and each frame also advances the delayed answers. Outcomes gather in places the test can
 * compare: probes write to log_, popups to their own call list, and the transport keeps the
 * requests it was given. Preferences and client settings are static, so each fixture begins with a
 * new in-memory store and reset settings.
 */
#pragma once
// The gateway on the scripted transport and the fixed-step frame loop: answers arrive in the
// frame after the call (or after their scripted delay), retries and the overlay watch wait on the
// loop's real-time clock. Popups are recorded; the information popup is closed by the test.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/gateway/PlayFabService.hpp"
#include "foundation/backend/InventoryUpdatedSignal.hpp"
#include "foundation/backend/PlayerProfileReceivedSignal.hpp"
#include "foundation/backend/PlayerStatisticsReceivedSignal.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/backend/UpdateInventorySignal.hpp"
#include "foundation/backend/UserDataReceivedSignal.hpp"
#include "foundation/backend/UserReadOnlyDataReceivedSignal.hpp"
#include "foundation/coroutines/CoroutineService.hpp"
#include "platform/backendclient/BackendSettings.hpp"
#include "platform/backendclient/ScriptedBackendTransport.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Time.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace gateway_test {

using namespace kq::qb::playfab;
namespace lb = kq::lib::backend;
using backendclient::BackendError;
using backendclient::BackendErrorCode;
using backendclient::Json;
using backendclient::ScriptedStep;

// Keeps the popup calls in order and holds back the close callback, so the test decides when the
// player closes the information popup.
class RecordingPopups final : public lb::INoInternetConnectionPopups {
public:
    void ShowOverlay() override { calls.push_back("ShowOverlay"); }
    void HideOverlay() override { calls.push_back("HideOverlay"); }
    void ShowInfoPopup(std::function<void()> onPopupClosed) override {
        calls.push_back("ShowInfoPopup");
        onClosed = std::move(onPopupClosed);
    }
    void ShowRestartPopup() override { calls.push_back("ShowRestartPopup"); }
    // The player closes the information popup.
    void CloseInfoPopup() {
        // The callback is taken out and the member cleared before it runs, because it may lead to
        // another ShowInfoPopup that stores a new callback. Clearing afterwards would lose that
        // one. The explicit nullptr is needed since a moved-from std::function has an unspecified
        // value.
        auto closed = std::move(onClosed);
        onClosed = nullptr;
        // Closing when no popup is open does nothing.
        if (closed) closed();
    }
    size_t Count(const std::string& call) const { return static_cast<size_t>(std::count(calls.begin(), calls.end(), call)); }

    std::vector<std::string> calls;
    std::function<void()> onClosed;
};

// An action of the test's own: call name = name; it records its outcomes in a shared log.
class ProbeAction final : public ClientCall {
public:
    // The one name is handed to the base class twice, so the name that is scripted on the
    // transport is also the one in the log entries. The log is held by reference and has to
    // outlive the action.
    ProbeAction(backendclient::IBackendTransport& transport, std::string name, std::vector<std::string>& log,
                ActionExecutionType type = ActionExecutionType::Queued, std::function<void()> afterSuccess = {})
        : ClientCall(transport, name, name, type), log_(log), afterSuccess_(std::move(afterSuccess)) {}
    void Execute(SuccessHandler onSuccess, FailHandler onFail) override {
        Send(Json::object(), std::move(onSuccess), std::move(onFail));
    }
    void OnSuccess(const Json&) override {
        log_.push_back(Name() + ":ok");
        // Runs after the entry is written, so whatever the callback adds to the log comes behind
        // this action's own entry.
        if (afterSuccess_) afterSuccess_();
    }
    void OnFail(const BackendError& error) override {
        // The code is written as text, so a failed probe named Busy gives "Busy:fail:" followed by
        // the name of the error code.
        log_.push_back(Name() + ":fail:" + backendclient::ErrorCodeText(error.Error));
    }

private:
    std::vector<std::string>& log_;
    std::function<void()> afterSuccess_;
};

// The values decided for the local service.
inline std::shared_ptr<PlayFabConfiguration> LocalConfiguration() {
    auto configuration = std::make_shared<PlayFabConfiguration>();
    // Both retry delays are 2 s, so a test that waits a little longer than that sees the retry
    // whichever of the two applies.
    configuration->networkErrorRetryDelay = 2;
    configuration->apiSafeRetryErrorDelay = 2;
    configuration->noInternetConnectionPopupTimeout = 20;
    configuration->connectingToServerOverlayShowTimeout = 5;
    configuration->requestTimeout = 10;
    configuration->apiSafeRetryErrors = {BackendErrorCode::ServiceBusy};
    // HttpError(400) therefore fails for good at the first answer, while HttpError(503) is tried
    // again.
    configuration->httpNoRetryCodes = {400, 401, 403, 404, 409};
    // The three build environments share one title and one catalogue version, so a test can switch
    // the environment without changing either.
    configuration->storeTitleId = configuration->stagingTitleId = configuration->developmentTitleId = "QBTEST";
    configuration->storeCatalogVersion = configuration->stagingCatalogVersion =
        configuration->developmentCatalogVersion = "1";
    return configuration;
}

// HttpError(503) gives the code ConnectionError and the message "scripted 503". Tests look for
// that message in log lines, so its wording matters.
inline BackendError HttpError(int http, BackendErrorCode code = BackendErrorCode::ConnectionError) {
    return BackendError{http, code, "scripted " + std::to_string(http)};
}

class GatewayFixture : public ::testing::Test {
protected:
    GatewayFixture()
        : coroutines_(loop_.Routines()),
          transport_([this](std::function<void()> post) { loop_.Queue().Post(std::move(post)); }) {
        // The store is replaced before any service exists, so nothing a test saves reaches the
        // next one.
        prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory());
        backendclient::BackendClientSettings::Reset();
        coroutines_.Initialize();
        BaseLogin::DeclareSignals(bus_);
        bus_.DeclareSignal<lb::InventoryUpdatedSignal>();
        // Delayed scripted answers run on the loop's time.
        loop_.AddHook([this] { transport_.Advance(engine::Time::FixedStep); });
    }
    // The service goes first because it was built on the bus, the coroutines, the transport and
    // the popups, which must all still be there while it shuts down.
    ~GatewayFixture() override {
        service_.reset();
        bus_.End();
        backendclient::BackendClientSettings::Reset();
    }

    // Builds and starts the gateway; with manualClock its elapsed-time checks read clock_.
    void Start(bool manualClock = false) {
        PlayFabService::Clock clock;
        if (manualClock) clock = [this] { return clock_; };
        // The configuration is handed over as a function, not as a value, so a test can put
        // another one into configuration_ before it calls Start().
        service_ = std::make_unique<PlayFabService>([this] { return configuration_; }, bus_, coroutines_, transport_,
                                                    popups_, "backend://local", clock);
        bool started = false;
        service_->StartLoading([&] { started = true; }, [](const std::string&) {});
        // No frame is run in between, so start-up has to report success within StartLoading
        // itself.
        ASSERT_TRUE(started);
    }

    std::shared_ptr<ProbeAction> Probe(const std::string& name, ActionExecutionType type = ActionExecutionType::Queued,
                                       std::function<void()> afterSuccess = {}) {
        return std::make_shared<ProbeAction>(transport_, name, log_, type, std::move(afterSuccess));
    }
    void Frames(int count) { loop_.RunFrames(count); }
    // Adding 0.5 before the cut rounds to the nearest frame. At 60 frames per second, 1.2 s would
    // give 72.5 and so 72 frames, and a product that falls just below a whole number does not lose
    // a frame.
    void Seconds(double seconds) { loop_.RunFrames(static_cast<int>(seconds * engine::Time::TargetFrameRate + 0.5)); }
    // Counts attempts and not actions: a call that was retried once counts as two.
    size_t CallsOf(const std::string& name) const {
        size_t count = 0;
        for (const auto& call : transport_.Calls()) count += call.CallName == name ? 1 : 0;
        return count;
    }

    // The order of the members matters. The loop comes first since the coroutines and the
    // transport are built on it, and the service comes last so that it is also destroyed before
    // the things it uses.
    engine::FrameLoop loop_;
    kq::lib::coroutines::CoroutineService coroutines_;
    backendclient::ScriptedBackendTransport transport_;
    di::SignalBus bus_;
    RecordingPopups popups_;
    std::shared_ptr<PlayFabConfiguration> configuration_ = LocalConfiguration();
    // Read only after Start(true); it stands still until the test changes it.
    float clock_ = 1.0f;
    std::vector<std::string> log_;
    std::unique_ptr<PlayFabService> service_;
};

}  // namespace gateway_test

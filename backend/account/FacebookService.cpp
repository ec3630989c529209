/*
 * Matches the facade's sign-in events to the callback kept by Login. Initialize must run first, or
 * those events go unheard. Success, failure, a sign-in that doesn't start and the wait after a
 * return from the background all end in Answer, which empties pending_, so a callback is used
 * once.
 */
#include "backend/account/FacebookService.hpp"

#include "platform/engine/Log.hpp"

namespace kq::qb::account {

namespace {
const std::string Facebook = lib::auth::IAuthFacade::FacebookServiceName;
}  // namespace

FacebookService::FacebookService(di::SignalBus& signalBus, lib::auth::IAuthFacade& auth,
                                 lib::coroutines::ICoroutineService& coroutines)
    : signalBus_(signalBus), auth_(auth), coroutines_(coroutines) {}

FacebookService::~FacebookService() { Dispose(); }

void FacebookService::Initialize() {
    // A non-zero id marks the subscriptions as made, so a repeated Initialize adds none.
    if (successSubscription_ != 0) return;
    successSubscription_ = auth_.OnSignInSuccess().Subscribe([this](const std::string& name) { OnSignInSuccess(name); });
    failureSubscription_ = auth_.OnSignInFailure().Subscribe([this](const std::string& name) { OnSignInFailure(name); });
}

void FacebookService::Dispose() {
    if (successSubscription_ != 0) {
        auth_.OnSignInSuccess().Unsubscribe(successSubscription_);
        auth_.OnSignInFailure().Unsubscribe(failureSubscription_);
        successSubscription_ = failureSubscription_ = 0;
    }
    UnsubscribeBackground();
    // Ends the token that a running WaitForLateAnswer checks when it wakes.
    lifetime_.End();
}

void FacebookService::SubscribeBackground() {
    UnsubscribeBackground();
    signalBus_.Subscribe<lib::AppReturnedFromBackgroundSignal>(this, &FacebookService::OnAppReturnedFromBackground);
    backgroundSubscribed_ = true;
}

void FacebookService::UnsubscribeBackground() {
    if (!backgroundSubscribed_) return;
    signalBus_.TryUnsubscribe<lib::AppReturnedFromBackgroundSignal>(this, &FacebookService::OnAppReturnedFromBackground);
    backgroundSubscribed_ = false;
}

void FacebookService::Answer(bool success, const std::optional<std::string>& token) {
    auto callback = std::move(pending_);
    // Cleared before the call, so a callback that starts another Login keeps its new entry.
    pending_ = nullptr;
    if (callback) callback(success, token);
}

void FacebookService::Login(LoginCallback callback) {
    SubscribeBackground();
    // Stored before SignIn, so an answer raised during that call finds it.
    pending_ = std::move(callback);
    if (!auth_.SignIn(Facebook)) {
        UnsubscribeBackground();
        Answer(false, std::nullopt);
    }
}

void FacebookService::Logout() { auth_.SignOut(Facebook); }

void FacebookService::OnSignInSuccess(const std::string& serviceName) {
    // The facade's events carry a service name; other providers' sign-ins must not answer this
    // login.
    if (serviceName != Facebook) return;
    UnsubscribeBackground();
    Answer(true, auth_.FacebookAccessToken());
}

void FacebookService::OnSignInFailure(const std::string& serviceName) {
    if (serviceName != Facebook) return;
    UnsubscribeBackground();
    Answer(false, std::nullopt);
}

void FacebookService::OnAppReturnedFromBackground() {
    // One wait per login: returning to the app again starts no second one.
    UnsubscribeBackground();
    coroutines_.StartCoroutine(WaitForLateAnswer(lifetime_.Token()));
}

engine::Routine FacebookService::WaitForLateAnswer(engine::LifetimeToken alive) {
    co_await engine::WaitRealtime{BackgroundAnswerWaitSeconds};
    // The service may be gone after the wait, so the token, held by value, is checked before any
    // member is used.
    if (!alive.Alive()) co_return;
    if (pending_) engine::Log::Warning("Facebook sign-in gave no answer after the app returned from the background.");
    Answer(false, std::nullopt);
}

}  // namespace kq::qb::account

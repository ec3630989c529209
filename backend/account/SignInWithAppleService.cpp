/*
 * Waits for the facade's success or failure event and passes it to the callback of the latest
 * Login, provided Initialize has subscribed before.
 */
#include "backend/account/SignInWithAppleService.hpp"

namespace kq::qb::account {

namespace {
const std::string Apple = lib::auth::IAuthFacade::SignInWithAppleServiceName;
}  // namespace

void SignInWithAppleService::Initialize() {
    // A nonzero subscription marks the service as initialized, so a second call does not subscribe
    // twice.
    if (successSubscription_ != 0) return;
    successSubscription_ = auth_.OnSignInSuccess().Subscribe([this](const std::string& name) {
        if (name == Apple) Answer(true, auth_.SignInWithAppleUserId());
    });
    failureSubscription_ = auth_.OnSignInFailure().Subscribe([this](const std::string& name) {
        if (name == Apple) Answer(false, std::nullopt);
    });
}

void SignInWithAppleService::Dispose() {
    if (successSubscription_ == 0) return;
    auth_.OnSignInSuccess().Unsubscribe(successSubscription_);
    auth_.OnSignInFailure().Unsubscribe(failureSubscription_);
    successSubscription_ = failureSubscription_ = 0;
}

void SignInWithAppleService::Answer(bool success, const std::optional<std::string>& userId) {
    // Emptied before the call, so one Login is answered once and the callback may start another.
    auto callback = std::move(pending_);
    pending_ = nullptr;
    if (callback) callback(success, userId);
}

void SignInWithAppleService::Login(LoginCallback callback) {
    pending_ = std::move(callback);
    // A sign-in that does not start is answered here as a failure.
    if (!auth_.SignIn(Apple)) Answer(false, std::string());
}

void SignInWithAppleService::Logout() { auth_.SignOut(Apple); }

}  // namespace kq::qb::account

#pragma once
// The Facebook sign-in over the authentication facade: the facade's events become one callback per
// Login. When the app returns from the background with no answer (the login screen was closed), the
// pending callback gets a failure after 1000 ms of real time unless an answer came first.
#include "backend/account/IFacebookService.hpp"
#include "foundation/auth/IAuthFacade.hpp"
#include "foundation/coroutines/ICoroutineService.hpp"
#include "foundation/focus/AppReturnedFromBackgroundSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/Lifecycle.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace kq::qb::account {

class FacebookService final : public IFacebookService, public di::IInitializable, public di::IDisposable {
public:
    using Interfaces = di::Interfaces<IFacebookService, di::IInitializable, di::IDisposable>;
    static constexpr double BackgroundAnswerWaitSeconds = 1.0;

    FacebookService(di::SignalBus& signalBus, lib::auth::IAuthFacade& auth, lib::coroutines::ICoroutineService& coroutines);
    ~FacebookService() override;

    void Initialize() override;
    void Dispose() override;
    void Login(LoginCallback callback) override;
    void Logout() override;

    bool HasPendingCallback() const { return static_cast<bool>(pending_); }

private:
    void OnSignInSuccess(const std::string& serviceName);
    void OnSignInFailure(const std::string& serviceName);
    void OnAppReturnedFromBackground();
    void SubscribeBackground();
    void UnsubscribeBackground();
    void Answer(bool success, const std::optional<std::string>& token);
    engine::Routine WaitForLateAnswer(engine::LifetimeToken alive);

    di::SignalBus& signalBus_;
    lib::auth::IAuthFacade& auth_;
    lib::coroutines::ICoroutineService& coroutines_;
    LoginCallback pending_;
    bool backgroundSubscribed_ = false;
    lib::auth::AuthEvent::Subscription successSubscription_ = 0, failureSubscription_ = 0;
    engine::Lifetime lifetime_;
};

}  // namespace kq::qb::account

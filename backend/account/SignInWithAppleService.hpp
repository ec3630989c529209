#pragma once
// The Sign in with Apple sign-in over the authentication facade: the facade's events become one
// callback per Login. There is no background handling for it.
#include "backend/account/ISignInWithAppleService.hpp"
#include "platform/di/Container.hpp"
#include "foundation/auth/IAuthFacade.hpp"
#include "platform/di/Lifecycle.hpp"

namespace kq::qb::account {

class SignInWithAppleService final : public ISignInWithAppleService, public di::IInitializable, public di::IDisposable {
public:
    using Interfaces = di::Interfaces<ISignInWithAppleService, di::IInitializable, di::IDisposable>;
    explicit SignInWithAppleService(lib::auth::IAuthFacade& auth) : auth_(auth) {}
    ~SignInWithAppleService() override { Dispose(); }

    void Initialize() override;
    void Dispose() override;
    bool IsSupported() const override { return auth_.IsSignInWithAppleSupported(); }
    void Login(LoginCallback callback) override;
    void Logout() override;

private:
    void Answer(bool success, const std::optional<std::string>& userId);

    lib::auth::IAuthFacade& auth_;
    LoginCallback pending_;
    lib::auth::AuthEvent::Subscription successSubscription_ = 0, failureSubscription_ = 0;
};

}  // namespace kq::qb::account

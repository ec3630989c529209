#pragma once
// The authentication facade of the tests: sign-in and sign-out are recorded and answered as the
// test says; the test raises the sign-in events by service name.
#include <optional>
#include <string>
#include <vector>

#include "foundation/auth/IAuthFacade.hpp"

namespace account_test {

class ScriptedAuthFacade final : public kq::lib::auth::IAuthFacade {
public:
    bool SignIn(const std::string& serviceName) override {
        calls.push_back("SignIn:" + serviceName);
        return acceptSignIn;
    }
    bool SignOut(const std::string& serviceName) override {
        calls.push_back("SignOut:" + serviceName);
        return true;
    }
    kq::lib::auth::AuthEvent& OnSignInSuccess() override { return success; }
    kq::lib::auth::AuthEvent& OnSignInFailure() override { return failure; }
    std::optional<std::string> FacebookAccessToken() const override { return facebookToken; }
    bool IsSignInWithAppleSupported() const override { return appleSupported; }
    std::string SignInWithAppleUserId() const override { return appleUserId; }

    bool acceptSignIn = true;
    std::optional<std::string> facebookToken;
    bool appleSupported = false;
    std::string appleUserId;
    std::vector<std::string> calls;
    kq::lib::auth::AuthEvent success, failure;
};

}  // namespace account_test

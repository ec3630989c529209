#pragma once
// The maker framework's authentication facade: sign-in and sign-out by service name, the sign-in
// events, and what the Facebook and Sign in with Apple services expose.
#include <optional>
#include <string>

#include "foundation/auth/AuthEvent.hpp"

namespace kq::lib::auth {

class IAuthFacade {
public:
    static constexpr const char* FacebookServiceName = "facebook";
    static constexpr const char* SignInWithAppleServiceName = "sign_in_with_apple";

    virtual ~IAuthFacade() = default;
    // Starts the sign-in of the named service; false (no event follows) when no such service is
    // registered or it refuses.
    virtual bool SignIn(const std::string& serviceName) = 0;
    // False when the service is not registered or refuses.
    virtual bool SignOut(const std::string& serviceName) = 0;
    virtual AuthEvent& OnSignInSuccess() = 0;
    virtual AuthEvent& OnSignInFailure() = 0;
    // The current Facebook access token while signed in.
    virtual std::optional<std::string> FacebookAccessToken() const = 0;
    // Whether Sign in with Apple can be used on this device.
    virtual bool IsSignInWithAppleSupported() const = 0;
    // The Apple user id while signed in, else empty.
    virtual std::string SignInWithAppleUserId() const = 0;
};

}  // namespace kq::lib::auth

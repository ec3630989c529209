#pragma once
#include <functional>
#include <optional>
#include <string>

namespace kq::qb::account {

// The Sign in with Apple sign-in: one answer per Login.
class ISignInWithAppleService {
public:
    using LoginCallback = std::function<void(bool success, const std::optional<std::string>& userId)>;
    virtual ~ISignInWithAppleService() = default;
    virtual bool IsSupported() const = 0;
    virtual void Login(LoginCallback callback) = 0;
    virtual void Logout() = 0;
};

}  // namespace kq::qb::account

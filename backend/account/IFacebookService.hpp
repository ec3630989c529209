#pragma once
#include <functional>
#include <optional>
#include <string>

namespace kq::qb::account {

// The Facebook sign-in: one answer per Login.
class IFacebookService {
public:
    using LoginCallback = std::function<void(bool success, const std::optional<std::string>& accessToken)>;
    virtual ~IFacebookService() = default;
    virtual void Login(LoginCallback callback) = 0;
    virtual void Logout() = 0;
};

}  // namespace kq::qb::account

#pragma once
// An event of the authentication facade: each raise carries the name of the authentication service
// that raised it. Handlers run in subscription order on the thread that raises (the main thread).
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kq::lib::auth {

class AuthEvent {
public:
    using Handler = std::function<void(const std::string& serviceName)>;
    using Subscription = std::uint64_t;

    Subscription Subscribe(Handler handler) {
        handlers_.emplace_back(++lastId_, std::move(handler));
        return lastId_;
    }
    // Removes the handler; an unknown subscription is ignored.
    void Unsubscribe(Subscription subscription) {
        std::erase_if(handlers_, [&](const auto& entry) { return entry.first == subscription; });
    }
    // Handlers subscribed or removed while raising take effect at the next raise.
    void Raise(const std::string& serviceName) const {
        const auto handlers = handlers_;
        for (const auto& [id, handler] : handlers) handler(serviceName);
    }
    size_t Count() const { return handlers_.size(); }

private:
    std::vector<std::pair<Subscription, Handler>> handlers_;
    Subscription lastId_ = 0;
};

}  // namespace kq::lib::auth

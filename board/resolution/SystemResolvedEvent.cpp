#include "board/resolution/SystemResolvedEvent.hpp"

#include <algorithm>

namespace kq::lib::rack::systems {

bool SystemResolvedEvent::HasSubscribers() const { return SubscriberCount() > 0; }

std::size_t SystemResolvedEvent::SubscriberCount() const {
    return static_cast<std::size_t>(
        std::count_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return !h.removed; }));
}

void SystemResolvedEvent::Raise(registry::TypeId system, const ResolvedEntities& entities) {
    // Handlers added from here on sit past `count`; removed ones are only marked until the
    // outermost delivery ends, so indices stay valid through nested deliveries.
    const std::size_t count = handlers_.size();
    struct Depth {
        SystemResolvedEvent& event;
        explicit Depth(SystemResolvedEvent& e) : event(e) { ++event.delivering_; }
        ~Depth() {
            if (--event.delivering_ == 0) event.Compact();
        }
    } depth(*this);
    for (std::size_t i = 0; i < count; ++i) {
        if (handlers_[i].removed) continue;
        const Handler handler = handlers_[i];  // the vector may grow during the call
        handler.invoke(handler.id, system, entities);
    }
}

bool SystemResolvedEvent::Remove(const di::HandlerId& id) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
        if (!it->removed && it->id == id) {
            if (delivering_ > 0) {
                it->removed = true;
            } else {
                handlers_.erase(std::next(it).base());
            }
            return true;
        }
    }
    return false;
}

void SystemResolvedEvent::Compact() {
    std::erase_if(handlers_, [](const Handler& h) { return h.removed; });
}

}  // namespace kq::lib::rack::systems

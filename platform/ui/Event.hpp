#pragma once
// A UI event: listeners called in the order they were added. A listener added or removed while
// the event runs takes effect from the next call. Copyable, so that a control's event can be
// swapped out and put back.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace ui {

template <class... Args>
class Event {
public:
    using ListenerId = uint32_t;

    ListenerId AddListener(std::function<void(Args...)> listener) {
        listeners_.emplace_back(nextId_, std::move(listener));
        return nextId_++;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        const auto listeners = listeners_;
        for (const auto& listener : listeners) listener.second(args...);
    }

private:
    std::vector<std::pair<ListenerId, std::function<void(Args...)>>> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace ui

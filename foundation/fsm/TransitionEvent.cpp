#include "foundation/fsm/TransitionEvent.hpp"

#include <algorithm>

namespace kq::lib::fsm {

TransitionEvent::HandlerId TransitionEvent::Add(Handler handler) {
    const HandlerId id = nextId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

bool TransitionEvent::Remove(HandlerId id) {
    const auto it = std::find_if(handlers_.begin(), handlers_.end(),
                                 [id](const auto& entry) { return entry.first == id; });
    if (it == handlers_.end()) return false;
    handlers_.erase(it);
    return true;
}

void TransitionEvent::Raise(const Transition& transition) const {
    // A copy, so handlers may add or remove handlers while the event runs.
    const auto snapshot = handlers_;
    for (const auto& entry : snapshot) entry.second(transition);
}

}  // namespace kq::lib::fsm

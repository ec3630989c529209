#pragma once
// A multicast event of a state machine: any number of handlers taking the transition.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "foundation/fsm/Transition.hpp"

namespace kq::lib::fsm {

class TransitionEvent {
public:
    using Handler = std::function<void(const Transition&)>;
    using HandlerId = uint64_t;

    // Adds a handler; the id removes it again.
    HandlerId Add(Handler handler);
    // Removes the handler of the id; false when there is none.
    bool Remove(HandlerId id);
    bool HasHandlers() const { return !handlers_.empty(); }
    // Calls the handlers present when the raise starts, in the order they were added.
    void Raise(const Transition& transition) const;

private:
    std::vector<std::pair<HandlerId, Handler>> handlers_;
    HandlerId nextId_ = 1;
};

}  // namespace kq::lib::fsm

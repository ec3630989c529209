#pragma once
// Project bus: the lives state the lives service computes changed; the payload is the new state.
#include "foundation/backend/LivesState.hpp"

namespace kq::lib::backend {

class UpdatedLivesStateSignal {
public:
    explicit UpdatedLivesStateSignal(LivesState state) : state_(state) {}
    LivesState State() const { return state_; }

private:
    LivesState state_;
};

}  // namespace kq::lib::backend

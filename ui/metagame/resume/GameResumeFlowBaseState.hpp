#pragma once
// The base of the states the resume flow inserts: Finished is the way out, set by the module that
// inserted the state.
#include <vector>

#include "foundation/fsm/AbstractState.hpp"
#include "foundation/fsm/Transition.hpp"

namespace qb::ui::metagame {

class GameResumeFlowBaseState : public kq::lib::fsm::AbstractState {
public:
    kq::lib::fsm::Transition Finished;
    std::vector<kq::lib::fsm::Transition> TransitionProperties() const override { return {Finished}; }
};

}  // namespace qb::ui::metagame

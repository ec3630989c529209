#pragma once
// The base of every state of the game: keeps its machine, does nothing by default.
#include "foundation/fsm/IState.hpp"

namespace kq::lib::fsm {

class AbstractState : public virtual IState {
public:
    void SetStateMachine(FiniteStateMachine* stateMachine) override { finiteStateMachine_ = stateMachine; }
    void DoWork() override {}
    void Enter() override {}
    void Leave() override {}

protected:
    // The machine that owns the state; set when the state is registered.
    FiniteStateMachine* finiteStateMachine_ = nullptr;
};

}  // namespace kq::lib::fsm

#pragma once
// One state of a state machine. The machine calls Enter when the state becomes current,
// Leave when it stops being current; the machine's owner calls DoWork every frame.
#include <string>
#include <vector>

#include "foundation/fsm/Transition.hpp"

namespace kq::lib::fsm {

class FiniteStateMachine;

class IState {
public:
    virtual ~IState() = default;

    virtual void Enter() = 0;
    virtual void DoWork() = 0;
    virtual void Leave() = 0;
    // Called once, when the state is registered with its machine.
    virtual void SetStateMachine(FiniteStateMachine* stateMachine) = 0;

    // The state's text form: its class's qualified name unless a class says otherwise.
    virtual std::string ToString() const;
    // The current values of the class's public transitions, in the order the class declares
    // them; a class with such transitions lists them here (base ones first).
    virtual std::vector<Transition> TransitionProperties() const { return {}; }
};

// The state's text form, or the empty text for an absent state.
std::string StateText(const IState* state);

}  // namespace kq::lib::fsm

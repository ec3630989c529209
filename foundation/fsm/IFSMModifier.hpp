#pragma once
// A feature that rewrites a machine: adds states and re-routes transitions.

namespace di {
class Container;
}

namespace kq::lib::fsm {

class FiniteStateMachine;

class IFSMModifier {
public:
    virtual ~IFSMModifier() = default;
    // Rewrites the machine, creating states through the container; returns the machine.
    virtual FiniteStateMachine& ModifyGameFlow(FiniteStateMachine& stateMachine, di::Container& container) = 0;
};

}  // namespace kq::lib::fsm

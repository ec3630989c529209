#pragma once
// The tutorial modules of a level: each may insert states and rewrite transitions of the level
// machine before it starts.
namespace di {
class Container;
}
namespace kq::lib::fsm {
class FiniteStateMachine;
}

namespace kq::qb::bubbleshooter {

class ILevelTutorial {
public:
    virtual ~ILevelTutorial() = default;
    // Applies the modules that fit the level about to start.
    virtual void ApplyModules(lib::fsm::FiniteStateMachine& stateMachine, di::Container& container) = 0;
};

}  // namespace kq::qb::bubbleshooter

#pragma once
// Owns a set of machine modifiers and applies those that apply.
#include <vector>

#include "foundation/fsm/IFSMModifier.hpp"

namespace kq::lib::fsm {

class IFSMModuleManager {
public:
    virtual ~IFSMModuleManager() = default;
    // Applies the modifiers it owns to the machine; returns those it applied (still owned by it).
    virtual std::vector<IFSMModifier*> ApplyModules(FiniteStateMachine& stateMachine, di::Container& container) = 0;
};

}  // namespace kq::lib::fsm

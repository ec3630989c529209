#pragma once
// A board rule: it reports what it resolved or touched through SystemResolved, with its own exact
// class as the report's type.
#include "board/resolution/SystemResolvedEvent.hpp"

namespace kq::lib::rack::systems {

class IResolutionSystem {
public:
    virtual ~IResolutionSystem() = default;
    // The rule's reports; the manager subscribes when it wires the rule.
    virtual SystemResolvedEvent& SystemResolved() = 0;
};

}  // namespace kq::lib::rack::systems

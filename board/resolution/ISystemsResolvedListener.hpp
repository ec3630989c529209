#pragma once
// A rule that receives every report of the pass through the manager.
#include "board/resolution/SystemResolvedEvent.hpp"

namespace kq::lib::rack::systems {

class ISystemsResolvedListener {
public:
    virtual ~ISystemsResolvedListener() = default;
    virtual void SystemResolvedHandler(registry::TypeId resolvedSystem, const ResolvedEntities& entities) = 0;
};

}  // namespace kq::lib::rack::systems

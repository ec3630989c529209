#pragma once
// Registers the game's own board rules in the class registry under "KQ.QB.Rack.Systems.<Class>".
#include "foundation/registry/ClassRegistry.hpp"

namespace kq::qb::rack::systems {

void RegisterQbRackSystems(lib::registry::ClassRegistry& registry);

}  // namespace kq::qb::rack::systems

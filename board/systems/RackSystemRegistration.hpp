#pragma once
// Registers every board rule of the library in the class registry under
// "KQ.Lib.Rack.Systems.<Class>", so resolution configurations can name them.
#include "foundation/registry/ClassRegistry.hpp"

namespace kq::lib::rack::systems {

void RegisterRackSystems(registry::ClassRegistry& registry);

}  // namespace kq::lib::rack::systems

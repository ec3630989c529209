#pragma once
// Registers every board component and tag in the class registry, with its data binder.
#include "foundation/registry/ClassRegistry.hpp"

namespace kq::lib::rack::components {

// Names: "KQ.Lib.Rack.Components.<Class>", "KQ.Lib.Rack.Components.Tags.<Class>", and
// "KQ.QB.Rack.Components.<Class>" for the character-power components.
void RegisterRackComponents(registry::ClassRegistry& registry);

}  // namespace kq::lib::rack::components

#pragma once
// Registers the pooled effect classes under "KQ.QB.BubbleShooter.<class>": as template components,
// and in the class registry for the effect configuration that names them (with the configuration
// asset itself).
#include "foundation/registry/ClassRegistry.hpp"
#include "platform/engine/ComponentRegistry.hpp"

namespace kq::qb::bubbleshooter {

void RegisterEffectViewComponents(engine::ComponentRegistry& registry);
void RegisterEffectViewClasses(lib::registry::ClassRegistry& classes);

}  // namespace kq::qb::bubbleshooter

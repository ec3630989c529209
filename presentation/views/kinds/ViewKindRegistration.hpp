#pragma once
// Registers the entity view classes as template components ("KQ.QB.BubbleShooter.EntityView.<class>",
// injected when a template is instantiated; with the collider classes when they are not registered yet)
// and the view configurations with the class registry.
#include "foundation/registry/ClassRegistry.hpp"
#include "platform/engine/ComponentRegistry.hpp"

namespace kq::qb::bubbleshooter {

void RegisterEntityViewComponents(engine::ComponentRegistry& registry);
void RegisterEntityViewClasses(lib::registry::ClassRegistry& classes);

}  // namespace kq::qb::bubbleshooter

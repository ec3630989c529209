#pragma once
// Registers the end-of-level states by full name so that the level container can make them from the
// registry.
#include "foundation/registry/ClassRegistry.hpp"

namespace kq::qb::bubbleshooter {

// Names: "KQ.QB.BubbleShooter.States.<Class>", each handed out as itself or as an IState.
void RegisterEndLevelStates(lib::registry::ClassRegistry& classes);

}  // namespace kq::qb::bubbleshooter

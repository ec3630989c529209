#pragma once
// Registers the level states by full name so that a container can create them from the registry.
#include "foundation/registry/ClassRegistry.hpp"

namespace kq::qb::bubbleshooter {

// Names: "KQ.QB.BubbleShooter.States.<Class>"; every state is handed out as itself or as an IState.
void RegisterLevelStates(lib::registry::ClassRegistry& classes);

}  // namespace kq::qb::bubbleshooter

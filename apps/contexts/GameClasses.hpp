#pragma once
// The closed class registry of the game: every class that data may name, registered once per
// registry by the composition root before anything reads data.
#include "foundation/registry/ClassRegistry.hpp"

namespace kq::contexts {

// Registers the foundation, board and level classes and configurations; a second call on the
// same registry does nothing.
void RegisterGameClasses(lib::registry::ClassRegistry& registry);

}  // namespace kq::contexts

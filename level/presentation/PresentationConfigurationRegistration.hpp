#pragma once
// Registers the configurations of what the level shows around the board (aim line, backgrounds,
// intro and win sequence, effects) by full name for the configuration provider.
#include "foundation/registry/ClassRegistry.hpp"

namespace kq::qb::bubbleshooter {

// Names: "KQ.QB.BubbleShooter.<Class>". The configuration assets get the record binding (their
// asset is named like the class); the records inside them are registered by name.
void RegisterPresentationConfigurations(lib::registry::ClassRegistry& classes);

}  // namespace kq::qb::bubbleshooter

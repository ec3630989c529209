#pragma once
// Registers the level configurations by full name for the configuration provider.
#include "foundation/registry/ClassRegistry.hpp"

namespace kq::qb::level {

// Names: "KQ.QB.Level.<Class>" for the funnel records, "KQ.QB.BubbleShooter.<Class>" for the
// bubble-colour and game-mode records.
void RegisterLevelConfigurations(lib::registry::ClassRegistry& classes);

}  // namespace kq::qb::level

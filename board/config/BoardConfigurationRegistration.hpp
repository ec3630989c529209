#pragma once
// Registers the board's configuration records by full name, so the configuration provider can serve
// them under that name.
#include "foundation/registry/ClassRegistry.hpp"

namespace kq::qb::bubbleshooter {

// Names: "KQ.QB.BubbleShooter.<Class>".
void RegisterBoardConfigurations(lib::registry::ClassRegistry& classes);

}  // namespace kq::qb::bubbleshooter

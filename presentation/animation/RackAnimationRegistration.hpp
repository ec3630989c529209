#pragma once
// Puts the board animation classes into the class registry: the configuration, under
// "KQ.QB.BubbleShooter.Animation.RackAnimationConfiguration" (its asset is "RackAnimationConfiguration").
#include "foundation/registry/ClassRegistry.hpp"

namespace kq::qb::bubbleshooter::animation {

void RegisterRackAnimationClasses(lib::registry::ClassRegistry& classes);

}  // namespace kq::qb::bubbleshooter::animation

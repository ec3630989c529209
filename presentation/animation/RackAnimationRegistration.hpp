#pragma once
// Puts the board animation classes into the class registry: the two configurations (assets
// "RackAnimationConfiguration" and "PreChainReactionConfiguration") and the steps a step order may
// name, as "KQ.QB.BubbleShooter.Animation.Steps.<Step>".
#include "foundation/registry/ClassRegistry.hpp"

namespace kq::qb::bubbleshooter::animation {

void RegisterRackAnimationClasses(lib::registry::ClassRegistry& classes);

}  // namespace kq::qb::bubbleshooter::animation

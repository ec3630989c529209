#pragma once
// The effect components' methods that data may call by name: "InvokeEvent" of
// "KQ.QB.BubbleShooter.AnimationEventActor" (an animation clip's event) and of
// "KQ.QB.BubbleShooter.BehaviourEventActor".
#include "platform/engine/ComponentMethods.hpp"

namespace kq::qb::bubbleshooter {

void RegisterEffectComponentMethods(engine::ComponentMethods& methods);

}  // namespace kq::qb::bubbleshooter

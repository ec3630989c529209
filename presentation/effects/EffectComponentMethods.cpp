/*
 * Binds type and method names, as text, to member functions. Data finds a method by these strings,
 * so renaming the C++ method is harmless while changing a string breaks the data that uses it.
 */
#include "presentation/effects/EffectComponentMethods.hpp"

#include "presentation/effects/AnimationEventActor.hpp"
#include "presentation/effects/BehaviourEventActor.hpp"

namespace kq::qb::bubbleshooter {

void RegisterEffectComponentMethods(engine::ComponentMethods& methods) {
    methods.Register<AnimationEventActor>("KQ.QB.BubbleShooter.AnimationEventActor", "InvokeEvent",
                                          &AnimationEventActor::InvokeEvent);
    methods.Register<BehaviourEventActor>("KQ.QB.BubbleShooter.BehaviourEventActor", "InvokeEvent",
                                          &BehaviourEventActor::InvokeEvent);
}

}  // namespace kq::qb::bubbleshooter

#include "presentation/art/IKGrounder.hpp"

#include <algorithm>

#include "platform/engine/Transform.hpp"
#include "presentation/art/SimpleTwoBoneIK.hpp"

namespace kq::art {

void IKGrounder::setIK(SimpleTwoBoneIK& ik) { _ik = ik.Ref<SimpleTwoBoneIK>(); }

void IKGrounder::UpdateGrounder() {
    SimpleTwoBoneIK* ik = _ik.Get();
    if (ik == nullptr || !ik->end) return;
    innerBound.y = innerRadius;
    outerBound.y = outerRadius;
    // The grounding point is a point of this object's space: where the object stands counts, so
    // a rig measures against its own grounding point wherever it is placed in the world.
    const engine::Vector3 origin = GetTransform().TransformPoint(position);
    const engine::Vector3 target = ik->end->Position();
    weight = DBF(origin, target, outerBound, innerBound);
    ik->SetWeight(weight);
}

float IKGrounder::DBF(engine::Vector3 origin, engine::Vector3 target, engine::Vector3 outerBound,
                      engine::Vector3 innerBound) {
    const float distance = engine::Vector3::Distance(origin, target);
    const float outer = outerBound.Magnitude();
    const float inner = innerBound.Magnitude();
    if (outer == inner) return distance <= inner ? 1.0f : 0.0f;
    return std::clamp((outer - distance) / (outer - inner), 0.0f, 1.0f);
}

}  // namespace kq::art

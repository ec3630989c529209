/*
 * Places the object out from the middle joint, away from the line between the chain's ends.
 */
#include "presentation/art/IKUpVecPosition.hpp"

#include <algorithm>

namespace kq::art {

namespace {
constexpr float kTinyLength = 0.00001f;
}

void IKUpVecPosition::LateUpdate() {
    if (boneChain.size() != 3 || !boneChain[0] || !boneChain[1] || !boneChain[2]) return;
    const engine::Vector3 p0 = boneChain[0]->Position();
    const engine::Vector3 p1 = boneChain[1]->Position();
    const engine::Vector3 p2 = boneChain[2]->Position();
    const engine::Vector3 a = p2 - p0;
    const engine::Vector3 v = p1 - p0;
    const float reach = boneChain[1]->LocalPosition().Magnitude() + boneChain[2]->LocalPosition().Magnitude();
    const float length = std::min(a.Magnitude(), reach);
    // With the chain folded onto its root there is no bend direction to follow.
    if (length < kTinyLength) return;
    // Removes the part of v along a. Joints at (0, 0, 0), (1, 1, 0) and (2, 0, 0) give a bend of
    // (0, 1, 0); it is not normalised, so offset multiplies the joint's height.
    const engine::Vector3 bend = v - a.Normalized() * (engine::Vector3::Dot(v, a) / length);
    GetTransform().SetPosition(p1 + bend * offset);
}

}  // namespace kq::art

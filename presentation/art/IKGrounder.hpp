#pragma once
// Drives a SimpleTwoBoneIK's weight from how close the chain's end is to a grounding point:
// 1 within the inner radius, 0 beyond the outer one, linear in between. Runs after animation
// (LateUpdate, called by the frame's late hook), before the chain it drives.
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/ObjectRef.hpp"

namespace kq::art {

class SimpleTwoBoneIK;

class IKGrounder : public engine::Component {
public:
    // The grounding point in this object's space (its place, rotation and scale apply).
    engine::Vector3 position;
    float innerRadius = 0.05f;
    float outerRadius = 0.1f;
    engine::ObjectRef<SimpleTwoBoneIK> _ik;
    float weight = 0.0f;  // the last computed weight
    // Only y is written, from the radii.
    engine::Vector3 innerBound;
    engine::Vector3 outerBound;

    void setIK(SimpleTwoBoneIK& ik);
    // Computes the weight from the chain's end and hands it to the chain.
    void UpdateGrounder();
    void LateUpdate() override { UpdateGrounder(); }
    // The origin-to-target distance inversely interpolated between |outerBound| (0) and
    // |innerBound| (1), clamped to 0..1. Bounds of one length give 1 up to that length, else 0.
    static float DBF(engine::Vector3 origin, engine::Vector3 target, engine::Vector3 outerBound,
                     engine::Vector3 innerBound);
};

}  // namespace kq::art

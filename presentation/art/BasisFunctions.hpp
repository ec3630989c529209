#pragma once
// Distance and signed-distance functions for effect and rig authors.
#include "platform/engine/Math.hpp"
#include "platform/engine/Matrix4x4.hpp"

namespace kq::art {

class BasisFunctions {
public:
    // A falloff from 1 at the inner bound to 0 at the outer: with i = innerBound - origin,
    // r = min(|target - origin| / |i|, 1) and q = target - i r, 1 - clamp(|origin - q| / |outerBound -
    // innerBound|, 0, 1). An inner bound at the origin takes r = 1; bounds of zero width give 1
    // where that distance is 0 and 0 elsewhere.
    static float DBF(engine::Vector3 origin, engine::Vector3 target, engine::Vector3 outerBound,
                     engine::Vector3 innerBound);
    // DBF between a lower (1) and an upper (0) bound.
    static float SingleAxisDBF(engine::Vector3 origin, engine::Vector3 target, engine::Vector3 upperBound,
                               engine::Vector3 lowerBound);
    static engine::Vector3 Vector3Abs(engine::Vector3 v);
    // Signed distances: negative inside.
    static float SphereSDF(engine::Vector3 p, float s);
    // A box of half size b about the origin.
    static float BoxSDF(engine::Vector3 p, engine::Vector3 b);
    // The plane (n.x, n.y, n.z) . p + n.w = 0.
    static float PlaneSDF(engine::Vector3 p, engine::Vector4 n);
    static float intersectSDF(float distA, float distB);
    static float unionSDF(float distA, float distB);
    static float differenceSDF(float distA, float distB);
};

}  // namespace kq::art

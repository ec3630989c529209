/*
 * Small stateless maths helpers: distance-based falloff weights between two bounds, and signed
 * distances to simple shapes, negative inside, with operations to combine them.
 */
#include "presentation/art/BasisFunctions.hpp"

#include <algorithm>
#include <cmath>

namespace kq::art {

// With origin 0, innerBound 2, outerBound 4 and target 3 on one axis, r is capped at 1, q is 1,
// distance 1 and width 2, so the weight is 0.5. A target towards innerBound and no farther than it
// gives 1.
float BasisFunctions::DBF(engine::Vector3 origin, engine::Vector3 target, engine::Vector3 outerBound,
                          engine::Vector3 innerBound) {
    const engine::Vector3 i = innerBound - origin;
    const float innerLength = i.Magnitude();
    const float r = innerLength == 0.0f ? 1.0f : std::min((target - origin).Magnitude() / innerLength, 1.0f);
    const engine::Vector3 q = target - i * r;
    const float distance = (origin - q).Magnitude();
    const float width = (outerBound - innerBound).Magnitude();
    if (width == 0.0f) return distance == 0.0f ? 1.0f : 0.0f;
    return 1.0f - std::clamp(distance / width, 0.0f, 1.0f);
}

float BasisFunctions::SingleAxisDBF(engine::Vector3 origin, engine::Vector3 target, engine::Vector3 upperBound,
                                    engine::Vector3 lowerBound) {
    // The ratio is a length over a length, never below 0: the same falloff as DBF.
    return DBF(origin, target, upperBound, lowerBound);
}

engine::Vector3 BasisFunctions::Vector3Abs(engine::Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

float BasisFunctions::SphereSDF(engine::Vector3 p, float s) { return p.Magnitude() - s; }

// b holds half extents. For b (1, 1, 1), p (3, 0, 0) gives 2 from the outside term, and the centre
// gives -1 from the inside term.
float BasisFunctions::BoxSDF(engine::Vector3 p, engine::Vector3 b) {
    const engine::Vector3 d = Vector3Abs(p) - b;
    const float outside = engine::Vector3::Max(d, engine::Vector3::Zero()).Magnitude();
    const float inside = std::min(std::max({d.x, d.y, d.z}), 0.0f);
    return outside + inside;
}

// The result is a true distance only when the normal in n has length 1.
float BasisFunctions::PlaneSDF(engine::Vector3 p, engine::Vector4 n) {
    return engine::Vector3::Dot(p, n.XYZ()) + n.w;
}

float BasisFunctions::intersectSDF(float distA, float distB) { return std::max(distA, distB); }
float BasisFunctions::unionSDF(float distA, float distB) { return std::min(distA, distB); }
// Negating distB swaps its inside and outside, which cuts B out of A.
float BasisFunctions::differenceSDF(float distA, float distB) { return std::max(distA, -distB); }

}  // namespace kq::art

#pragma once
// Normalised linear interpolation of two rotations, the short way round: t = 0 gives a, 1 gives b.
#include <cmath>

#include "platform/engine/Math.hpp"

namespace engine {

inline Quaternion Nlerp(Quaternion a, Quaternion b, float t) {
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    const float sign = dot < 0.0f ? -1.0f : 1.0f;
    Quaternion q{a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
                 a.w + (sign * b.w - a.w) * t};
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length <= 0.0f) return Quaternion::Identity();
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

}  // namespace engine

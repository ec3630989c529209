#pragma once
// Cubic Hermite keyframe evaluation, shared by tuning curves and animation clips. Keys are sorted
// by time and carry time, value, inTangent and outTangent (slopes in value per unit of time);
// outside the keys the first or last value holds.
#include <algorithm>
#include <span>

namespace engine {

template <class Key>
float EvaluateHermite(std::span<const Key> keys, float t) {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The first key after t; the segment runs from the key before it.
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), t, [](float time, const Key& key) { return time < key.time; });
    const Key& k0 = *(after - 1);
    const Key& k1 = *after;
    const float dt = k1.time - k0.time;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace engine

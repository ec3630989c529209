/*
 * The signed wrap builds on the unsigned one: reduce to [0, 360) first, then shift the upper half
 * down by a full turn.
 */
#include "foundation/utils/MathExtensions.hpp"

#include <cmath>
#include <numbers>

namespace kq::lib {

bool MathExtensions::IsNaN(const engine::Vector3& vector) {
    return std::isnan(vector.x) || std::isnan(vector.y) || std::isnan(vector.z);
}

float MathExtensions::WrapAngleTo360(float angle) {
    float wrapped = std::fmod(angle, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // -1e-6 % 360 + 360 rounds to 360 in float; keep the promise of [0, 360).
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

float MathExtensions::WrapAngleTo180(float angle) {
    const float wrapped = WrapAngleTo360(angle);
    // 270 becomes -90, while exactly 180 stays 180.
    return wrapped > 180.0f ? wrapped - 360.0f : wrapped;
}

}  // namespace kq::lib

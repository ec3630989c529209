#pragma once
// Small maths on angles and vectors.
#include "platform/engine/Math.hpp"

namespace kq::lib {

class MathExtensions {
public:
    // True when any component is not a number.
    static bool IsNaN(const engine::Vector3& vector);
    // The angle in [0, 360).
    static float WrapAngleTo360(float angle);
    // The angle in (-180, 180].
    static float WrapAngleTo180(float angle);
};

}  // namespace kq::lib

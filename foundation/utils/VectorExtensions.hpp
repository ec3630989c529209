#pragma once
// Small maths on the engine's vectors.
#include "platform/engine/Math.hpp"

namespace kq::lib {

class VectorExtensions {
public:
    // (x, y, z) -> (z, x, y) to the right, (y, z, x) to the left.
    static engine::Vector3Int Shift(const engine::Vector3Int& vector, bool right);
    // Clockwise rotation by `angle` degrees: (x cos a + y sin a, y cos a - x sin a).
    static engine::Vector2 Rotate(const engine::Vector2& input, float angle);
};

}  // namespace kq::lib

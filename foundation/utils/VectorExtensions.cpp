/*
 * Stateless component shuffles and rotation; a left Shift undoes a right one, so (1, 2, 3) goes to
 * (3, 1, 2) and back.
 */
#include "foundation/utils/VectorExtensions.hpp"

#include <cmath>
#include <numbers>

namespace kq::lib {

engine::Vector3Int VectorExtensions::Shift(const engine::Vector3Int& vector, bool right) {
    return right ? engine::Vector3Int{vector.z, vector.x, vector.y} : engine::Vector3Int{vector.y, vector.z, vector.x};
}

engine::Vector2 VectorExtensions::Rotate(const engine::Vector2& input, float angle) {
    // The trigonometric functions take radians. With 90 degrees, (1, 0) turns to (0, -1) up to
    // rounding.
    const float radians = angle * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    return {input.x * c + input.y * s, input.y * c - input.x * s};
}

}  // namespace kq::lib

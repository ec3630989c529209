/*
 * Splits a matrix into rotation, position and scale by reading its columns.
 */
#include "presentation/art/MatrixExtensions.hpp"

#include "presentation/art/RigMath.hpp"

namespace kq::art {

// Column 0 is not read, so a mirrored x axis does not show in the rotation.
engine::Quaternion MatrixExtensions::ExtractRotation(const engine::Matrix4x4& matrix) {
    const engine::Vector3 forward = matrix.GetColumn(2).XYZ();
    const engine::Vector3 upwards = matrix.GetColumn(1).XYZ();
    return Normalized(engine::Quaternion::LookRotation(forward, upwards));
}

engine::Vector3 MatrixExtensions::ExtractPosition(const engine::Matrix4x4& matrix) {
    return {matrix(0, 3), matrix(1, 3), matrix(2, 3)};
}

// Lengths carry no sign: an axis scaled by -2 reads as 2.
engine::Vector3 MatrixExtensions::ExtractScale(const engine::Matrix4x4& matrix) {
    return {matrix.GetColumn(0).Magnitude(), matrix.GetColumn(1).Magnitude(), matrix.GetColumn(2).Magnitude()};
}

}  // namespace kq::art

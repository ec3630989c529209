/*
 * Builds quaternions from directions and angles, and applies, inverts and combines them. Rotations
 * are expected to have unit length, which the builders produce up to rounding; only the inverse
 * allows for another length.
 */
#include "platform/engine/Math.hpp"

namespace engine {

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    // Normalized returns exact zero for very short vectors, which makes the exact comparison
    // enough here and for the right axis below.
    if (f.SqrMagnitude() == 0.0f) return Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.SqrMagnitude() == 0.0f) {
        // forward is parallel to up: pick any right axis.
        r = Vector3::Cross(Vector3::Right(), f).SqrMagnitude() > 0.0f ? Vector3::Right() : Vector3::Forward();
        // The double cross product strips from r its part along f. With forward and up both (0, 1,
        // 0), r comes out as (1, 0, 0).
        r = Vector3::Cross(Vector3::Cross(f, r), f).Normalized();
    }
    const Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix columns are r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch takes the root for a component that is not near zero, because the other three
    // are divided by s. No rotation has trace 3, so s = 4 and w = 1; a half turn about y has trace
    // -1 and reaches the m11 branch, where s = 4 and y = 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (m21 - m12) / s;
        q.y = (m02 - m20) / s;
        q.z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q.w = (m21 - m12) / s;
        q.x = 0.25f * s;
        q.y = (m01 + m10) / s;
        q.z = (m02 + m20) / s;
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q.w = (m02 - m20) / s;
        q.x = (m01 + m10) / s;
        q.y = 0.25f * s;
        q.z = (m12 + m21) / s;
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q.w = (m10 - m01) / s;
        q.x = (m02 + m20) / s;
        q.y = (m12 + m21) / s;
        q.z = 0.25f * s;
    }
    return q;
}

Quaternion Quaternion::AngleAxisZ(float degrees) {
    // Dividing by 360 rather than 180 converts to radians and halves the angle in one step.
    const float half = degrees * 3.14159265358979f / 360.0f;
    return {0.0f, 0.0f, std::sin(half), std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 degrees) {
    const float toHalfRadians = 3.14159265358979f / 360.0f;
    const float hx = degrees.x * toHalfRadians;
    const float hy = degrees.y * toHalfRadians;
    const Quaternion aboutX{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
    const Quaternion aboutY{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
    // The rightmost factor acts first, so reordering these changes the rotation.
    return aboutY * aboutX * AngleAxisZ(degrees.z);
}

Vector3 Quaternion::Rotate(Vector3 v) const {
    const Vector3 q{x, y, z};
    // A shorter form of q * v * inverse(q), valid for unit length. A quarter turn about z on (1,
    // 0, 0) gives t = (0, 1.414, 0) and the result (0, 1, 0).
    const Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::Inverse() const {
    const float n = x * x + y * y + z * z + w * w;
    // An all-zero quaternion has no inverse, and dividing by its norm would fill the result with
    // NaN.
    if (n <= 0.0f) return Identity();
    return {-x / n, -y / n, -z / n, w / n};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

std::ostream& operator<<(std::ostream& os, const Vector2& v) { return os << "(" << v.x << ", " << v.y << ")"; }
std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
std::ostream& operator<<(std::ostream& os, const Vector2Int& v) { return os << "(" << v.x << ", " << v.y << ")"; }
std::ostream& operator<<(std::ostream& os, const Vector3Int& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

}  // namespace engine

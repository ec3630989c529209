/*
 * Supplies the quaternion arithmetic and transform turns that the rig components build on. Dot and
 * Normalized underlie both interpolations, which take the shorter arc and return unit quaternions.
 * The transform operations write straight to the transform they are given.
 */
#include "presentation/art/RigMath.hpp"

#include <algorithm>
#include <cmath>

namespace kq::art {

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
}

float Dot(engine::Quaternion a, engine::Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

engine::Quaternion Normalized(engine::Quaternion q) {
    const float length = std::sqrt(Dot(q, q));
    // Written as a negated test so that a NaN length also ends in the identity.
    if (!(length > 1e-6f)) return engine::Quaternion::Identity();
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

engine::Quaternion AngleAxis(float degrees, engine::Vector3 axis) {
    const engine::Vector3 unit = axis.Normalized();
    if (unit.SqrMagnitude() == 0.0f) return engine::Quaternion::Identity();
    // A quaternion holds half the angle: 90 degrees about y becomes (0, 0.707, 0, 0.707).
    const float half = degrees * kDegreesToRadians * 0.5f;
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

engine::Quaternion Lerp(engine::Quaternion a, engine::Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // q and -q are the same rotation: interpolate towards the one on a's side.
    const float side = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float s = 1.0f - t;
    return Normalized({a.x * s + b.x * side * t, a.y * s + b.y * side * t, a.z * s + b.z * side * t,
                       a.w * s + b.w * side * t});
}

engine::Quaternion Slerp(engine::Quaternion a, engine::Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float cosine = Dot(a, b);
    if (cosine < 0.0f) {
        // Negating all four components keeps the rotation but makes the arc to it the shorter one.
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    // Nearly the same rotation: the arc is a line, and sin of its angle too small to divide by.
    if (cosine > 0.9995f) return Lerp(a, b, t);
    const float angle = std::acos(std::min(cosine, 1.0f));
    // The weights need not add up to 1: for a cosine of 0.707 and t = 0.5, both are about 0.541.
    const float sa = std::sin((1.0f - t) * angle) / std::sin(angle);
    const float sb = std::sin(t * angle) / std::sin(angle);
    return Normalized({a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb});
}

engine::Vector3 LerpClamped(engine::Vector3 a, engine::Vector3 b, float t) {
    return engine::Vector3::Lerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

void LookAt(engine::Transform& transform, engine::Vector3 worldPoint, engine::Vector3 worldUp) {
    const engine::Vector3 forward = worldPoint - transform.Position();
    // Closer than about 1e-6 units there is no usable direction to look along.
    if (forward.SqrMagnitude() < 1e-12f) return;
    transform.SetRotation(engine::Quaternion::LookRotation(forward, worldUp));
}

void RotateSelf(engine::Transform& transform, engine::Vector3 eulerDegrees) {
    // Multiplying on the right turns about the transform's own axes; RotateAround multiplies on
    // the left to turn about a world axis.
    transform.SetLocalRotation(transform.LocalRotation() * engine::Quaternion::Euler(eulerDegrees));
}

void RotateAround(engine::Transform& transform, engine::Vector3 point, engine::Vector3 axis, float degrees) {
    const engine::Quaternion turn = AngleAxis(degrees, axis);
    // The offset from the point is what turns: from the origin, 180 degrees about up through (1,
    // 0, 0) leads to (2, 0, 0).
    transform.SetPosition(point + turn.Rotate(transform.Position() - point));
    transform.SetRotation(turn * transform.Rotation());
}

}  // namespace kq::art

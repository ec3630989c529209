#pragma once
// Rotation helpers the rig solvers share: quaternion interpolation and axis rotations, and the
// look-at and rotate operations on transforms. Angles are in degrees.
#include "platform/engine/Math.hpp"
#include "platform/engine/Transform.hpp"

namespace kq::art {

float Dot(engine::Quaternion a, engine::Quaternion b);
// The unit quaternion of q; the identity when q has (almost) no length.
engine::Quaternion Normalized(engine::Quaternion q);
// The rotation of degrees about axis; the identity for a zero axis.
engine::Quaternion AngleAxis(float degrees, engine::Vector3 axis);
// Normalised linear interpolation along the shorter arc, t clamped to 0..1.
engine::Quaternion Lerp(engine::Quaternion a, engine::Quaternion b, float t);
// Spherical interpolation along the shorter arc at constant angular speed, t clamped to 0..1.
engine::Quaternion Slerp(engine::Quaternion a, engine::Quaternion b, float t);
// Linear interpolation with t clamped to 0..1.
engine::Vector3 LerpClamped(engine::Vector3 a, engine::Vector3 b, float t);

// Turns the transform so that its forward axis points at the world point, its up axis as close
// to worldUp as it can; a point at the transform's own position leaves it as it is.
void LookAt(engine::Transform& transform, engine::Vector3 worldPoint, engine::Vector3 worldUp);
// Rotates by Euler degrees in the transform's own space (local rotation x the Euler rotation).
void RotateSelf(engine::Transform& transform, engine::Vector3 eulerDegrees);
// Rotates the transform about a world axis through a world point: its position orbits the point
// and its world rotation turns by the same angle.
void RotateAround(engine::Transform& transform, engine::Vector3 point, engine::Vector3 axis, float degrees);

}  // namespace kq::art

/*
 * Moves a camera towards a stored target and turns it towards a point or back to its base
 * rotation, once per frame in LateUpdate. The setters change only the target, the limits and the
 * look-at point; the transform follows later, and velocity carries the smoothing from one frame to
 * the next.
 */
#include "ui/hud/CameraView.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/Transform.hpp"

namespace qb::ui::metagame {

using engine::Quaternion;
using engine::Vector3;

void CameraView::Awake() {
    const Vector3 position = GetGameObject().GetTransform().Position();
    cameraTarget = position;
    basePosition = position;
    // Both limits start at the camera's own height, so borders set before Awake are overwritten
    // here.
    topPositionY = position.y;
    bottomPositionY = position.y;
    baseRotation = GetGameObject().GetTransform().Rotation();
}

// The current target is not clamped here; the new limits act at the next MoveTargetPosition or
// ReturnToRail. SetTargetPosition does not apply them.
void CameraView::SetVerticalScrollBorders(float top, float bottom) {
    topPositionY = top;
    bottomPositionY = bottom;
}

void CameraView::ContainCameraTargetInBounds() {
    if (cameraTarget.y > topPositionY) cameraTarget.y = topPositionY;
    if (cameraTarget.y < bottomPositionY) cameraTarget.y = bottomPositionY;
}

void CameraView::MoveTargetPosition(Vector3 delta) {
    cameraTarget = cameraTarget + delta;
    ContainCameraTargetInBounds();
}

void CameraView::ReturnToRail() {
    cameraTarget.x = basePosition.x;
    cameraTarget.z = basePosition.z;
    ContainCameraTargetInBounds();
}

Vector3 CameraView::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                               float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates e^-x without calling exp: x = 1 gives 1 / 2.715, about 0.368.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    // Shortening the offset is what caps the speed: with 35 units per second and 0.2 s, a target
    // farther than 7 units is treated as 7 units away.
    if (change.SqrMagnitude() > maxChange * maxChange) change = change.Normalized() * maxChange;
    const Vector3 clampedTarget = current - change;
    const Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    Vector3 output = clampedTarget + (change + temp) * exp;
    // Never past the target.
    const Vector3 toTarget = target - current;
    const Vector3 past = output - target;
    // A positive dot product means the step went beyond the target. The output snaps to it, and as
    // both are then equal the velocity becomes zero.
    if (toTarget.x * past.x + toTarget.y * past.y + toTarget.z * past.z > 0.0f) {
        output = target;
        velocity = (output - target) * (1.0f / std::max(deltaTime, 1e-6f));
    }
    return output;
}

Quaternion CameraView::Slerp(Quaternion a, Quaternion b, float t) {
    // A slow frame of 0.2 s at speed 9 gives 1.8, which is held to 1 so the turn ends at b.
    t = std::clamp(t, 0.0f, 1.0f);
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negative are the same rotation; flipping the sign takes the shorter
    // arc.
    if (dot < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa = 1.0f - t;
    float wb = t;
    // For nearly equal rotations sinTheta approaches zero, so the linear weights stay and the
    // normalisation below corrects the length.
    if (dot < 0.9995f) {
        const float theta = std::acos(dot);
        const float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    Quaternion q{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
    const float norm = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (norm > 0.0f) q = {q.x / norm, q.y / norm, q.z / norm, q.w / norm};
    return q;
}

void CameraView::LateUpdate() {
    auto& transform = GetGameObject().GetTransform();
    const float dt = engine::Time::DeltaTime();
    const Vector3 before = transform.Position();
    // The limit is compared with a squared distance, so 0.0004 means 0.02 units; nearer than that
    // the camera rests.
    if ((before - cameraTarget).SqrMagnitude() > maxSqrtDelta)
        transform.SetPosition(SmoothDamp(before, cameraTarget, velocity, smoothTime, cameraMaxSpeed, dt));
    const bool noLookAt = lookAtPosition.x == 0.0f && lookAtPosition.y == 0.0f && lookAtPosition.z == 0.0f;
    const Quaternion wanted = noLookAt ? baseRotation : Quaternion::LookRotation(lookAtPosition - transform.Position());
    transform.SetRotation(Slerp(transform.Rotation(), wanted, rotationSpeed * dt));
    const float z = transform.Position().z;
    // With a base z of 10, a camera at z 5 reports 5 / 20 = 0.25.
    if (OnCameraDepthChanged && z != before.z)
        OnCameraDepthChanged(std::clamp((basePosition.z - z) / distanceToForeground, 0.0f, 1.0f));
}

}  // namespace qb::ui::metagame

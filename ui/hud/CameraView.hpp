#pragma once
// The village camera: after every update it moves towards its target with critically damped
// smoothing (0.2 s, at most 35 units per second) while the squared distance exceeds 0.0004,
// turns towards its look-at point (its base rotation when the point is zero) by a spherical
// interpolation of rotationSpeed x frame time, and reports its depth when its z changed. The
// target's y is held between the vertical limits by the operations that say so.
#include <functional>

#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"

namespace qb::ui::metagame {

class CameraView : public engine::Component {
public:
    static constexpr float maxSqrtDelta = 0.0004f;
    static constexpr float smoothTime = 0.2f;
    static constexpr float cameraMaxSpeed = 35.0f;
    static constexpr float distanceToForeground = 20.0f;

    float topPositionY = 0.0f;
    float bottomPositionY = 0.0f;
    engine::Vector3 basePosition{};
    engine::Quaternion baseRotation = engine::Quaternion::Identity();
    engine::Vector3 cameraTarget{};
    engine::Vector3 lookAtPosition{};
    float rotationSpeed = 9.0f;
    engine::Vector3 velocity{};
    // Raised with clamp01((base z - z) / distanceToForeground) in frames where z changed.
    std::function<void(float)> OnCameraDepthChanged;

    void SetVerticalScrollBorders(float top, float bottom);
    void MoveTargetPosition(engine::Vector3 delta);
    void ContainCameraTargetInBounds();
    void SetTargetPosition(engine::Vector3 position) { cameraTarget = position; }
    void SetLookAtPosition(engine::Vector3 position) { lookAtPosition = position; }
    void ResetLookAtPosition() { lookAtPosition = {}; }
    void ReturnToRail();

    // Critically damped smoothing of a point, its speed capped (the vector form of SmoothDamp).
    static engine::Vector3 SmoothDamp(engine::Vector3 current, engine::Vector3 target, engine::Vector3& velocity,
                                      float smoothTime, float maxSpeed, float deltaTime);
    static engine::Quaternion Slerp(engine::Quaternion a, engine::Quaternion b, float t);

protected:
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace qb::ui::metagame

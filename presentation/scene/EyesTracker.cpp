/*
 * Starting and stopping only set the target and run a tween on intensity_; the bones are turned in
 * LateUpdate, which reads that intensity each time it runs. Stopping leaves target_ set, so the
 * eyes keep following it while the turn fades, and LateUpdate returns early once the intensity is
 * 0. poses_ runs parallel to elements and holds the last rotation written to each bone.
 */
#include "presentation/scene/EyesTracker.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/utils/MathExtensions.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/QuaternionLerp.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::bubbleshooter::view {
namespace {

constexpr float RadiansToDegrees = 57.29578f;
constexpr float HalfPi = 1.57079632679f;

using engine::Nlerp;

}  // namespace

engine::Vector2 EyesTracker::LookAngles(engine::Vector3 v) {
    const float absY = std::fabs(v.y);
    // max(1, v.z) / 0 is +infinity, whose arctangent is 90°: no special case needed here.
    const float a = std::atan(std::max(1.0f, v.z) / absY);
    // A z below 1 counts as 1. For v = (1, -1, 1) the arctangent is 45°, so pitch is 90 - 45 = 45°
    // and yaw 45°; with y = 1 the pitch is -45°.
    const float pitch = v.y < 0.0f ? HalfPi - a : a - HalfPi;
    float yaw = 0.0f;
    if (absY > 0.0f) {
        yaw = std::atan(v.x / absY);
    } else if (v.x != 0.0f) {
        yaw = std::copysign(HalfPi, v.x);  // straight to the side
    }  // 0 / 0 (the target at the viewer's origin line): no turn rather than NaN
    return {lib::MathExtensions::WrapAngleTo180(pitch * RadiansToDegrees),
            lib::MathExtensions::WrapAngleTo180(yaw * RadiansToDegrees)};
}

void EyesTracker::SetIntensity(float value) { intensity_ = std::clamp(value, 0.0f, 1.0f); }

bool EyesTracker::IsTracking() const {
    return target_.Get() != nullptr && intensity_ >= std::numeric_limits<float>::denorm_min();
}

void EyesTracker::FadeTo(float from, float to) {
    // The old fade goes first, or two tweens would both write intensity_.
    transitionTween_.Kill();
    SetIntensity(from);
    transitionTween_ = tween::To<float>([this] { return intensity_; }, [this](float v) { SetIntensity(v); }, to,
                                        transitionTime)
                           .SetLink(Token());
}

void EyesTracker::StartTracking(engine::Transform* target) {
    // A null target empties the reference: the fade still runs, but IsTracking stays false and no
    // bone is turned.
    target_ = target == nullptr ? engine::ObjectRef<engine::GameObject>()
                                : engine::ObjectRef<engine::GameObject>(&target->GetGameObject());
    FadeTo(0.0f, 1.0f);
}

void EyesTracker::StopTracking() { FadeTo(1.0f, 0.0f); }

void EyesTracker::LateUpdate() {
    if (!IsTracking() || viewer == nullptr) return;
    const engine::Vector3 v = viewer->InverseTransformPoint(target_->GetTransform().Position());
    const auto angles = LookAngles(v);
    float pitch = angles.x;
    float yaw = angles.y;
    poses_.resize(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        const auto& element = elements[i];
        // Limits must not be negative, since std::clamp needs low <= high. Clamping comes before
        // the null check, so an element without a transform still narrows the angles for those
        // after it.
        pitch = std::clamp(pitch, -element.verticalLimitAngle, element.verticalLimitAngle);
        yaw = std::clamp(yaw, -element.horizontalLimitAngle, element.horizontalLimitAngle);
        if (element.transform == nullptr) continue;
        auto& pose = poses_[i];
        const auto now = element.transform->LocalRotation();
        if (!pose.known || !(now == pose.written)) pose.base = now;  // the animation wrote the bone
        pose.known = true;
        const auto turn = Nlerp(engine::Quaternion::Identity(), engine::Quaternion::Euler({pitch, yaw, 0.0f}), intensity_);
        pose.written = pose.base * turn;
        element.transform->SetLocalRotation(pose.written);
    }
}

}  // namespace kq::qb::bubbleshooter::view

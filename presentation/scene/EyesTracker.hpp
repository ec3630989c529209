#pragma once
// Turns eye bones towards a target within angle limits, fading in and out. Runs in LateUpdate,
// after the frame's animation: with v the target in the viewer's local space, pitch is
// atan(max(1, v.z) / |v.y|) folded about 90° and yaw atan(v.x / |v.y|) (0 when the target is
// straight ahead of the viewer's origin, ±90° when v.y is 0), both in degrees. Each element
// clamps them to its own limits, in list order, the clamped values carrying over to the next
// element, and turns its bone by the rotation (pitch, yaw, 0) blended from none by the intensity.
// The turn is made on top of the bone's pose of the frame: the animation's when a clip wrote the
// bone since the last frame, else the pose the tracker found (so a bone no clip animates does not
// turn further every frame).
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/tween/Tween.hpp"

namespace kq::qb::bubbleshooter::view {

class EyesTracker final : public engine::Component {
public:
    struct Element {
        engine::Transform* transform = nullptr;
        float horizontalLimitAngle = 0.0f;
        float verticalLimitAngle = 0.0f;
    };

    std::vector<Element> elements;
    float transitionTime = 0.0f;
    engine::Transform* viewer = nullptr;

    void StartTracking(engine::Transform* target);
    void StopTracking();
    float Intensity() const { return intensity_; }
    void SetIntensity(float value);
    void OnChangeIntensity(float value) { SetIntensity(value); }
    bool IsTracking() const;
    engine::Transform* Target() const { return target_.Get() == nullptr ? nullptr : &target_->GetTransform(); }

    // The pitch and yaw (degrees) towards a point in the viewer's local space, before the limits.
    static engine::Vector2 LookAngles(engine::Vector3 v);

    void LateUpdate() override;

protected:
    void OnDestroy() override { transitionTween_.Kill(); }

private:
    void FadeTo(float from, float to);

    struct Pose {
        engine::Quaternion base;
        engine::Quaternion written;
        bool known = false;
    };

    float intensity_ = 0.0f;
    engine::ObjectRef<engine::GameObject> target_;
    tween::Tween transitionTween_;
    std::vector<Pose> poses_;
};

}  // namespace kq::qb::bubbleshooter::view

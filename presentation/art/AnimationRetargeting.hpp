#pragma once
// Plays animations made for another skeleton on this rig: per bone, the animated local position
// is moved towards a target the bone's retargeting method gives and scaled by a bone-length
// compensation, and the local rotation is turned by a baked delta, each by 1 - the share of the
// pose that clips made for this rig have (scaledAnimationWeight). Runs after animation
// (LateUpdate, called by the frame's late hook).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/animation/AnimatorComponent.hpp"
#include "platform/animation/AnimatorController.hpp"
#include "platform/animation/AnimatorOverrideController.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/engine/Transform.hpp"

namespace kq::art {

// The baked retargeting of one source skeleton onto one destination skeleton. Every per-bone
// array is indexed alike, in the order of the destination's transforms listed depth first from
// its root (the root first). The skeletons are named by their root objects' names.
struct AnimationRetargetingAsset {
    enum class TransRetargetOptions { skeleton = 0, animation = 1, scaled = 2, relative = 3, bindDelta = 4 };

    std::string Source;
    std::vector<engine::Vector3> srcBindPosePositions;
    std::string Dest;
    std::vector<std::string> DestJoints;
    std::vector<engine::Vector3> destBindPosePositions;
    std::vector<engine::Vector3> PositionDeltas;
    std::vector<TransRetargetOptions> transRetargetingMethod;
    std::vector<engine::Quaternion> RotationDeltas;
    std::vector<float> scaleDeltas;
    bool isBaked = false;

    void Bake() { isBaked = true; }
    bool IsBaked() const { return isBaked; }
    // Unbakes it and drops the position and rotation deltas.
    void Clear();

    // The asset as data: the fields by name, the methods as integers, rotations as {x, y, z, w}.
    // False (logged) when a member has the wrong shape.
    static bool Read(const nlohmann::json& data, AnimationRetargetingAsset& into);
};

class AnimationRetargetingRuntime : public engine::Component {
public:
    std::shared_ptr<const AnimationRetargetingAsset> retargetAsset;
    engine::Vector3 m_HipScaleAdjustment;
    anim::Animator* animator = nullptr;
    std::shared_ptr<const anim::AnimatorController> animController;
    std::shared_ptr<const anim::AnimatorOverrideController> animOverrideController;
    std::vector<std::string> clips2Override;  // lower-case clip names
    std::vector<engine::ObjectRef<engine::Transform>> bones;
    bool doTransistionCompensation = true;
    bool transitionFromOverride = false;
    bool transitionToOverride = false;
    float scaledAnimationWeight = 0.0f;
    std::vector<anim::AnimatorClipInfo> animatorClipInfo;
    std::vector<anim::AnimatorClipInfo> animatorNextClipInfo;
    float weightA = 0.0f;
    float weightB = 0.0f;
    float boneScaleValue = 0.0f;
    float boneLengthTransitionBlend = 0.0f;
    float defaultBlendedValue = 0.0f;
    float currentCompensation = 1.0f;

    // Adds the lower-case name of every replacement clip the override controller sets: those
    // are the clips made for this rig, and the clip infos name the clip that plays.
    void GetOverrideClips();
    // The share of layer 0's pose that clips made for this rig have.
    void SetAnimationWeight();
    void RetargetAnimation();
    // boneScale is not used.
    void BlendRetargeting(engine::Transform& bone, float weight, float boneScale, float scaleCompensation,
                          engine::Vector3 retargetPosition);
    void BlendRotationRetargeting(engine::Transform& bone, engine::Quaternion retargetRotation);
    // boneLengthThis over the length the blend of the two skeletons' bones gives with the last
    // blend weights; 1 when that length is 0 or not finite (before any blend both weights are 0).
    float ScaleCompensation(float boneLengthThis, float boneLengthOther, float boneScale);

    void LateUpdate() override;

protected:
    // Takes the animator and controller of its object and lists the destination's bones.
    void Awake() override;
};

}  // namespace kq::art

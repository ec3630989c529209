/*
 * Adapts the pose the animator has just written to a skeleton with other bone lengths. Awake takes
 * the controller, collects the override clips' names and lists the bones under the asset's Dest.
 * LateUpdate then works out how much of layer 0 comes from those clips, as scaledAnimationWeight,
 * and walks the bones, retargeting them by the remaining share. Asset arrays and bone list are
 * joined by index alone, so their order must agree. weightA and weightB are shared state: a blend
 * writes them and the next ScaleCompensation reads them.
 */
#include "presentation/art/AnimationRetargeting.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "presentation/art/RigMath.hpp"

namespace kq::art {
namespace {

// Names are lowered both when collected and when looked up, so the match ignores case. The lambda
// takes unsigned char because std::tolower is undefined for most negative values.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsFinite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Lists a parent before its children and finishes one child's subtree before the next. The
// position in this list is the index into the asset's per-bone arrays, so another order would pair
// bones with the wrong data.
void DepthFirst(engine::Transform& from, std::vector<engine::ObjectRef<engine::Transform>>& into) {
    into.emplace_back(&from);
    for (int i = 0; i < from.ChildCount(); ++i) DepthFirst(from.GetChild(i), into);
}

engine::Vector3 ReadVector(const nlohmann::json& v) {
    return {v.value("x", 0.0f), v.value("y", 0.0f), v.value("z", 0.0f)};
}

}  // namespace

void AnimationRetargetingAsset::Clear() {
    isBaked = false;
    PositionDeltas.clear();
    RotationDeltas.clear();
}

// Fills a local asset and moves it out as the last step, so a failure halfway leaves into as it
// was. Missing fields give empty or default values and are no error. Array lengths are not
// compared here, which is why RetargetAnimation checks its index against them.
bool AnimationRetargetingAsset::Read(const nlohmann::json& data, AnimationRetargetingAsset& into) {
    try {
        AnimationRetargetingAsset asset;
        asset.Source = data.value("Source", std::string());
        asset.Dest = data.value("Dest", std::string());
        asset.DestJoints = data.value("DestJoints", std::vector<std::string>());
        const auto vectors = [&data](const char* field, std::vector<engine::Vector3>& list) {
            if (!data.contains(field)) return;
            for (const auto& v : data.at(field)) list.push_back(ReadVector(v));
        };
        vectors("srcBindPosePositions", asset.srcBindPosePositions);
        vectors("destBindPosePositions", asset.destBindPosePositions);
        vectors("PositionDeltas", asset.PositionDeltas);
        if (data.contains("transRetargetingMethod")) {
            for (const auto& m : data.at("transRetargetingMethod")) {
                const int method = m.get<int>();
                // The switch in RetargetAnimation has no default branch, so a number outside 0 to
                // 4 is refused before the cast: a 5 fails the whole read.
                if (method < 0 || method > 4) throw std::out_of_range("transRetargetingMethod " + std::to_string(method));
                asset.transRetargetingMethod.push_back(static_cast<TransRetargetOptions>(method));
            }
        }
        if (data.contains("RotationDeltas")) {
            for (const auto& r : data.at("RotationDeltas")) {
                asset.RotationDeltas.push_back({r.value("x", 0.0f), r.value("y", 0.0f), r.value("z", 0.0f), r.value("w", 1.0f)});
            }
        }
        asset.scaleDeltas = data.value("scaleDeltas", std::vector<float>());
        asset.isBaked = data.value("isBaked", false);
        into = std::move(asset);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("AnimationRetargetingAsset cannot be read: ") + e.what());
        return false;
    }
}

void AnimationRetargetingRuntime::Awake() {
    auto* component = GetGameObject().GetComponent<anim::AnimatorComponent>();
    animator = component != nullptr ? &component->GetAnimator() : nullptr;
    animController = animator != nullptr ? animator->SharedController() : nullptr;
    animOverrideController = std::dynamic_pointer_cast<const anim::AnimatorOverrideController>(animController);
    bones.clear();
    if (retargetAsset) {
        // If nothing is found under the name Dest, bones stays empty and LateUpdate does nothing.
        if (engine::Transform* root = GetTransform().Find(retargetAsset->Dest)) DepthFirst(*root, bones);
    }
    if (animOverrideController) GetOverrideClips();
}

void AnimationRetargetingRuntime::GetOverrideClips() {
    if (!animOverrideController) return;
    for (const anim::AnimationClipPair& pair : animOverrideController->GetOverrides()) {
        if (pair.overrideClip) clips2Override.push_back(Lower(pair.overrideClip->Name()));
    }
}

void AnimationRetargetingRuntime::LateUpdate() {
    if (!animController || bones.empty() || !retargetAsset) return;
    SetAnimationWeight();
    RetargetAnimation();
}

// Outside a transition the weight is 1 or 0. During one it is the weight of the listed side, so
// leaving a listed clip at 0.7 for an unlisted one gives 0.7. Two listed clips give 1, because the
// whole blend then comes from clips made for this rig.
void AnimationRetargetingRuntime::SetAnimationWeight() {
    if (animator == nullptr) return;
    animatorClipInfo.clear();
    animatorNextClipInfo.clear();
    if (const auto current = animator->GetCurrentAnimatorClipInfo(0)) animatorClipInfo.push_back(*current);
    if (const auto next = animator->GetNextAnimatorClipInfo(0)) animatorNextClipInfo.push_back(*next);
    if (animatorClipInfo.empty()) return;  // nothing plays: the last weight stays
    const auto listed = [this](const anim::AnimatorClipInfo& info) {
        return info.Clip != nullptr &&
               std::find(clips2Override.begin(), clips2Override.end(), Lower(info.Clip->Name())) != clips2Override.end();
    };
    const bool own = listed(animatorClipInfo.front());
    if (animatorNextClipInfo.empty()) {
        scaledAnimationWeight = own ? 1.0f : 0.0f;
        return;
    }
    transitionFromOverride = own;
    transitionToOverride = listed(animatorNextClipInfo.front());
    if (transitionFromOverride && transitionToOverride) {
        scaledAnimationWeight = 1.0f;
    } else if (transitionFromOverride) {
        scaledAnimationWeight = animatorClipInfo.front().Weight;
    } else if (transitionToOverride) {
        scaledAnimationWeight = animatorNextClipInfo.front().Weight;
    } else {
        scaledAnimationWeight = 0.0f;
    }
}

// With both weights 0.5, lengths 2 and 1 and boneScale 2, blend is 1.5, scale is 0.5 * 2 * 1.5 =
// 1.5, the sum is 0.75 + 1.5 = 2.25 and the result is 2 / 2.25, about 0.89. With weightA 1 and
// weightB 0 the sum is boneLengthThis itself, which gives 1.
float AnimationRetargetingRuntime::ScaleCompensation(float boneLengthThis, float boneLengthOther, float boneScale) {
    const float blend = boneLengthThis * weightA + boneLengthOther * weightB;
    boneLengthTransitionBlend = blend;
    const float scale = weightB * boneScale * blend;
    defaultBlendedValue = weightA * blend + scale;
    // Before the first blend both weights are 0, and a bone of no length blends to 0: no
    // compensation then, rather than a division that sends the bone to infinity or NaN.
    if (defaultBlendedValue == 0.0f || !std::isfinite(defaultBlendedValue)) return 1.0f;
    return boneLengthThis / defaultBlendedValue;
}

// Expects a freshly animated pose: results are written back to the bones, so a second pass over
// the same pose would apply offsets and deltas twice.
void AnimationRetargetingRuntime::RetargetAnimation() {
    const AnimationRetargetingAsset& asset = *retargetAsset;
    using Method = AnimationRetargetingAsset::TransRetargetOptions;
    for (std::size_t i = 0; i < bones.size(); ++i) {
        engine::Transform* bone = bones[i].Get();
        // A bone the asset has no entries for (a rig changed after the bake) is left as animated.
        if (bone == nullptr || i >= asset.destBindPosePositions.size() || i >= asset.srcBindPosePositions.size() ||
            i >= asset.transRetargetingMethod.size() || i >= asset.scaleDeltas.size()) {
            continue;
        }
        const float dst = asset.destBindPosePositions[i].Magnitude();
        const float src = asset.srcBindPosePositions[i].Magnitude();
        // Runs before this bone's blend, so it uses the weights the previous blend left: those of
        // an earlier bone in this pass or, for the first bone, those of the last frame.
        const float compensation = doTransistionCompensation ? ScaleCompensation(dst, src, asset.scaleDeltas[i]) : 1.0f;
        currentCompensation = compensation;
        const engine::Vector3 p = bone->LocalPosition();
        switch (asset.transRetargetingMethod[i]) {
            case Method::skeleton:
                BlendRetargeting(*bone, scaledAnimationWeight, boneScaleValue, compensation, asset.destBindPosePositions[i]);
                break;
            case Method::animation:
                break;
            case Method::scaled:
                BlendRetargeting(*bone, scaledAnimationWeight, boneScaleValue, compensation, p * asset.scaleDeltas[i]);
                // Added after the blend, so neither the weight nor the compensation scales it, and
                // it shifts the bone even at weight 1.
                bone->SetLocalPosition(bone->LocalPosition() + m_HipScaleAdjustment);
                break;
            case Method::relative:
                // The animated offset from the source bind pose is scaled and put onto the
                // destination's: on one axis, p 5, source 4, scale 1.5 and destination 6 give 1 *
                // 1.5 + 6 = 7.5.
                BlendRetargeting(*bone, scaledAnimationWeight, boneScaleValue, compensation,
                                 (p - asset.srcBindPosePositions[i]) * asset.scaleDeltas[i] + asset.destBindPosePositions[i]);
                break;
            case Method::bindDelta:
                if (i < asset.PositionDeltas.size()) {
                    BlendRetargeting(*bone, scaledAnimationWeight, boneScaleValue, compensation, p + asset.PositionDeltas[i]);
                }
                break;
        }
        if (i < asset.RotationDeltas.size()) BlendRotationRetargeting(*bone, asset.RotationDeltas[i]);
    }
}

// weight is the animated position's share: at 0.25, an animated 4 and a target of 8 give 1 + 6 =
// 7, which the compensation then multiplies.
void AnimationRetargetingRuntime::BlendRetargeting(engine::Transform& bone, float weight, float /*boneScale*/,
                                                   float scaleCompensation, engine::Vector3 retargetPosition) {
    weightA = 1.0f - weight;
    weightB = weight;
    const engine::Vector3 position = (bone.LocalPosition() * weightB + retargetPosition * weightA) * scaleCompensation;
    // Any non-finite component (an infinite or NaN compensation) would carry over to every
    // later frame: the bone keeps its position instead.
    if (IsFinite(position)) bone.SetLocalPosition(position);
}

void AnimationRetargetingRuntime::BlendRotationRetargeting(engine::Transform& bone, engine::Quaternion retargetRotation) {
    weightA = 1.0f - scaledAnimationWeight;
    weightB = scaledAnimationWeight;
    const engine::Quaternion r = bone.LocalRotation();
    // The delta stands on the right, so it turns the bone about its own local axes. At
    // scaledAnimationWeight 1, weightA is 0 and the rotation stays as animated.
    bone.SetLocalRotation(Lerp(r, r * retargetRotation, weightA));
}

}  // namespace kq::art

/*
 * Builds a controller by copying the base's parameters and layers and swapping clips in the copy,
 * so the base, which other animators may share, stays unchanged.
 */
#include "platform/animation/AnimatorOverrideController.hpp"

#include "platform/engine/Log.hpp"

namespace anim {

std::shared_ptr<const AnimatorOverrideController> AnimatorOverrideController::Create(
    std::shared_ptr<const AnimatorController> base, std::vector<AnimationClipPair> overrides) {
    // Checked here because the constructor dereferences the base at once.
    if (!base) {
        engine::Log::Error("An override controller needs a base controller");
        return nullptr;
    }
    return std::make_shared<AnimatorOverrideController>(std::move(base), std::move(overrides));
}

AnimatorOverrideController::AnimatorOverrideController(std::shared_ptr<const AnimatorController> base,
                                                       std::vector<AnimationClipPair> overrides)
    : base_(std::move(base)), overrides_(std::move(overrides)) {
    parameters_ = base_->Parameters();
    layers_ = base_->Layers();
    for (AnimatorLayerDescription& layer : layers_) {
        for (AnimatorStateDescription& state : layer.States) {
            if (!state.Clip) continue;
            for (const AnimationClipPair& pair : overrides_) {
                // Clips match by identity, not by name. The first pair with a replacement wins,
                // and the break keeps A to B and B to C from chaining into C.
                if (pair.originalClip == state.Clip && pair.overrideClip) {
                    // A state timed by its clip takes the replacement's length.
                    if (state.Length == state.Clip->Length()) state.Length = pair.overrideClip->Length();
                    // Assigned last, since the length test above still needs the original clip.
                    state.Clip = pair.overrideClip;
                    break;
                }
            }
        }
    }
}

}  // namespace anim

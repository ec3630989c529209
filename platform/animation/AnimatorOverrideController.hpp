#pragma once
// A controller that plays another controller's states, parameters and transitions with some of
// its clips replaced: the base controller and pairs of original clip -> replacement clip. An
// animator given it plays the replacements where the base would play the originals, so its clip
// infos name the replacement clips. A pair without a replacement keeps the original.
#include <memory>
#include <vector>

#include "platform/animation/AnimatorController.hpp"

namespace anim {

struct AnimationClipPair {
    std::shared_ptr<const AnimationClip> originalClip;
    std::shared_ptr<const AnimationClip> overrideClip;  // null: the original plays
};

class AnimatorOverrideController final : public AnimatorController {
public:
    // Null (logged) without a base controller.
    static std::shared_ptr<const AnimatorOverrideController> Create(std::shared_ptr<const AnimatorController> base,
                                                                    std::vector<AnimationClipPair> overrides);

    const std::shared_ptr<const AnimatorController>& RuntimeAnimatorController() const { return base_; }
    // The pairs as given, in their order.
    const std::vector<AnimationClipPair>& GetOverrides() const { return overrides_; }
    // Create's work; public for make_shared.
    AnimatorOverrideController(std::shared_ptr<const AnimatorController> base, std::vector<AnimationClipPair> overrides);

private:
    std::shared_ptr<const AnimatorController> base_;
    std::vector<AnimationClipPair> overrides_;
};

}  // namespace anim

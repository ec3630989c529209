#pragma once
// Playing a baked clip on an entity view: SetupAnimationClip writes the clip into the view's
// property block (the caller applies the block to its renderer afterwards): "_DataTex" the
// clip's data, "_AnimSpeed" its speed, "_AnimOffset" the start offset (random in [0, duration]
// when asked, else 0) plus the shader time now ("_Time".y), "_LoopAnim" 1 or 0. With onComplete,
// the completion runs after duration / speed seconds of game time, whether the clip loops or not,
// and only if the block still plays this very setup: every setup and every Clear of the block
// bumps its generation, so a later clip on the same block (even the same clip again, or a view
// reused for another entity) makes the earlier completion stale, and a block that is gone calls
// nothing.
#include <functional>

#include "platform/render/MaterialPropertyBlock.hpp"
#include "platform/tween/Tweens.hpp"
#include "presentation/scene/Clip.hpp"

namespace kq::qb::bubbleshooter::animation {

class Extensions {
public:
    // The delayed completion, so that the caller may kill it; none without onComplete.
    static ::tween::Tween SetupAnimationClip(render::MaterialPropertyBlock& propBlock, const Clip& clip,
                                             std::function<void()> onComplete = {});
};

}  // namespace kq::qb::bubbleshooter::animation

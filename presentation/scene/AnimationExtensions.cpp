/*
 * Hands a clip's playback values to the shader through a property block and, when a callback is
 * given, schedules it in tween time. The block's generation ties the two: the number taken at
 * setup is compared with the block's current one when the delay ends.
 */
#include "presentation/scene/AnimationExtensions.hpp"

#include <cmath>

#include "foundation/engine/ShaderUtils.hpp"
#include "foundation/tween/TweenUtils.hpp"
#include "foundation/utils/RandomExtensions.hpp"
#include "platform/render/Shader.hpp"
#include "platform/render/ShaderGlobals.hpp"

namespace kq::qb::bubbleshooter::animation {

::tween::Tween Extensions::SetupAnimationClip(render::MaterialPropertyBlock& propBlock, const Clip& clip,
                                              std::function<void()> onComplete) {
    using lib::utils::ShaderUtils;
    propBlock.SetTexture(ShaderUtils::AnimDataPropertyId(), clip.data);
    propBlock.SetFloat(ShaderUtils::AnimSpeedPropertyId(), clip.speed);
    const float offset = clip.randomizeStartupOffset
                             ? static_cast<float>(lib::RandomExtensions::Shared().NextDouble()) * clip.duration
                             : 0.0f;
    static int timeId = 0;
    const auto time = render::ShaderGlobals::GetGlobalVector(ShaderUtils::GetProp(timeId, "_Time"));
    // A 2 s clip with a draw of 0.25 starts 0.5 s in; at shader time 10 the value written is 10.5.
    propBlock.SetFloat(ShaderUtils::AnimOffsetPropertyId(), offset + (time ? time->y : 0.0f));
    propBlock.SetFloat(ShaderUtils::LoopAnimPropertyId(), clip.loop ? 1.0f : 0.0f);
    // Bumped before the early return, so a setup without a callback still makes an earlier pending
    // completion stale.
    const uint64_t generation = propBlock.BumpGeneration();
    if (!onComplete) return {};
    // A clip that escaped validation still completes: speed 1 stands in for a bad speed.
    const float speed = std::isfinite(clip.speed) && clip.speed > 0.0f ? clip.speed : 1.0f;
    const float duration = std::isfinite(clip.duration) && clip.duration > 0.0f ? clip.duration : 0.0f;
    // A 3 s clip at speed 2 completes after 1.5 s. The callback holds only a weak watch, so it
    // does not keep the block alive.
    return lib::tween::TweenUtils::DelayedExecute(
        duration / speed, [watch = propBlock.WatchGeneration(), generation, onComplete = std::move(onComplete)] {
            const auto current = watch.lock();
            if (current && *current == generation) onComplete();
        });
}

}  // namespace kq::qb::bubbleshooter::animation

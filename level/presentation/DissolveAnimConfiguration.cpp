/*
 * Writes the fixed shader properties into the block once, then starts a tween that rewrites the
 * offset and applies the block on each update. The fixed properties therefore reach the renderer
 * through the tween's updates, not during the call itself. The tween shares ownership of the block
 * but holds the renderer by plain reference.
 */
#include "level/presentation/DissolveAnimConfiguration.hpp"

#include <numbers>

#include "foundation/engine/ShaderUtils.hpp"
#include "foundation/utils/RandomExtensions.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::bubbleshooter {

using lib::utils::ShaderUtils;

tween::Tween DissolveAnimConfiguration::Do(std::shared_ptr<MaterialPropertyBlock> propertyBlock,
                                           IPropertyBlockRenderer& renderer, int count, int index, float delay,
                                           std::function<void()> onComplete) const {
    auto& block = *propertyBlock;
    block.SetFloat(ShaderUtils::DissolveScalePropertyId(), dissolveScale);
    // A count of 0 has no atlas cell size; like a negative count it leaves "_Count" as it was.
    if (count > 0) block.SetFloat(ShaderUtils::CountPropertyId(), 1.0f / static_cast<float>(count));
    if (index >= 0) block.SetFloat(ShaderUtils::IndexPropertyId(), static_cast<float>(index));
    if (useRandomRotation) {
        // A full turn in radians: a draw of 0.25 gives about 1.57.
        const double angle = lib::RandomExtensions::Shared().NextDouble() * 2.0 * std::numbers::pi;
        block.SetFloat(ShaderUtils::AnglePropertyId(), static_cast<float>(angle));
    }
    if (!overrideDissolveMask.empty()) block.SetTexture(ShaderUtils::MaskPropertyId(), overrideDissolveMask);

    // Getter and setter run after this call has returned, so they share the value on the heap.
    auto value = std::make_shared<float>(startDissolve);
    const bool ramp = useColorRamp;
    const lib::curves::Gradient gradient = colorRamp;
    auto tween = tween::To<float>(
        [value] { return *value; },
        [value, propertyBlock, &renderer, ramp, gradient](float v) {
            *value = v;
            propertyBlock->SetFloat(ShaderUtils::DissolveOffsetPropertyId(), v);
            // The ramp is sampled at the dissolve value, not at elapsed time: a start of 0.2
            // begins at 0.2 on the gradient.
            if (ramp) propertyBlock->SetColor(ShaderUtils::AddColorPropertyId(), gradient.Evaluate(v));
            renderer.SetPropertyBlock(*propertyBlock);
        },
        endDissolve, duration);
    tween.SetEase(easing);
    if (delay > 0.0f) tween.SetDelay(delay);
    if (onComplete) tween.OnComplete(std::move(onComplete));
    return tween;
}

}  // namespace kq::qb::bubbleshooter

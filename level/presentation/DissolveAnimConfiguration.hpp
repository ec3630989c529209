#pragma once
// The dissolve that several effects play on a renderer: the shader's dissolve offset tweened from
// a start to an end value, optionally tinted by a colour ramp and turned by a random angle.
#include <functional>
#include <memory>
#include <string>

#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/curves/Gradient.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "level/presentation/MaterialPropertyBlock.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/Tween.hpp"

namespace kq::qb::bubbleshooter {

class DissolveAnimConfiguration final : public lib::configuration::IAssetConfiguration {
public:
    float duration = 0.3f;  // seconds
    tween::Ease easing = tween::Ease::Linear;
    float startDissolve = 0.0f;
    float endDissolve = 1.0f;
    float dissolveScale = 1.0f;
    std::string overrideDissolveMask;  // texture asset name; empty: the material's own mask
    bool useColorRamp = false;
    lib::curves::Gradient colorRamp;
    bool useRandomRotation = false;

    float Duration() const { return duration; }
    tween::Ease Easing() const { return easing; }
    float StartDissolve() const { return startDissolve; }
    float EndDissolve() const { return endDissolve; }
    float DissolveScale() const { return dissolveScale; }
    const std::string& OverrideDissolveMask() const { return overrideDissolveMask; }
    bool UseColorRamp() const { return useColorRamp; }
    const lib::curves::Gradient& ColorRamp() const { return colorRamp; }
    bool UseRandomRotation() const { return useRandomRotation; }

    // Plays the dissolve on the renderer: writes "_DissolveScale", "_Count" = 1 / count when
    // count > 0, "_Index" when index >= 0, a random "_Angle" and the mask when configured, then
    // tweens "_DissolveOffset" (and "_AddColor" from the ramp) on the current tween manager,
    // applying the block to the renderer on every update, after `delay` when above 0.
    // onComplete (may be empty) runs when the tween completes. The block and the renderer must
    // outlive the tween; the returned handle lets the caller link or kill it.
    tween::Tween Do(std::shared_ptr<MaterialPropertyBlock> propertyBlock, IPropertyBlockRenderer& renderer, int count,
                    int index, float delay, std::function<void()> onComplete) const;
};
QB_JSON_RECORD(DissolveAnimConfiguration, duration, easing, startDissolve, endDissolve, dissolveScale,
               overrideDissolveMask, useColorRamp, colorRamp, useRandomRotation)

}  // namespace kq::qb::bubbleshooter

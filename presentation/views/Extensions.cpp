/*
 * Writes the four colours of a bubble into a material property block, either at once or blended
 * over time. The collection form and the tween both end in the four-colour form, so the shader
 * properties are named in one place. Only the tween passes the block on to a renderer.
 */
#include "presentation/views/Extensions.hpp"

#include <algorithm>

#include "foundation/engine/ShaderUtils.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/render/MaterialPropertyBlock.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::bubbleshooter::entityview {

using lib::utils::ShaderUtils;

bool Extensions::SetBubbleProperties(render::MaterialPropertyBlock& block, const BubbleColorConfigurationCollection& collection,
                                     lib::rack::BubbleColor color) {
    const auto set = collection.GetBubbleColorConfig(color);
    if (!set) return false;
    SetBubbleProperties(block, set->mainColor, set->altColor, set->coreColor, set->shadowColor);
    return true;
}

void Extensions::SetBubbleProperties(render::MaterialPropertyBlock& block, engine::Color mainColor, engine::Color altColor,
                                     engine::Color coreColor, engine::Color shadowColor) {
    block.SetColor(ShaderUtils::ColorPropertyId(), mainColor);
    block.SetColor(ShaderUtils::AltColorPropertyId(), altColor);
    block.SetColor(ShaderUtils::CoreColorPropertyId(), coreColor);
    block.SetColor(ShaderUtils::ShadowColorPropertyId(), shadowColor);
}

namespace {
// Straight interpolation on each channel: from 0.2 to 0.6 at t = 0.25 gives 0.3.
engine::Color Mix(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

tween::Tween Extensions::TweenBubbleColors(render::MeshRenderer& meshRenderer, render::MaterialPropertyBlock& block,
                                           const BubbleColorConfiguration& from, const BubbleColorConfiguration& to,
                                           float duration, tween::Ease ease, engine::LifetimeToken owner) {
    // The tween's getter and setter share this factor on the heap, because both lambdas outlive
    // this call.
    auto factor = std::make_shared<float>(0.0f);
    // The block is held by plain address, so it must stay alive for as long as the tween can
    // update; the renderer is held by a reference tested at each write.
    render::MaterialPropertyBlock* target = &block;
    auto renderer = meshRenderer.Ref<render::MeshRenderer>();
    auto write = [factor, target, renderer, from, to](float value) {
        *factor = value;
        // An ease may overshoot: a value of 1.1 is kept in the factor but blends as 1, so no
        // channel leaves the range between its two colours.
        const float t = std::clamp(value, 0.0f, 1.0f);
        SetBubbleProperties(*target, Mix(from.mainColor, to.mainColor, t), Mix(from.altColor, to.altColor, t),
                            Mix(from.coreColor, to.coreColor, t), Mix(from.shadowColor, to.shadowColor, t));
        if (renderer) renderer->SetPropertyBlock(*target);
    };
    return tween::To<float>([factor] { return *factor; }, write, 1.0f, duration).SetEase(ease).SetLink(owner);
}

}  // namespace kq::qb::bubbleshooter::entityview

#pragma once
// The colour functions bubble views colour themselves with: the four palette colours of a bubble
// written to a property block by the shader's names ("_Color", "_AltColor", "_CausticColor",
// "_ShadowColor"), and a tween between two colour sets.
#include "board/BubbleColor.hpp"
#include "level/config/BubbleColorConfiguration.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/Math.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/Tween.hpp"

namespace render {
class MaterialPropertyBlock;
class MeshRenderer;
}  // namespace render

namespace kq::qb::bubbleshooter::entityview {

class Extensions {
public:
    // The collection's first colour set of that colour, written with the four-colour form; false
    // (and the block unchanged) when the collection has no set for it.
    static bool SetBubbleProperties(render::MaterialPropertyBlock& block, const BubbleColorConfigurationCollection& collection,
                                    lib::rack::BubbleColor color);
    // Sets the four colours on the block; callers write the block to their renderer.
    static void SetBubbleProperties(render::MaterialPropertyBlock& block, engine::Color mainColor, engine::Color altColor,
                                    engine::Color coreColor, engine::Color shadowColor);
    // Tweens a factor 0 → 1 over duration with the ease; at every update the four colours are
    // interpolated per channel (alpha too) from `from` to `to` by the factor clamped to 0 … 1,
    // written to the block and the block to the renderer. Linked to `owner` (the view's binding),
    // so it never writes into a view that was reset meanwhile.
    static tween::Tween TweenBubbleColors(render::MeshRenderer& meshRenderer, render::MaterialPropertyBlock& block,
                                          const BubbleColorConfiguration& from, const BubbleColorConfiguration& to,
                                          float duration, tween::Ease ease, engine::LifetimeToken owner);
};

}  // namespace kq::qb::bubbleshooter::entityview

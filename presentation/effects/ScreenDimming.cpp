/*
 * Fades a full-screen tint in and out and moves chosen objects to another layer so that the tint
 * misses them. Show drives one opacity tween, whose every step goes through SetOpacity to the post
 * effect on the same object. Flash chains a Show(true), a wait and a Show(false) through
 * completion callbacks. The exclusion list remembers each object's former layer until Include or
 * Clear puts it back.
 */
#include "presentation/effects/ScreenDimming.hpp"

#include <algorithm>

#include "foundation/engine/LayerUtils.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/tween/Tweens.hpp"
#include "presentation/effects/ScreenDimmingPostFx.hpp"

namespace kq::qb::bubbleshooter {

using LayerUtils = lib::utils::LayerUtils;

int ScreenDimming::Layer() { return LayerUtils::IndexOf(LayerUtils::Layers::BubbleShooterOverlay); }

void ScreenDimming::Awake() {
    postFx_ = GetGameObject().GetComponent<ScreenDimmingPostFx>();
    if (postFx_ != nullptr) {
        // White is the neutral tint, so the effect starts without darkening anything.
        postFx_->SetColor(engine::Color::White());
        postFx_->SetEnabled(false);
    }
}

void ScreenDimming::OnDestroy() { tween_.Kill(); }

// The opacity is recorded even without a post effect, so transitions still run and complete. With
// the default colour, opacity 0.5 gives 1 + (0.35 - 1) × 0.5 = 0.675 in each of red, green and
// blue.
void ScreenDimming::SetOpacity(float opacity) {
    currentOpacity_ = opacity;
    if (postFx_ == nullptr) return;
    postFx_->SetEnabled(PostEffectOn(currentOpacity_));
    postFx_->SetColor(engine::Color::Lerp(engine::Color::White(), color, currentOpacity_));
}

void ScreenDimming::Show(bool state, std::function<void()> onComplete) {
    tween_.Kill();  // not completed: its callback never runs
    const float target = state ? 1.0f : 0.0f;
    // The tween starts from the current opacity, so reversing a half-finished fade does not jump;
    // it still takes the whole transitionDuration.
    tween_ = tween::To<float>([this] { return currentOpacity_; }, [this](float v) { SetOpacity(v); }, target,
                              transitionDuration)
                 .SetLink(Token());
    if (onComplete) tween_.OnComplete(std::move(onComplete));
}

void ScreenDimming::Flash(float delayBeforeFadeOut, std::function<void()> onFadeInComplete,
                          std::function<void()> onFadeOutComplete) {
    Show(true, [this, delayBeforeFadeOut, onFadeInComplete = std::move(onFadeInComplete),
                onFadeOutComplete = std::move(onFadeOutComplete)] {
        if (onFadeInComplete) onFadeInComplete();
        // This wait is not held in tween_, so a Show during it does not cancel the undim; only the
        // component's token does.
        tween::DelayedCall(
            delayBeforeFadeOut,
            [this, onFadeOutComplete] {
                Show(false, [this, onFadeOutComplete] {
                    if (onFadeOutComplete) onFadeOutComplete();
                    // Cleared after the callback, which therefore still finds the excluded objects
                    // on the overlay layer.
                    Clear();
                });
            },
            true)
            .SetLink(Token());
    });
}

bool ScreenDimming::IsExcluded(const engine::GameObject& object) const {
    return std::any_of(originalDisplayLayerPerObject_.begin(), originalDisplayLayerPerObject_.end(),
                       [&object](const auto& entry) { return entry.first.Get() == &object; });
}

void ScreenDimming::Exclude(engine::GameObject& object) {
    if (IsExcluded(object)) return;  // the first layer recorded is the one to go back to
    // Only the root's layer is recorded; Include and Clear later give that one layer to the whole
    // subtree.
    originalDisplayLayerPerObject_.emplace_back(object.Ref(), object.Layer());
    LayerUtils::SetLayerRecursively(object, Layer());
}

void ScreenDimming::Include(engine::GameObject& object) {
    const auto it = std::find_if(originalDisplayLayerPerObject_.begin(), originalDisplayLayerPerObject_.end(),
                                 [&object](const auto& entry) { return entry.first.Get() == &object; });
    // An object that something else has moved off the overlay layer keeps its present layer, and
    // its entry stays in the list.
    if (it == originalDisplayLayerPerObject_.end() || object.Layer() != Layer()) return;
    LayerUtils::SetLayerRecursively(object, it->second);
    originalDisplayLayerPerObject_.erase(it);
}

void ScreenDimming::Clear() {
    for (auto& [object, layer] : originalDisplayLayerPerObject_) {
        // Objects destroyed while excluded are skipped here, and their entries go with the rest.
        if (object) LayerUtils::SetLayerRecursively(*object, layer);
    }
    originalDisplayLayerPerObject_.clear();
}

}  // namespace kq::qb::bubbleshooter

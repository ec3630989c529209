#pragma once
// Dims (tints) the whole level picture and keeps chosen objects bright by moving them to the
// overlay layer, which a camera outside the dimmed picture draws. It sits with its post effect
// on the camera that draws last of the dimmed ones.
//   Show: stops a running transition without completing it, then tweens the opacity to 1 or 0
//   over transitionDuration (game time); the post effect is on exactly while the opacity is above
//   0.001, its colour white lerped to `color` by the opacity.
//   Flash: Show(true); once dimmed, onFadeInComplete, then after the delay in real time
//   Show(false); once undimmed, onFadeOutComplete and Clear. A Show that interrupts the dim
//   means the undim never comes.
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "level/camera/IScreenDimming.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/tween/Tween.hpp"

namespace kq::qb::bubbleshooter {

class ScreenDimmingPostFx;

class ScreenDimming final : public engine::Component, public IScreenDimming {
public:
    static constexpr float VisibleOpacity = 0.001f;

    float transitionDuration = 0.3f;
    engine::Color color{0.35f, 0.35f, 0.35f, 1.0f};

    // The post effect is on exactly while the opacity is above VisibleOpacity.
    static bool PostEffectOn(float opacity) { return opacity > VisibleOpacity; }
    // The engine layer of the overlay.
    static int Layer();

    void Show(bool state, std::function<void()> onComplete = {}) override;
    void Flash(float delayBeforeFadeOut, std::function<void()> onFadeInComplete,
               std::function<void()> onFadeOutComplete) override;
    void Exclude(engine::GameObject& object) override;
    void Include(engine::GameObject& object) override;
    void Clear() override;

    float CurrentOpacity() const { return currentOpacity_; }
    // Whether the object is kept bright now.
    bool IsExcluded(const engine::GameObject& object) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetOpacity(float opacity);

    ScreenDimmingPostFx* postFx_ = nullptr;
    float currentOpacity_ = 0.0f;
    tween::Tween tween_;
    std::vector<std::pair<engine::ObjectRef<engine::GameObject>, int>> originalDisplayLayerPerObject_;
};

}  // namespace kq::qb::bubbleshooter

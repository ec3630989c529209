/*
 * Draws the charge bar: an instant fill that shows the new value in one step, an animated fill
 * that follows with a running count, and the overlays and buttons for charging or ready.
 * SetChargeValue is the entry for a new charge; it cancels the drawing still under way and
 * schedules the next through tweens, and the last animated value is kept as the start of the next
 * run. Button clicks are passed on as events for the owner to act on.
 */
#include "level_ui/chargebar/ChargeBarView.hpp"

#include <cmath>

#include "foundation/text/Format.hpp"
#include "platform/engine/GameObject.hpp"
#include "foundation/tween/TweenUtils.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::level_ui {

namespace {

void ShowObject(engine::GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

void Tint(render::ParticleSystem* particles, const lib::curves::Gradient& gradient) {
    if (particles == nullptr) return;
    particles->Settings().startColorMin = gradient.Evaluate(0.0f);
    particles->Settings().startColorMax = gradient.Evaluate(1.0f);
}

}  // namespace

void ChargeBarView::Start() {
    if (chargeBarButton != nullptr) chargeBarButton->onClick.AddListener([this] { OnChargeBarPressed.Invoke(); });
    if (activatePanelButton != nullptr) activatePanelButton->onClick.AddListener([this] { OnActivatePanelPressed.Invoke(); });
}

void ChargeBarView::SetGrulkPowerConfiguration(const bubbleshooter::GrulkConfiguration& configuration,
                                               const bubbleshooter::GrulksPowerHudConfiguration& hud) {
    if (grulkPowerIcon != nullptr) {
        const auto icon = hud.GetGrulkPowerIcon(configuration.GrulkPower);
        grulkPowerIcon->SetSpriteName(icon ? icon->icon : std::string());
    }
    if (const auto sprites = hud.GetSpritesConfig(configuration.Color)) {
        if (animatedFill != nullptr) animatedFill->SetSpriteName(sprites->Fill());
        if (instantFill != nullptr) instantFill->SetSpriteName(sprites->AdditionalFill());
        if (borderImage != nullptr) borderImage->SetSpriteName(sprites->Border());
        if (bubbleColorIcon != nullptr) bubbleColorIcon->SetSpriteName(sprites->BubbleColorIcon());
    }
    // The colour's numeric value is the index into the list, so the list must keep the enum's
    // order.
    const int index = static_cast<int>(configuration.Color);
    const auto& colors = vfxConfig.ColorConfigs();
    if (index < 0 || static_cast<std::size_t>(index) >= colors.size()) return;  // untinted
    const lib::curves::Gradient& flare = colors[static_cast<std::size_t>(index)].flareColorGradient;
    Tint(readyVfx, flare);
    Tint(activateVfx, flare);
    Tint(bubbleHitVfx, flare);
}

// With a maximum of 10, a value of 0.25 gives 2.5 and so 2, while 0.75 gives 7.5 and so 8.
int ChargeBarView::ChargeCountAt(float value, int maxValue) {
    return static_cast<int>(std::nearbyint(value * static_cast<float>(maxValue)));  // the default rounding is to even
}

void ChargeBarView::SetChargeValue(int currentValue, int maxValue, float d1, float d2, float d3,
                                   std::function<void()> onChargeIncrement) {
    // A tween left from the last call would draw its older value over this one.
    KillTweens();
    const float p = maxValue > 0 ? static_cast<float>(currentValue) / static_cast<float>(maxValue) : 0.0f;
    const engine::LifetimeToken token = Token();
    // A delay of 0 draws at once (the bar shown without animation).
    using lib::tween::TweenUtils;
    delayBeforeValueChangeTween_ = TweenUtils::DelayedExecute(d1, [this, p, token] {
        if (token.Alive()) SetFill(instantFill, p);
    });
    // With times of 0.6, 0.65 and 0.7 the instant fill jumps at 0.6 s, and the animated one starts
    // at 1.25 s and ends at 1.95 s.
    fillAnimationStartDelayTween_ =
        TweenUtils::DelayedExecute(d1 + d2, [this, p, currentValue, maxValue, d3, token, ping = std::move(onChargeIncrement)] {
            if (!token.Alive()) return;
            if (d3 <= 0.0f) {
                SetFill(animatedFill, p);
                SetLabel(currentValue, maxValue);
                return;
            }
            auto previous = std::make_shared<int>(0);
            fillAnimationTween_ =
                tween::To<float>([this] { return animatedBarProgressValue_; },
                                 [this, previous, maxValue, ping](float value) {
                                     SetFill(animatedFill, value);
                                     const int count = ChargeCountAt(value, maxValue);
                                     // Going from 3 to 5 of 10, the first count seen is 3 and only
                                     // sets the label; 4 and 5 each ping. A falling count changes
                                     // the label without a ping, and a frame that skips a count
                                     // pings once.
                                     if (*previous > 0 && *previous < count && ping) ping();
                                     if (count != *previous) {
                                         *previous = count;
                                         SetLabel(count, maxValue);
                                     }
                                 },
                                 p, d3)
                    .SetLink(token);
        });
}

void ChargeBarView::SetFill(::ui::Image* image, float value) {
    // Kept unscaled, since the tween starts from it and runs to a plain share of the maximum. The
    // image gets the scaled amount: with limits of 0.1 and 0.9, a value of 0.25 is drawn as 0.3.
    if (image == animatedFill) animatedBarProgressValue_ = value;
    if (image != nullptr) image->fillAmount = minFillAmount + (maxFillAmount - minFillAmount) * value;
}

void ChargeBarView::SetLabel(int current, int max) {
    if (chargeLabel != nullptr) chargeLabel->SetText(lib::Format("{0}/{1}", current, max));
}

void ChargeBarView::KillTweens() {
    delayBeforeValueChangeTween_.Kill();
    fillAnimationStartDelayTween_.Kill();
    fillAnimationTween_.Kill();
}

void ChargeBarView::SetChargeBarActive(bool active) {
    if (chargeBarButton != nullptr) chargeBarButton->interactable = !active;
    if (activatePanelButton != nullptr) ShowObject(&activatePanelButton->GetGameObject(), active);
    ShowObject(activateGlow, active);
    ShowObject(readyOverlay, active);
    ShowObject(plusOverlay, !active);
}

// Writes the same flag on the bar's own button as SetChargeBarActive, so the later of the two
// calls decides whether it can be pressed.
void ChargeBarView::SetButtonsInteractiveState(bool interactive) {
    if (chargeBarButton != nullptr) chargeBarButton->interactable = interactive;
    if (activatePanelButton != nullptr) activatePanelButton->interactable = interactive;
}

void ChargeBarView::SpawnChargeBarHitVfx() {
    if (bubbleHitVfx != nullptr) bubbleHitVfx->Emit(bubbleHitVfxParticleCount);
}

}  // namespace kq::qb::level_ui

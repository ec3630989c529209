#pragma once
// The charge bar's pictures: two fills (the instant one jumps, the animated one runs with a count
// label), the ready overlays, the two buttons and the particles, tinted by the character's colour.
#include <functional>
#include <string>

#include "level/config/GrulksPowerHudConfiguration.hpp"
#include "level/grulk/IGrulkSelectionService.hpp"
#include "level/presentation/ChargeBarVfxConfig.hpp"
#include "platform/ui/Event.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Label.hpp"
#include "ui/framework/SimpleTransition.hpp"

namespace kq::qb::level_ui {

class ChargeBarView : public ::qb::ui::framework::BaseView {
public:
    // The layout's parts (any may be missing).
    ::ui::Button* chargeBarButton = nullptr;
    ::ui::Button* activatePanelButton = nullptr;
    engine::Transform* chargeBubbleTarget = nullptr;
    ::ui::Image* instantFill = nullptr;
    ::ui::Image* animatedFill = nullptr;
    ::ui::Image* borderImage = nullptr;
    ::ui::Image* bubbleColorIcon = nullptr;
    ::ui::Image* grulkPowerIcon = nullptr;
    ::ui::Label* chargeLabel = nullptr;
    engine::GameObject* activateGlow = nullptr;
    engine::GameObject* plusOverlay = nullptr;
    engine::GameObject* readyOverlay = nullptr;
    float minFillAmount = 0.0f;
    float maxFillAmount = 1.0f;
    render::ParticleSystem* readyVfx = nullptr;
    render::ParticleSystem* activateVfx = nullptr;
    render::ParticleSystem* bubbleHitVfx = nullptr;
    bubbleshooter::ChargeBarVfxConfig vfxConfig;
    int bubbleHitVfxParticleCount = 5;

    ::ui::Event<> OnActivatePanelPressed;
    ::ui::Event<> OnChargeBarPressed;

    // The power's icon, the fills' sprites of the character's colour and the particles' tint.
    void SetGrulkPowerConfiguration(const bubbleshooter::GrulkConfiguration& configuration,
                                    const bubbleshooter::GrulksPowerHudConfiguration& hud);
    // Draws current of max: the instant fill after d1 seconds, the animated fill d2 seconds later
    // over d3 seconds with a running "{0}/{1}" label; onChargeIncrement for every counted step
    // after the first (game time).
    void SetChargeValue(int currentValue, int maxValue, float delayBeforeValueChange, float fillAnimationStartDelay,
                        float fillAnimationDuration, std::function<void()> onChargeIncrement = {});
    // Ready (true) or charging (false).
    void SetChargeBarActive(bool active);
    void SetButtonsInteractiveState(bool interactive);
    void SpawnChargeBarHitVfx();
    engine::Transform* ChargeBubbleTarget() const { return chargeBubbleTarget; }
    float AnimatedBarProgressValue() const { return animatedBarProgressValue_; }

    // The charge count of a fill value: value × max, a half to the even count.
    static int ChargeCountAt(float value, int maxValue);

protected:
    void Start() override;

private:
    void SetFill(::ui::Image* image, float value);
    void SetLabel(int current, int max);
    void KillTweens();

    tween::Tween delayBeforeValueChangeTween_;
    tween::Tween fillAnimationStartDelayTween_;
    tween::Tween fillAnimationTween_;
    float animatedBarProgressValue_ = 0.0f;
};

}  // namespace kq::qb::level_ui

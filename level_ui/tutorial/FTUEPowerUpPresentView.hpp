#pragma once
// The power-up lesson's presentation: the power-up's icon grows in the middle of the screen over a
// darkened background, flies into its button, and the button comes back with a bounce.
#include <functional>

#include "platform/engine/Component.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/Tween.hpp"

namespace ui {
class Image;
class RectTransform;
}  // namespace ui

namespace kq::qb::level_ui {
class PowerUpButtonView;
}

namespace kq::qb::ftue {

class FTUEPowerUpPresentView : public engine::Component {
public:
    static constexpr const char* FullName = "KQ.QB.FTUE.FTUEPowerUpPresentView";

    ::ui::Image* backgroundImage = nullptr;
    ::ui::RectTransform* powerupRectTransform = nullptr;
    ::ui::Image* powerUpIcon = nullptr;
    float backgroundFadeInTime = 0.9f;
    float backgroundFadeOutTime = 0.9f;
    float scaleInTime = 0.3f;
    tween::Ease scaleInEase = tween::Ease::OutElastic;
    float showTime = 1.5f;
    float flyTime = 0.7f;
    tween::Ease flyEase = tween::Ease::InQuad;
    tween::Ease flyScaleEase = tween::Ease::InQuad;
    float buttonAppearTime = 1.1f;
    tween::Ease buttonAppearEasing = tween::Ease::OutElastic;
    float buttonNumberAppearDelay = 1.0f;
    float buttonNumberAppearTime = 0.8f;
    tween::Ease buttonNumberAppearEase = tween::Ease::OutElastic;

    // Plays the presentation towards the button; onButtonAppear when the icon has arrived,
    // onComplete once the button has settled.
    void PlaySequence(level_ui::PowerUpButtonView& powerUpButton, std::function<void()> onButtonAppear, std::function<void()> onComplete);

private:
    void SetBackgroundAlpha(float alpha);
    void SetIconScale(float scale);
    void ButtonAppears(level_ui::PowerUpButtonView& button);

    float backgroundAlpha_ = 1.0f;
};

}  // namespace kq::qb::ftue

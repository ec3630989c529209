/*
 * Plays a timed presentation from one sequence plus tweens that run beside it. PlaySequence copies
 * the button's sprite to the icon, hides the button and resets icon and background before anything
 * is timed. The sequence then grows the icon, holds it and shrinks it, while a callback in the
 * middle starts the flight, the fade-out and the delayed return of the button. The view's own
 * animations are linked to its token, the button's growth to the button's.
 */
#include "level_ui/tutorial/FTUEPowerUpPresentView.hpp"

#include "level_ui/hud/PowerUpButtonView.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"

namespace kq::qb::ftue {

void FTUEPowerUpPresentView::SetBackgroundAlpha(float alpha) {
    if (backgroundImage == nullptr) return;
    engine::Color c = backgroundImage->Color();
    c.a = alpha;
    backgroundImage->SetColor(c);
}

void FTUEPowerUpPresentView::SetIconScale(float scale) {
    if (powerupRectTransform != nullptr) powerupRectTransform->GetTransform().SetLocalScale({scale, scale, scale});
}

void FTUEPowerUpPresentView::ButtonAppears(level_ui::PowerUpButtonView& button) {
    // The button comes back growing from nothing with a bounce.
    engine::Transform& t = button.GetTransform();
    // The scale drops to zero in the same call that activates the button, so it starts growing
    // from nothing instead of showing at full size first.
    button.GetGameObject().SetActive(true);
    t.SetLocalScale({0.0f, 0.0f, 0.0f});
    // The tween's lambdas hold a reference to the button's transform, so its life is tied to the
    // button's token and not to this view's.
    tween::TweenManager::Current()
        .To<engine::Vector3>([&t] { return t.LocalScale(); }, [&t](engine::Vector3 s) { t.SetLocalScale(s); }, engine::Vector3{1.0f, 1.0f, 1.0f},
                             buttonAppearTime)
        .SetEase(buttonAppearEasing)
        .SetLink(button.Token());
}

void FTUEPowerUpPresentView::PlaySequence(level_ui::PowerUpButtonView& powerUpButton, std::function<void()> onButtonAppear,
                                          std::function<void()> onComplete) {
    if (powerUpIcon != nullptr && powerUpButton.button != nullptr && powerUpButton.button->TargetGraphic() != nullptr) {
        powerUpIcon->SetSprite(powerUpButton.button->TargetGraphic()->Sprite());
    }
    powerUpButton.GetGameObject().SetActive(false);
    SetIconScale(0.0f);
    if (powerupRectTransform != nullptr) powerupRectTransform->SetAnchoredPosition({0.0f, 0.0f});
    // The current alpha must be saved before it is cleared, as it is the target of the fade-in. A
    // background at 0.6 is stored as 0.6, set to 0 and faded back up to 0.6.
    if (backgroundImage != nullptr) backgroundAlpha_ = backgroundImage->Color().a;
    SetBackgroundAlpha(0.0f);

    auto& tweens = tween::TweenManager::Current();
    const engine::LifetimeToken token = Token();
    // The callbacks run seconds later, when the button may be gone, so they look it up through
    // this reference.
    auto button = engine::ObjectRef<level_ui::PowerUpButtonView>(&powerUpButton);
    auto iconScale = [this] {
        return powerupRectTransform != nullptr ? powerupRectTransform->GetTransform().LocalScale().x : 0.0f;
    };
    tween::Sequence sequence = tweens.NewSequence();
    sequence.Append(tweens.To<float>(iconScale, [this](float s) { SetIconScale(s); }, 1.0f, scaleInTime).SetEase(scaleInEase));
    // The fade runs on its own (a sequence keeps writing its finished members, which would undo the
    // later fade-out); an empty wait of the same length holds its place in the sequence.
    tweens.To<float>([this] { return backgroundImage != nullptr ? backgroundImage->Color().a : 0.0f; },
                     [this](float a) { SetBackgroundAlpha(a); }, backgroundAlpha_, backgroundFadeInTime)
        .SetLink(token);
    // Joined to the scale-in, so this step lasts as long as the longer of the two. With the
    // default times that is 0.9, the hold ends at 2.4, the icon has shrunk at 3.1 and onComplete
    // comes at 4.2.
    sequence.Join(tweens.DelayedCall(backgroundFadeInTime, [] {}, false));
    sequence.AppendInterval(showTime);
    sequence.AppendCallback([this, token, button, &tweens] {
        if (!token.Alive()) return;
        // The flight's target is read only now, after the hold, so it is the button's position at
        // take-off. Without a button the icon does not fly, but the fade-out still runs.
        if (powerupRectTransform != nullptr && button.Get() != nullptr) {
            engine::Transform& icon = powerupRectTransform->GetTransform();
            tweens.To<engine::Vector3>([&icon] { return icon.Position(); }, [&icon](engine::Vector3 p) { icon.SetPosition(p); },
                                       button.Get()->GetTransform().Position(), flyTime)
                .SetEase(flyEase)
                .SetLink(token);
        }
        tweens.To<float>([this] { return backgroundImage != nullptr ? backgroundImage->Color().a : 0.0f; },
                         [this](float a) { SetBackgroundAlpha(a); }, 0.0f, backgroundFadeOutTime)
            .SetLink(token);
        // The button starts growing slightly before the icon lands: 0.7 * 0.9 = 0.63 into the
        // flight by default.
        tweens.DelayedCall(flyTime * 0.9f, [this, button] {
                  if (auto* b = button.Get()) ButtonAppears(*b);
              }, false)
            .SetLink(token);
    });
    // Uses the same flyTime as the flight started just before, so the icon reaches zero size as it
    // reaches the button.
    sequence.Append(tweens.To<float>(iconScale, [this](float s) { SetIconScale(s); }, 0.0f, flyTime).SetEase(flyScaleEase));
    sequence.AppendCallback([onButtonAppear] {
        if (onButtonAppear) onButtonAppear();
    });
    sequence.AppendInterval(buttonAppearTime);
    sequence.OnComplete([onComplete] {
        if (onComplete) onComplete();
    });
    sequence.SetLink(token);
}

}  // namespace kq::qb::ftue

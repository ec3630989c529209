/*
 * Each enable resets the images and builds one new sequence: wait, group in, wait, group out.
 * AppendGroup turns the image list into a single step of that sequence by combining the tweens
 * from FadeTo and ScaleTo. OnDisable kills the sequence, so two runs never drive the same images.
 */
#include "presentation/scene/LevelCompletePopupView.hpp"

#include "foundation/tween/SafeTweenExtensions.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/tween/Tweens.hpp"
#include "platform/ui/Graphic.hpp"

namespace kq::qb::bubbleshooter {
namespace {

tween::Tween FadeTo(ui::Image& image, float alpha, float duration) {
    // The tween holds the image by reference and reads it while running, so the image has to
    // outlive the tween.
    return tween::To<float>([&image] { return image.Color().a; },
                            [&image](float a) {
                                engine::Color color = image.Color();
                                color.a = a;
                                image.SetColor(color);
                            },
                            alpha, duration);
}

tween::Tween ScaleTo(ui::Image& image, float scale, float duration) {
    engine::Transform& transform = image.GetTransform();
    return tween::To<engine::Vector3>([&transform] { return transform.LocalScale(); },
                                      [&transform](engine::Vector3 s) { transform.SetLocalScale(s); },
                                      engine::Vector3{scale, scale, scale}, duration);
}

// Every image fades to the alpha over the time and scales to the size in half of it, all at once.
void AppendGroup(tween::Sequence& sequence, const std::vector<ui::Image*>& images, float alpha, float scale, float time) {
    bool first = true;
    for (ui::Image* image : images) {
        if (image == nullptr) continue;
        tween::Tween fade = FadeTo(*image, alpha, time);
        // The first image that is not null opens the step after the preceding wait; joining it
        // instead would start the fade alongside that wait.
        if (first) {
            sequence.Append(fade);
            first = false;
        } else {
            sequence.Join(fade);
        }
        sequence.Join(ScaleTo(*image, scale, time * 0.5f));
    }
}

}  // namespace

void LevelCompletePopupView::OnEnable() {
    for (ui::Image* image : fadeImages) {
        if (image == nullptr) continue;
        engine::Color color = image->Color();
        color.a = 0.0f;
        image->SetColor(color);
        image->GetTransform().SetLocalScale(engine::Vector3{0.0f, 0.0f, 0.0f});
    }
    sequence_ = tween::NewSequence();
    sequence_.AppendInterval(fadeInDelay);
    AppendGroup(sequence_, fadeImages, 1.0f, 1.0f, fadeInTime);
    // With the default times the fade in ends at 1.0 + 0.7 = 1.7 s, the fade out starts at 3.7 s
    // and the run ends at 4.4 s.
    sequence_.AppendInterval(fadeOutDelay);
    AppendGroup(sequence_, fadeImages, 0.0f, 0.0f, fadeOutTime);
    if (timeScale > 0.0f) sequence_.SetTimeScale(timeScale);
    sequence_.SetLink(Token());
    // The token is checked before any member is read, because the callback holds a bare this.
    sequence_.OnComplete([this, alive = Token()] {
        if (alive.Alive() && OnAnimationFinished) OnAnimationFinished();
    });
}

void LevelCompletePopupView::OnDisable() {
    lib::tween::SafeTweenExtensions::SafeKill(sequence_);
    sequence_ = {};
}

}  // namespace kq::qb::bubbleshooter

#pragma once
// The level-complete screen's animated images. Each time the object is enabled the images start
// invisible (alpha 0, scale 0), wait fadeInDelay, fade in over fadeInTime while growing to full
// size in half that time, wait fadeOutDelay, then fade out over fadeOutTime while shrinking in half
// that time; OnAnimationFinished runs at the end. timeScale above 0 is the whole animation's own
// speed factor. Disabling the object stops the animation without finishing it, so a disabled and
// re-enabled popup starts over from invisible images and reports only the run that ended.
#include <functional>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/tween/Tween.hpp"

namespace ui {
class Image;
}

namespace kq::qb::bubbleshooter {

class LevelCompletePopupView final : public engine::Component {
public:
    float fadeInDelay = 1.0f;
    float fadeInTime = 0.7f;
    float fadeOutDelay = 2.0f;
    float fadeOutTime = 0.7f;
    float timeScale = 1.0f;
    std::vector<ui::Image*> fadeImages;
    std::function<void()> OnAnimationFinished;

    // The running animation (the none handle once it ended or was stopped).
    const tween::Sequence& Sequence() const { return sequence_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    tween::Sequence sequence_;
};

}  // namespace kq::qb::bubbleshooter

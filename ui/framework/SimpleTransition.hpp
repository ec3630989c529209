#pragma once
// Small animation components used inside screens.
//
// SimpleTransition slides a panel between its visible place (where it stands when it is set up,
// at the end of the frame after it started) and that place plus hiddenDelta; hidden panels are
// inactive. A new request first completes a running slide (its completion runs). Requests made
// before the set-up are dropped with a warning.
//
// BaseView shows and hides a view through its SimpleTransition; a show of a visible view and a
// hide of a hidden one do nothing and call nothing back.
//
// DoBlendableFade tweens an image's colour towards targetColor by adding its change to the
// image's colour, so two fades on one image combine; at the end the colour is startColor.
// FastForward raises OnFastForwardStateChange; TweenTimeline marks a template and does nothing.
#include <functional>

#include "platform/engine/Component.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Event.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"

namespace qb::ui::framework {

class SimpleTransition : public engine::Component {
public:
    engine::Vector2 hiddenDelta;
    tween::Ease showEaseType = tween::Ease::Linear;
    tween::Ease hideEaseType = tween::Ease::Linear;
    float showDuration = 0.25f;
    float hideDuration = 0.25f;
    bool hideOnAwake = false;

    void Show(std::function<void()> onComplete);
    void Hide(std::function<void()> onComplete, bool instantly = false);
    void ShowInstantly();
    void HideInstantly();
    bool IsTweening() const { return tweening_; }
    bool IsVisible() const { return isVisible_; }
    bool Initialized() const { return initialized_; }
    float HideDuration() const { return hideDuration; }
    engine::Vector2 VisiblePosition() const { return visiblePosition_; }
    engine::Vector2 HiddenPosition() const { return hiddenPosition_; }

protected:
    void Start() override;

private:
    engine::Routine InitializeAtEndOfNextFrame();
    void Initialize();
    bool WarnUninitialized() const;
    void SetPosition(engine::Vector2 position);
    void CompleteRunningTween();
    void StartSlide(engine::Vector2 to, float duration, tween::Ease ease, std::function<void()> done);

    engine::ObjectRef<::ui::RectTransform> rectTransform_;
    engine::Vector2 visiblePosition_;
    engine::Vector2 hiddenPosition_;
    tween::Tween transitionTween_;
    bool isVisible_ = false;
    bool tweening_ = false;
    bool initialized_ = false;
};

class BaseView : public engine::Component {
public:
    virtual void Show(std::function<void()> onComplete);
    virtual void Hide(std::function<void()> onComplete);
    bool Inactive() const { return inactive_; }
    // True deactivates the view's object at once; false only clears the flag.
    void SetInactive(bool inactive);
    SimpleTransition* Transition() const { return transition_.Get(); }
    void SetTransition(SimpleTransition* transition) { transition_ = engine::ObjectRef<SimpleTransition>(transition); }

private:
    bool inactive_ = false;
    engine::ObjectRef<SimpleTransition> transition_;
};

class DoBlendableFade : public engine::Component {
public:
    engine::ObjectRef<::ui::Image> image;
    float duration = 0.3f;
    float targetValue = 0.0f;
    tween::Ease easing = tween::Ease::OutQuad;
    int loops = 1;
    bool ignoreTimeScale = true;
    tween::LoopType loopType = tween::LoopType::Yoyo;
    engine::Color startColor = engine::Color::White();
    engine::Color targetColor = engine::Color::White();
    bool HasLoops() const { return loops != -1; }

    void Do();
};

class FastForward : public engine::Component {
public:
    ::ui::Event<bool> OnFastForwardStateChange;
    void FastForwardStateChange(bool active) { OnFastForwardStateChange.Invoke(active); }
};

class TweenTimeline : public engine::Component {};

}  // namespace qb::ui::framework

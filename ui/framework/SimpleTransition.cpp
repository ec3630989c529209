/*
 * Slides a panel in and out, lets a view forward its show and hide requests to that slide, and
 * fades an image's colour. Start runs a routine that records the panel's resting position, and
 * requests are accepted only after that. Show and Hide finish any running slide, flip the visible
 * flag, place the panel at its starting point and hand StartSlide a completion callback that
 * clears the tweening flag. The flag therefore tells where the panel is heading, not whether it
 * has arrived.
 */
#include "ui/framework/SimpleTransition.hpp"

#include <memory>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/tween/Tweens.hpp"

namespace qb::ui::framework {

void SimpleTransition::Start() { StartRoutine(InitializeAtEndOfNextFrame()); }

engine::Routine SimpleTransition::InitializeAtEndOfNextFrame() {
    co_await engine::NextFrame{};
    co_await engine::EndOfFrame{};
    Initialize();
}

void SimpleTransition::Initialize() {
    isVisible_ = GetGameObject().ActiveSelf();
    rectTransform_ = engine::ObjectRef<::ui::RectTransform>(GetGameObject().GetComponent<::ui::RectTransform>());
    // Without a RectTransform both positions start from zero; slides then still run their time and
    // call back, but move nothing.
    visiblePosition_ = rectTransform_ ? rectTransform_->AnchoredPosition() : engine::Vector2{};
    hiddenPosition_ = visiblePosition_ + hiddenDelta;
    // Has to precede HideInstantly, which would otherwise warn and return.
    initialized_ = true;
    if (hideOnAwake) HideInstantly();
}

bool SimpleTransition::WarnUninitialized() const {
    if (initialized_) return false;
    engine::Log::Warning(GetGameObject().Name() + " can't perform SimpleTransition before being initialized.");
    return true;
}

void SimpleTransition::SetPosition(engine::Vector2 position) {
    if (rectTransform_) rectTransform_->SetAnchoredPosition(position);
}

void SimpleTransition::CompleteRunningTween() {
    if (transitionTween_.IsActive()) transitionTween_.Kill(true);
}

void SimpleTransition::StartSlide(engine::Vector2 to, float duration, tween::Ease ease, std::function<void()> done) {
    // The tween's accessors hold their own reference, so once the rect is destroyed they read zero
    // and write nothing.
    auto rect = rectTransform_;
    transitionTween_ = tween::To<engine::Vector2>([rect] { return rect ? rect->AnchoredPosition() : engine::Vector2{}; },
                                                  [rect](engine::Vector2 p) {
                                                      if (rect) rect->SetAnchoredPosition(p);
                                                  },
                                                  to, duration)
                           .SetEase(ease)
                           .SetLink(Token())
                           .OnComplete(std::move(done));
}

void SimpleTransition::Show(std::function<void()> onComplete) {
    if (WarnUninitialized()) return;
    // Also true while a show slide is still running, so a second Show calls back at once, before
    // the panel has arrived.
    if (isVisible_) {
        if (onComplete) onComplete();
        return;
    }
    // Must come before the state below is set: completing a running hide deactivates the object
    // and clears tweening_, which would undo this show.
    CompleteRunningTween();
    // Computed anew so a changed hiddenDelta takes effect: visible (100, 50) with delta (0, -300)
    // gives hidden (100, -250).
    hiddenPosition_ = visiblePosition_ + hiddenDelta;
    tweening_ = true;
    isVisible_ = true;
    GetGameObject().SetActive(true);
    SetPosition(hiddenPosition_);
    StartSlide(visiblePosition_, showDuration, showEaseType, [this, onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
        tweening_ = false;
    });
}

void SimpleTransition::Hide(std::function<void()> onComplete, bool instantly) {
    if (WarnUninitialized()) return;
    if (isVisible_) {
        CompleteRunningTween();
        isVisible_ = false;
        if (!instantly) {
            SetPosition(visiblePosition_);
            hiddenPosition_ = visiblePosition_ + hiddenDelta;
            tweening_ = true;
            // onComplete runs while the object is still active and IsTweening() still true;
            // deactivation follows it.
            StartSlide(hiddenPosition_, hideDuration, hideEaseType, [this, onComplete = std::move(onComplete)] {
                if (onComplete) onComplete();
                GetGameObject().SetActive(false);
                tweening_ = false;
            });
            return;
        }
        HideInstantly();
    }
    // Reached after an instant hide and when the panel is already hidden or sliding out; in each
    // case the callback runs immediately.
    if (onComplete) onComplete();
}

void SimpleTransition::ShowInstantly() {
    if (WarnUninitialized()) return;
    SetPosition(visiblePosition_);
    GetGameObject().SetActive(true);
    isVisible_ = true;
}

void SimpleTransition::HideInstantly() {
    if (WarnUninitialized()) return;
    hiddenPosition_ = visiblePosition_ + hiddenDelta;
    SetPosition(hiddenPosition_);
    GetGameObject().SetActive(false);
    isVisible_ = false;
}

void BaseView::Show(std::function<void()> onComplete) {
    // Visibility is judged by this component's own active state, not the transition's flag. With
    // no transition set, nothing happens and onComplete is not called.
    if (IsActiveAndEnabled() || inactive_) return;
    if (SimpleTransition* t = transition_.Get()) t->Show(std::move(onComplete));
}

void BaseView::Hide(std::function<void()> onComplete) {
    if (!IsActiveAndEnabled() || inactive_) return;
    if (SimpleTransition* t = transition_.Get()) t->Hide(std::move(onComplete), false);
}

void BaseView::SetInactive(bool inactive) {
    inactive_ = inactive;
    if (inactive) GetGameObject().SetActive(false);
}

void DoBlendableFade::Do() {
    ::ui::Image* target = image.Get();
    if (target == nullptr) return;
    // The tween runs over the change still to make; each step adds what it moved to the image's
    // colour as it is then, so another tween's change is kept.
    const engine::Color from = target->Color();
    // A difference, not a colour, so parts may be negative: alpha going from 1 to 0.25 gives
    // -0.75.
    const engine::Color change{targetColor.r - from.r, targetColor.g - from.g, targetColor.b - from.b, targetColor.a - from.a};
    // Holds the total added so far, shared by getter and setter. If it stands at -0.3 and the
    // tween reaches -0.45, the image's alpha moves by -0.15.
    auto applied = std::make_shared<engine::Color>(engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
    auto img = image;
    tween::To<engine::Color>([applied] { return *applied; },
                             [applied, img](engine::Color now) {
                                 if (::ui::Image* i = img.Get()) {
                                     const engine::Color c = i->Color();
                                     i->SetColor({c.r + now.r - applied->r, c.g + now.g - applied->g, c.b + now.b - applied->b,
                                                  c.a + now.a - applied->a});
                                 }
                                 *applied = now;
                             },
                             change, duration)
        .SetEase(easing)
        .SetLoops(loops, loopType)
        .SetUpdate(ignoreTimeScale)
        .SetLink(Token())
        .OnComplete([img, start = startColor] {
            // Sets startColor outright, not the colour read when the fade began, so whatever other
            // fades had added by then is replaced.
            if (::ui::Image* i = img.Get()) i->SetColor(start);
        });
}

}  // namespace qb::ui::framework

/*
 * Drives a character model's animator and transform. Triggers pass through SetTrigger, which finds
 * the animator on first use and does nothing on a model without one. An entry trigger fires at
 * once and is stored for the next OnEnable, which fires it again and may turn on the idle
 * variations. OnDisable stops only the pending wait, so a later enable resumes them.
 */
#include "level/grulk/GrulkView.hpp"

#include "platform/animation/AnimatorComponent.hpp"
#include "platform/animation/AnimatorHash.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::bubbleshooter {

// The flag, not the pointer, records the lookup, so a model without an animator is searched once
// and then keeps answering null.
anim::Animator* GrulkView::CachedAnimator() {
    if (!animatorLookedUp_) {
        animatorLookedUp_ = true;
        if (auto* component = GetGameObject().GetComponentInChildren<anim::AnimatorComponent>(true)) {
            animator_ = &component->GetAnimator();
        }
    }
    return animator_;
}

void GrulkView::SetLocalPosition(engine::Vector3 position) { GetTransform().SetLocalPosition(position); }
void GrulkView::SetLocalRotation(engine::Quaternion rotation) { GetTransform().SetLocalRotation(rotation); }
void GrulkView::SetLocalScale(engine::Vector3 scale) { GetTransform().SetLocalScale(scale); }
void GrulkView::SetActive(bool active) { GetGameObject().SetActive(active); }

// On a model that is already enabled the stored trigger waits for the next enable; a second call
// before that replaces it.
void GrulkView::SetEntryStateTrigger(GrulkAnimationParameters trigger) {
    entryStateTrigger_ = trigger;
    SetTrigger(trigger);
}

bool GrulkView::GoToAnimationFrame(const std::string& animationName, float normalisedTime) {
    anim::Animator* animator = CachedAnimator();
    // The speed drops to zero only once the state is playing, so a failed call leaves a running
    // animation alone.
    if (animator == nullptr || !animator->Play(animationName, 0, normalisedTime)) return false;
    animator->SetSpeed(0.0f);
    return true;
}

void GrulkView::SetAnimatorController(std::shared_ptr<const anim::AnimatorController> controller) {
    if (controller == nullptr) return;
    auto* component = GetGameObject().GetComponentInChildren<anim::AnimatorComponent>(true);
    if (component == nullptr) return;
    // The component makes a new animator for the controller: look it up again.
    component->SetController(std::move(controller));
    animator_ = &component->GetAnimator();
    // Also covers a call before the first lookup: CachedAnimator then returns this pointer without
    // searching.
    animatorLookedUp_ = true;
}

void GrulkView::OnEnable() {
    if (entryStateTrigger_) {
        SetTrigger(*entryStateTrigger_);
        if (*entryStateTrigger_ == GrulkAnimationParameters::EnterBubbleShooter) idleVariationsOn_ = true;
        // Cleared so that later enables do not replay the entry.
        entryStateTrigger_.reset();
    }
    if (idleVariationsOn_) ScheduleIdleVariation();
}

void GrulkView::OnDisable() { idleVariation_.Kill(); }

float GrulkView::RandomRange(float min, float max) {
    if (randomRange_) return randomRange_(min, max);
    return std::uniform_real_distribution<float>(min, max)(random_);
}

void GrulkView::ScheduleIdleVariation() {
    // Killing the earlier wait first keeps at most one pending, however often this is called.
    idleVariation_.Kill();
    if (!tween::TweenManager::HasCurrent()) return;
    idleVariation_ = tween::DelayedCall(RandomRange(IdleVariationMinDelay, IdleVariationMaxDelay), [this] {
                         SetTrigger(GrulkAnimationParameters::Idle);
                         // Each round draws a new delay, so the gaps between variations differ.
                         ScheduleIdleVariation();
                     }).SetLink(Token());
}

void GrulkView::SetTrigger(GrulkAnimationParameters trigger) {
    if (auto* animator = CachedAnimator()) {
        animator->SetTrigger(anim::StringToHash(engine::EnumNames<GrulkAnimationParameters>::Name(trigger)));
    }
}

}  // namespace kq::qb::bubbleshooter

#include "level/grulk/GrulkView.hpp"

#include "platform/animation/AnimatorComponent.hpp"
#include "platform/animation/AnimatorHash.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::bubbleshooter {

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

void GrulkView::SetEntryStateTrigger(GrulkAnimationParameters trigger) {
    entryStateTrigger_ = trigger;
    SetTrigger(trigger);
}

void GrulkView::OnEnable() {
    if (entryStateTrigger_) {
        SetTrigger(*entryStateTrigger_);
        if (*entryStateTrigger_ == GrulkAnimationParameters::EnterBubbleShooter) idleVariationsOn_ = true;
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
    idleVariation_.Kill();
    if (!tween::TweenManager::HasCurrent()) return;
    idleVariation_ = tween::DelayedCall(RandomRange(IdleVariationMinDelay, IdleVariationMaxDelay), [this] {
                         SetTrigger(GrulkAnimationParameters::Idle);
                         ScheduleIdleVariation();
                     }).SetLink(Token());
}

void GrulkView::SetTrigger(GrulkAnimationParameters trigger) {
    if (auto* animator = CachedAnimator()) {
        animator->SetTrigger(anim::StringToHash(engine::EnumNames<GrulkAnimationParameters>::Name(trigger)));
    }
}

}  // namespace kq::qb::bubbleshooter

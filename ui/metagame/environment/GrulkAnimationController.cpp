/*
 * Three signals share one reaction, Cheer, which sets an animator trigger and schedules a delayed
 * cross-fade to the idle state. The view comes from the same game object and is cached, while the
 * pending tween is kept so that a later cheer or the destruction can cancel it. Construct makes
 * the subscriptions and OnDestroy takes them back.
 */
#include "ui/metagame/environment/GrulkAnimationController.hpp"

#include "foundation/signals/RewardsCanvasControllerDidDisappear.hpp"
#include "level/grulk/GrulkView.hpp"
#include "platform/animation/AnimatorHash.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/tween/Tweens.hpp"
#include "ui/metagame/MetagameSignals.hpp"

namespace qb::ui::metagame {

using kq::lib::signals::RewardsCanvasControllerDidDisappear;
using kq::qb::bubbleshooter::GrulkAnimationParameters;

void GrulkAnimationController::Awake() { grulkView_ = GetGameObject().GetComponent<kq::qb::bubbleshooter::GrulkView>(); }

// Looks the component up again while the cached pointer is null, so a call made before Awake, or
// before the view was there, can still find it later. The result may be null, and callers must
// check it.
kq::qb::bubbleshooter::GrulkView* GrulkAnimationController::View() {
    if (grulkView_ == nullptr) grulkView_ = GetGameObject().GetComponent<kq::qb::bubbleshooter::GrulkView>();
    return grulkView_;
}

void GrulkAnimationController::Construct(di::SignalBus* signalBus) {
    signalBus_ = signalBus;
    if (signalBus_ == nullptr) return;
    signalBus_->Subscribe<RewardsCanvasControllerDidDisappear>(this, [this](const RewardsCanvasControllerDidDisappear&) { Cheer(); });
    signalBus_->Subscribe<CollectionEventRewardsReceived>(this, [this](const CollectionEventRewardsReceived&) { Cheer(); });
    signalBus_->Subscribe<ChapterProgressBarFilledSignal>(this, [this](const ChapterProgressBarFilledSignal&) { Cheer(); });
}

void GrulkAnimationController::OnDestroy() {
    // Killed before the check of the bus, because the delayed call captures this and can be
    // pending even when there is no bus to leave.
    backToIdle_.Kill();
    if (signalBus_ == nullptr) return;
    signalBus_->TryUnsubscribe<RewardsCanvasControllerDidDisappear>(this);
    signalBus_->TryUnsubscribe<CollectionEventRewardsReceived>(this);
    signalBus_->TryUnsubscribe<ChapterProgressBarFilledSignal>(this);
}

void GrulkAnimationController::PlayAnimation(GrulkAnimationParameters parameter) {
    auto* view = View();
    if (view == nullptr) return;
    if (auto* animator = view->CachedAnimator())
        animator->SetTrigger(anim::StringToHash(engine::EnumNames<GrulkAnimationParameters>::Name(parameter)));
}

void GrulkAnimationController::Cheer() {
    PlayAnimation(GrulkAnimationParameters::HitGreat);
    // A new cheer restarts the wait: with cheers at 0 s and 1.0 s the return to idle comes at 2.2
    // s, not at 1.2 s in the middle of the second one.
    backToIdle_.Kill();
    // Without a current tween manager the trigger is still set, but no return to idle is
    // scheduled.
    if (!tween::TweenManager::HasCurrent()) return;
    backToIdle_ = tween::DelayedCall(
                      kIdleDelay,
                      [this] {
                          // Fetched when the delay ends rather than captured at the start; a
                          // missing view or animator just skips the fade.
                          auto* view = View();
                          if (auto* animator = view != nullptr ? view->CachedAnimator() : nullptr)
                              animator->CrossFade(kIdleState, kIdleCrossFade);
                      },
                      true)
                      .SetLink(Token());
}

}  // namespace qb::ui::metagame

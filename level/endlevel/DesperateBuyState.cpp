/*
 * Holds the level in a continue offer and leaves it by one of two transitions. Enter starts the
 * fail animation, whose end fires the offer signal. A purchase then hands out what was bought and
 * takes success_, while an opened retry popup takes cancelled_. Leave undoes the subscriptions
 * made by Enter, and it runs again through Dispose on destruction.
 */
#include "level/endlevel/DesperateBuyState.hpp"

#include "foundation/fsm/FiniteStateMachine.hpp"
#include "foundation/tween/SafeTweenExtensions.hpp"
#include "foundation/tween/TweenUtils.hpp"
#include "level/signals/AddBubblesToHopperSignal.hpp"
#include "level/signals/AddTimeSignal.hpp"
#include "level/signals/DesperateBuyOfferSignal.hpp"
#include "level/signals/DesperateBuyPurchasedSignal.hpp"
#include "level/signals/RetryPopupOpenedSignal.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;

DesperateBuyState::DesperateBuyState(di::SignalBus& signalBus, GrulkManager& grulkManager,
                                     grulkpowers::GrulkPowersService& grulkPowersService)
    : signalBus_(signalBus), grulkManager_(grulkManager), grulkPowersService_(grulkPowersService) {}

DesperateBuyState::~DesperateBuyState() { Dispose(); }

void DesperateBuyState::Enter() {
    signalBus_.Subscribe<signals::DesperateBuyPurchasedSignal>(this, &DesperateBuyState::OnDesperateBuyPurchased);
    signalBus_.Subscribe<signals::RetryPopupOpenedSignal>(this, &DesperateBuyState::OnRetryPopupOpened);
    grulkManager_.TriggerAnimation(GrulkAnimationParameters::LevelFail);
    // Removing any earlier handler first keeps a repeated entry from leaving two, which would fire
    // the offer twice.
    grulkManager_.OnEndLevelAnimationEnded().Remove(this);
    grulkManager_.OnEndLevelAnimationEnded().Add(this, [this] { OnEndLevelAnimationEnded(); });
    // Without a character there is no fail animation to wait for: the offer opens at once.
    if (!grulkManager_.HasAnimator()) OnEndLevelAnimationEnded();
}

void DesperateBuyState::Leave() {
    RemoveSubscriptions();
    // A delayed return still waiting is cancelled, so it cannot force a transition after the state
    // has been left.
    lib::tween::SafeTweenExtensions::SafeKill(pendingReturn_);
    pendingReturn_ = {};
}

void DesperateBuyState::Dispose() {
    // Ending the lifetime first expires the token that the delayed callback checks before it
    // touches this object.
    lifetime_.End();
    Leave();
}

void DesperateBuyState::RemoveSubscriptions() {
    // This event does not belong to the bus, so it is detached before the early return for an
    // ended bus.
    grulkManager_.OnEndLevelAnimationEnded().Remove(this);
    if (signalBus_.IsEnded()) return;
    signalBus_.TryUnsubscribe<signals::DesperateBuyPurchasedSignal>(this, &DesperateBuyState::OnDesperateBuyPurchased);
    signalBus_.TryUnsubscribe<signals::RetryPopupOpenedSignal>(this, &DesperateBuyState::OnRetryPopupOpened);
}

void DesperateBuyState::OnEndLevelAnimationEnded() {
    grulkManager_.OnEndLevelAnimationEnded().Remove(this);
    signalBus_.Fire(signals::DesperateBuyOfferSignal{});
}

void DesperateBuyState::OnDesperateBuyPurchased(const signals::DesperateBuyPurchasedSignal& signal) {
    const auto& granted = signal.DesperateBuyItemData;
    if (granted.ExtraBubbles > 0) {
        signalBus_.Fire(signals::AddBubblesToHopperSignal{granted.ExtraBubbles});
    }
    if (granted.ExtraTime > 0.0f) {
        signalBus_.Fire(signals::AddTimeSignal{granted.ExtraTime});
    }
    // Spawned powers postpone the transition by GrulkPowersSpawnDelay, and the return below keeps
    // success from being taken at once as well. A grant of 5 bubbles and 1 power adds the bubbles
    // immediately, then waits.
    if (granted.GrulkPowers > 0) {
        grulkPowersService_.SpawnGrulkPower(granted.GrulkPowers);
        pendingReturn_ = lib::tween::TweenUtils::DelayedExecute(GrulkPowersSpawnDelay, [this, token = lifetime_.Token()] {
            if (token.Expired()) return;
            // The handle is cleared before the transition, so a Leave that follows from it does
            // not kill the tween whose callback is still running.
            pendingReturn_ = {};
            TakeSuccess();
        });
        return;
    }
    TakeSuccess();
}

void DesperateBuyState::TakeSuccess() {
    // Without a machine or a configured target the state simply stays, though the purchased goods
    // have already been granted.
    if (finiteStateMachine_ != nullptr && success_.IsConfigured()) {
        finiteStateMachine_->DoTransition(success_);
    }
}

void DesperateBuyState::OnRetryPopupOpened() {
    if (finiteStateMachine_ != nullptr && cancelled_.IsConfigured()) {
        finiteStateMachine_->DoTransition(cancelled_);
    }
}

}  // namespace kq::qb::bubbleshooter

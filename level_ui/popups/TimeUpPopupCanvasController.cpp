/*
 * Leads from the time-up popup to the continue offer: the offer signal performs the transition,
 * and the destination is told on the way that extra time is what it sells.
 */
#include "level_ui/popups/TimeUpPopupCanvasController.hpp"

#include "level/signals/DesperateBuyOfferSignal.hpp"
#include "level_ui/popups/LevelPopupInterfaces.hpp"

namespace kq::qb::level_ui {

namespace signals = lib::bubbleshooter::signals;

void TimeUpPopupCanvasController::Construct(di::SignalBus& signalBus) {
    // A second Construct is ignored, which keeps the handler subscribed just once.
    if (signalBus_ != nullptr) return;
    signalBus_ = &signalBus;
    signalBus_->Subscribe<signals::DesperateBuyOfferSignal>(this, &TimeUpPopupCanvasController::OnDesperateBuyOffer);
}

void TimeUpPopupCanvasController::OnDestroy() {
    // The subscription ends with the popup: a later offer (the next level's) must not reach it.
    if (signalBus_ != nullptr && !signalBus_->IsEnded()) {
        signalBus_->TryUnsubscribe<signals::DesperateBuyOfferSignal>(this, &TimeUpPopupCanvasController::OnDesperateBuyOffer);
    }
    // Cleared so that a repeated OnDestroy finds nothing to unsubscribe.
    signalBus_ = nullptr;
    BaseCanvasController::OnDestroy();
}

void TimeUpPopupCanvasController::OnDesperateBuyOffer() { PerformTransitionWithIdentifier(TRANSITION_TIME_UP_DESPERATE_BUY); }

void TimeUpPopupCanvasController::PrepareForStoryboardTransition(const storyboard::StoryboardTransition& transition) {
    BaseCanvasController::PrepareForStoryboardTransition(transition);
    // The offer gets its type before it is shown; a destination that is null or no such popup
    // gives null from the cast and is not set up.
    if (auto* offer = dynamic_cast<IDesperateBuyPopup*>(transition.destination)) offer->Setup(bubbleshooter::DesperateBuyType::TimeExtender);
}

}  // namespace kq::qb::level_ui

/*
 * Guards the close button with one flag, which Show sets and either a bubble launch or the first
 * accepted click clears.
 */
#include "level_ui/hud/PowerUpActiveView.hpp"

namespace kq::qb::level_ui {

namespace signals = lib::bubbleshooter::signals;

void PowerUpActiveView::Consturct(di::SignalBus* signalBus) {
    signalBus_ = signalBus;
    if (signalBus_ != nullptr) signalBus_->Subscribe<signals::BubbleLaunchedSignal>(this, &PowerUpActiveView::OnBubbleLaunched);
}

void PowerUpActiveView::OnDestroy() {
    if (signalBus_ != nullptr && !signalBus_->IsEnded()) {
        signalBus_->TryUnsubscribe<signals::BubbleLaunchedSignal>(this, &PowerUpActiveView::OnBubbleLaunched);
    }
}

void PowerUpActiveView::Show(lib::rack::PowerUpType type, std::function<void()> onComplete) {
    canBeClosed_ = true;
    powerUpType_ = type;
    BaseView::Show(std::move(onComplete));
}

void PowerUpActiveView::CloseButtonClicked() {
    if (!canBeClosed_) return;
    // Cleared before the event is raised, so a listener that leads back here, or a second click,
    // cannot report the power-up twice.
    canBeClosed_ = false;
    OnActivePowerupClosed.Invoke(powerUpType_);
}

}  // namespace kq::qb::level_ui

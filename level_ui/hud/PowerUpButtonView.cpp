/*
 * Keeps one power-up button in step with the bus: a launch disables it, the rack animation enables
 * it and an inventory update reads the amount again. Start does the first refresh, so Construct
 * has to run earlier for that refresh to have a service.
 */
#include "level_ui/hud/PowerUpButtonView.hpp"

#include <string>

#include "board/signals/TriggerRackAnimationSignal.hpp"
#include "foundation/backend/InventoryUpdatedSignal.hpp"
#include "level/signals/BubbleLaunchedSignal.hpp"

namespace kq::qb::level_ui {

namespace signals = lib::bubbleshooter::signals;

void PowerUpButtonView::Construct(di::SignalBus* signalBus, bubbleshooter::IPowerUpsService* powerUpsService) {
    signalBus_ = signalBus;
    powerUpsService_ = powerUpsService;
    // The service is stored before this exit, so without a bus a direct UpdatePowerupAmount still
    // works, but no signal triggers it.
    if (signalBus_ == nullptr) return;
    signalBus_->Subscribe<signals::BubbleLaunchedSignal>(this, &PowerUpButtonView::OnLaunched);
    signalBus_->Subscribe<lib::rack::signals::TriggerRackAnimationSignal>(this, &PowerUpButtonView::OnRackAnimation);
    signalBus_->Subscribe<lib::backend::InventoryUpdatedSignal>(this, &PowerUpButtonView::UpdatePowerupAmount);
}

void PowerUpButtonView::OnDestroy() {
    if (signalBus_ == nullptr || signalBus_->IsEnded()) return;
    signalBus_->TryUnsubscribe<signals::BubbleLaunchedSignal>(this, &PowerUpButtonView::OnLaunched);
    signalBus_->TryUnsubscribe<lib::rack::signals::TriggerRackAnimationSignal>(this, &PowerUpButtonView::OnRackAnimation);
    signalBus_->TryUnsubscribe<lib::backend::InventoryUpdatedSignal>(this, &PowerUpButtonView::UpdatePowerupAmount);
}

void PowerUpButtonView::UpdatePowerupAmount() {
    if (powerUpsService_ == nullptr) return;
    const bool unlimited = powerUpsService_->IsPowerupUnlimited(type);
    const int amount = powerUpsService_->GetPowerUpAmount(type);
    // The two conditions exclude each other: a limited amount of 3 shows the amount, 0 shows the
    // plus icon. When the amount is hidden, the label keeps its old text.
    if (amountContainer != nullptr) amountContainer->SetActive(!unlimited && amount > 0);
    if (plusIconContainer != nullptr) plusIconContainer->SetActive(!unlimited && amount <= 0);
    if (amountLabel != nullptr && !unlimited && amount > 0) amountLabel->SetText(std::to_string(amount));
}

}  // namespace kq::qb::level_ui

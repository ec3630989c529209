/*
 * Keeps the coin label in step with the inventory, with separate paths for losses and gains. A
 * loss arrives as a balance signal and is counted down by the view. A gain is expected to be in
 * the inventory already when its flight starts: the label steps back by the amount, climbs with
 * each arrival and is finally set from the inventory again.
 */
#include "ui/doobering/CurrencyDisplayViewController.hpp"

#include <algorithm>

#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "platform/engine/GameObject.hpp"
#include "ui/doobering/DooberPayloads.hpp"

namespace qb::ui::doobering {

using kq::lib::audio::PlayAudioEventSignal;
using kq::lib::backend::Currency;

void CurrencyDisplayViewController::Construct(kq::lib::backend::ICurrencyInventory& currencyInventory,
                                              di::SignalBus& signalBus) {
    currencyInventory_ = &currencyInventory;
    signalBus_ = &signalBus;
    if (view_ == nullptr) view_ = GetGameObject().GetComponent<CurrencyDisplayView>();
    signalBus.Subscribe<kq::lib::backend::UpdatedCurrencyBalanceSignal>(
        this, [this](const kq::lib::backend::UpdatedCurrencyBalanceSignal& s) { OnBalanceChanged(s); });
    if (view_ != nullptr) view_->DisableButtonClickAction();
}

void CurrencyDisplayViewController::Awake() {
    if (view_ == nullptr) view_ = GetGameObject().GetComponent<CurrencyDisplayView>();
    UpdateView();
}

void CurrencyDisplayViewController::OnDestroy() {
    // The bus is null if Construct never ran, and it may have ended before this component is
    // destroyed.
    if (signalBus_ != nullptr && !signalBus_->IsEnded())
        signalBus_->TryUnsubscribe<kq::lib::backend::UpdatedCurrencyBalanceSignal>(this);
}

int CurrencyDisplayViewController::Balance() const {
    return currencyInventory_ != nullptr ? currencyInventory_->GetCurrencyBalance(Currency::GE) : 0;
}

void CurrencyDisplayViewController::UpdateView() {
    if (view_ != nullptr && currencyInventory_ != nullptr) view_->SetCoins(Balance());
}

void CurrencyDisplayViewController::OnBalanceChanged(const kq::lib::backend::UpdatedCurrencyBalanceSignal& signal) {
    // Gains are dropped here because the flight shows them; counting them too would move the label
    // twice.
    if (signal.Currency() != Currency::GE || signal.BalanceChange() >= 0 || view_ == nullptr) return;
    // The signal carries the new balance, so a change of -30 to 70 counts from 70 + 30 = 100 down
    // to 70.
    view_->AddCoins(signal.Balance() - signal.BalanceChange(), signal.Balance());
}

void CurrencyDisplayViewController::StartDoobering(std::shared_ptr<IDooberPayload> payload,
                                                   std::function<void()> onDooberComplete) {
    const auto* coins = dynamic_cast<const CoinDooberPayload*>(payload.get());
    // The cast gives null for a missing payload as well as for one of another kind, so both report
    // completion at once.
    if (coins == nullptr || coins->Amount <= 0 || view_ == nullptr) {
        if (onDooberComplete) onDooberComplete();
        return;
    }
    const int amount = coins->Amount;
    IsDoobering = true;
    // The balance already holds the reward, so the label starts from what it was before.
    displayed_ = Balance() - amount;
    view_->SetCoins(displayed_);
    const int particles = std::min(amount, maxDooberObjects);
    // The amount is positive here, so maxDooberObjects must be at least 1 to keep the divisor
    // above zero. With 120 coins, a limit of 50 and a balance of 620, the label starts at 500, 50
    // arrivals add 2 each to reach 600, and the closing UpdateView shows 620.
    const int perParticle = amount / particles;
    if (signalBus_ != nullptr) signalBus_->Fire(PlayAudioEventSignal(EmitSound, 1.0f));
    view_->DoCoinDoobering(
        amount, particles,
        [this, perParticle](int) {
            displayed_ += perParticle;
            view_->SetCoins(displayed_);
            if (signalBus_ != nullptr) signalBus_->Fire(PlayAudioEventSignal(ReceiveSound, 1.0f));
        },
        [this, alive = Token(), onDooberComplete = std::move(onDooberComplete)] {
            // The flight can finish after this component is gone; then neither its members nor the
            // caller's callback is touched.
            if (!alive.Alive()) return;
            // Cleared before the callback, so a caller that checks the flag or starts another
            // flight from there finds this one finished.
            IsDoobering = false;
            UpdateView();
            if (onDooberComplete) onDooberComplete();
        });
}

}  // namespace qb::ui::doobering

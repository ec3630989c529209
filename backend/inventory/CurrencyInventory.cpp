/*
 * Caches one balance per currency and announces each change on the signal bus. Balances come in
 * from three sides: whole inventory results, single balances set by a caller, and purchases, whose
 * prices are subtracted locally. Each path stores the new balance before it fires, so the cache
 * already agrees with the signal being sent.
 */
#include "backend/inventory/CurrencyInventory.hpp"

#include "backend/inventory/InventoryService.hpp"
#include "foundation/backend/UpdatedCurrencyBalanceSignal.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::playfab {

namespace {
using CurrencyNames = engine::EnumNames<lb::Currency>;
}

CurrencyInventory::CurrencyInventory(di::SignalBus& signalBus) : signalBus_(signalBus) {
    // Every currency gets an entry up front; the lookup of old balances in UpdateInventoryData
    // relies on this, since at() throws for a missing key.
    for (const auto currency : CurrencyNames::Values()) balances_[currency] = 0;
    signalBus_.Subscribe<lb::ItemPurchasedSignal>(this, &CurrencyInventory::OnItemPurchased);
}

CurrencyInventory::CurrencyInventory(InventoryService& inventoryService, di::SignalBus& signalBus)
    : CurrencyInventory(signalBus) {
    inventoryService_ = &inventoryService;
    inventoryService_->AddInventoryManager(*this);
}

CurrencyInventory::~CurrencyInventory() {
    // The pointer is null when the object was built from the signal bus alone.
    if (inventoryService_) inventoryService_->RemoveInventoryManager(*this);
    if (!signalBus_.IsEnded()) signalBus_.TryUnsubscribe<lb::ItemPurchasedSignal>(this, &CurrencyInventory::OnItemPurchased);
}

int CurrencyInventory::GetCurrencyBalance(lb::Currency currency) const {
    const auto it = balances_.find(currency);
    return it == balances_.end() ? 0 : it->second;
}

void CurrencyInventory::SetCurrencyBalance(lb::Currency currency, int balance) {
    const int old = GetCurrencyBalance(currency);
    balances_[currency] = balance;
    SendCurrencyChangeBalanceSignal(currency, balance, old);
}

void CurrencyInventory::SendCurrencyChangeBalanceSignal(lb::Currency currency, int balance, int oldBalance) {
    signalBus_.Fire(lb::UpdatedCurrencyBalanceSignal(currency, balance, balance - oldBalance));
}

void CurrencyInventory::UpdateInventoryData(const lb::GetUserInventoryResult& result) {
    // The first result is the first known state: it reports no change.
    const bool first = !hasAppliedResult_;
    hasAppliedResult_ = true;
    const auto old = balances_;
    for (const auto currency : CurrencyNames::Values()) {
        const auto it = result.VirtualCurrency.find(std::string(CurrencyNames::Name(currency)));
        // A currency the result leaves out counts as 0: a balance of 50 that is no longer listed
        // is reported as 0 with change -50.
        const int balance = it == result.VirtualCurrency.end() ? 0 : it->second;
        balances_[currency] = balance;
        // Passing the new balance as the old one makes the first change 0: a first result of 100
        // reports 100 and 0, not a gain of 100.
        SendCurrencyChangeBalanceSignal(currency, balance, first ? balance : old.at(currency));
    }
}

void CurrencyInventory::OnItemPurchased(const lb::ItemPurchasedSignal& signal) {
    for (const auto& item : signal.Items()) {
        if (item.UnitCurrency.empty()) continue;
        const auto currency = CurrencyNames::Parse(item.UnitCurrency);
        if (!currency) {
            engine::Log::Info("Currency " + item.UnitCurrency + " isn't valid.");
            continue;
        }
        // The balance is read again for each item, so prices add up: from 100, items at 30 and 20
        // report 70 (change -30), then 50 (change -20).
        const int old = GetCurrencyBalance(*currency);
        const int balance = old - static_cast<int>(item.UnitPrice);
        balances_[*currency] = balance;
        SendCurrencyChangeBalanceSignal(*currency, balance, old);
    }
}

}  // namespace kq::qb::playfab

/*
 * Stores a balance per currency and reports the difference on each set.
 */
#include "services/backend/CurrencyInventory.hpp"

#include "foundation/backend/UpdatedCurrencyBalanceSignal.hpp"

namespace kq::services::backend {

int CurrencyInventory::GetCurrencyBalance(lb::Currency currency) const {
    const auto it = balances_.find(currency);
    return it == balances_.end() ? 0 : it->second;
}

void CurrencyInventory::SetCurrencyBalance(lb::Currency currency, int balance) {
    // Read before the write, or the difference would be 0; going from 30 to 50 reports 20.
    const int old = GetCurrencyBalance(currency);
    balances_[currency] = balance;
    signalBus_.Fire(lb::UpdatedCurrencyBalanceSignal(currency, balance, balance - old));
}

}  // namespace kq::services::backend

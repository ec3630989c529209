#pragma once
// Project bus: a cached currency balance changed (BalanceChange is the new balance minus the old).
#include <cstdint>

#include "foundation/backend/Currency.hpp"

namespace kq::lib::backend {

class UpdatedCurrencyBalanceSignal {
public:
    UpdatedCurrencyBalanceSignal(backend::Currency currency, std::int32_t balance, std::int32_t balanceChange)
        : currency_(currency), balance_(balance), balanceChange_(balanceChange) {}
    backend::Currency Currency() const { return currency_; }
    std::int32_t Balance() const { return balance_; }
    std::int32_t BalanceChange() const { return balanceChange_; }

private:
    backend::Currency currency_;
    std::int32_t balance_;
    std::int32_t balanceChange_;
};

}  // namespace kq::lib::backend

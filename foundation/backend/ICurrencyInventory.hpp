#pragma once
// The client's cached currency balances.
#include "foundation/backend/Currency.hpp"

namespace kq::lib::backend {

class ICurrencyInventory {
public:
    virtual ~ICurrencyInventory() = default;
    // The cached balance, 0 when none is known.
    virtual int GetCurrencyBalance(Currency currency) const = 0;
    // Sets the cached balance and fires UpdatedCurrencyBalanceSignal.
    virtual void SetCurrencyBalance(Currency currency, int balance) = 0;
};

}  // namespace kq::lib::backend

#pragma once
// The client's cached currency balances; every change is announced on the project bus.
#include <map>

#include "foundation/backend/ICurrencyInventory.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::services::backend {

namespace lb = kq::lib::backend;

class CurrencyInventory final : public lb::ICurrencyInventory {
public:
    using Interfaces = di::Interfaces<lb::ICurrencyInventory>;
    using Inject = di::Deps<di::SignalBus&>;
    explicit CurrencyInventory(di::SignalBus& signalBus) : signalBus_(signalBus) {}

    int GetCurrencyBalance(lb::Currency currency) const override;
    // Fires UpdatedCurrencyBalanceSignal(currency, balance, balance - old), also when unchanged.
    void SetCurrencyBalance(lb::Currency currency, int balance) override;

private:
    di::SignalBus& signalBus_;
    std::map<lb::Currency, int> balances_;
};

}  // namespace kq::services::backend

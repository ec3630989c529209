#pragma once
// The client's cached balances of the three virtual currencies (all 0 until the first inventory
// result). Every applied inventory result sets all three and fires one UpdatedCurrencyBalanceSignal
// per currency in GE, LV, ST order (change 0 on the first result); every local change (a balance
// known from the server, a price paid) fires one too.
#include <unordered_map>

#include "backend/inventory/IInventory.hpp"
#include "backend/inventory/PlayFabExtensions.hpp"
#include "foundation/backend/ICurrencyInventory.hpp"
#include "foundation/backend/ItemPurchasedSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::playfab {

class InventoryService;

class CurrencyInventory final : public lb::ICurrencyInventory, public IInventory {
public:
    using Interfaces = di::Interfaces<lb::ICurrencyInventory>;
    using Inject = di::Deps<InventoryService&, di::SignalBus&>;

    // Registers itself as a view of the inventory service and listens to purchases.
    CurrencyInventory(InventoryService& inventoryService, di::SignalBus& signalBus);
    // Not registered with an inventory: balances change only through SetCurrencyBalance and purchases.
    explicit CurrencyInventory(di::SignalBus& signalBus);
    ~CurrencyInventory() override;
    CurrencyInventory(const CurrencyInventory&) = delete;
    CurrencyInventory& operator=(const CurrencyInventory&) = delete;

    int GetCurrencyBalance(lb::Currency currency) const override;
    // Fires UpdatedCurrencyBalanceSignal(currency, balance, balance - old), also when unchanged.
    void SetCurrencyBalance(lb::Currency currency, int balance) override;
    void SendCurrencyChangeBalanceSignal(lb::Currency currency, int balance, int oldBalance);
    void UpdateInventoryData(const lb::GetUserInventoryResult& result) override;

private:
    void OnItemPurchased(const lb::ItemPurchasedSignal& signal);

    InventoryService* inventoryService_ = nullptr;
    di::SignalBus& signalBus_;
    std::unordered_map<lb::Currency, int, lib::playfab::CurrencyComparer, lib::playfab::CurrencyComparer> balances_;
    bool hasAppliedResult_ = false;
};

}  // namespace kq::qb::playfab

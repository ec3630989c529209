#pragma once
// Buys catalogue items for virtual currency. The cached balance is checked first; the server
// decides in the end. A successful answer fires ItemPurchasedSignal (which lowers the cached
// balance) before the caller hears of it.
#include <functional>
#include <string>

#include "backend/gateway/PlayFabService.hpp"
#include "foundation/backend/CatalogItem.hpp"
#include "foundation/backend/Currency.hpp"
#include "foundation/backend/ICurrencyInventory.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace kq::qb::playfab {

class InventoryService;

enum class PurchaseItemResultType { Succeeded = 0, InsufficientCurrency = 1, Error = 2 };
QB_ENUM_NAMES(PurchaseItemResultType, Succeeded, InsufficientCurrency, Error)

class PurchaseItemService final {
public:
    using Inject = di::Deps<di::SignalBus&, PlayFabService&, InventoryService&, lb::ICurrencyInventory&>;
    using Callback = std::function<void(PurchaseItemResultType)>;

    PurchaseItemService(di::SignalBus& signalBus, PlayFabService& playFabService, InventoryService& inventoryService,
                        lb::ICurrencyInventory& currencyInventory);

    // catalogItem may be null (an id the catalogue lacks).
    void PurchaseItem(const lb::CatalogItem* catalogItem, Callback callback, lb::Currency currency);
    void PurchaseItem(const std::string& itemId, Callback callback, lb::Currency currency);

private:
    di::SignalBus& signalBus_;
    PlayFabService& playFabService_;
    InventoryService& inventoryService_;
    lb::ICurrencyInventory& currencyInventory_;
    engine::Lifetime lifetime_;
};

}  // namespace kq::qb::playfab

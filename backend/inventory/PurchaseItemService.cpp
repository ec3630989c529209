/*
 * Turns a purchase request into a server call after local checks that can end it early: the item
 * exists, it has a price in the currency, and the cached balance covers it. Every early end
 * reports its result to the caller before PurchaseItem returns, while a server answer reports
 * later. The overload taking an id only looks up the catalogue item and hands over to the other.
 */
#include "backend/inventory/PurchaseItemService.hpp"

#include "backend/inventory/InventoryService.hpp"
#include "backend/inventory/PlayFabExtensions.hpp"
#include "foundation/backend/ItemPurchasedSignal.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace kq::qb::playfab {

PurchaseItemService::PurchaseItemService(di::SignalBus& signalBus, PlayFabService& playFabService,
                                         InventoryService& inventoryService, lb::ICurrencyInventory& currencyInventory)
    : signalBus_(signalBus),
      playFabService_(playFabService),
      inventoryService_(inventoryService),
      currencyInventory_(currencyInventory) {}

void PurchaseItemService::PurchaseItem(const std::string& itemId, Callback callback, lb::Currency currency) {
    PurchaseItem(inventoryService_.GetCatalogItem(itemId), std::move(callback), currency);
}

void PurchaseItemService::PurchaseItem(const lb::CatalogItem* catalogItem, Callback callback, lb::Currency currency) {
    // Holds the callback by reference, so it may be used only before the callback is moved into
    // the server request below.
    const auto answer = [&callback](PurchaseItemResultType result) {
        if (callback) callback(result);
    };
    if (!catalogItem) {
        engine::Log::Error("Item is null or does not exist in catalog");
        answer(PurchaseItemResultType::Error);
        return;
    }
    // The enumeration's name serves as the currency code, both for the price lookup and in the
    // request to the server.
    const std::string currencyName(engine::EnumNames<lb::Currency>::Name(currency));
    int price = 0;
    if (!lib::playfab::Extensions::TryGetCurrencyPrice(*catalogItem, currencyName, price)) {
        engine::Log::Error("Currency " + currencyName + " is not valid");
        answer(PurchaseItemResultType::Error);
        return;
    }
    const int balance = currencyInventory_.GetCurrencyBalance(currency);
    // A balance equal to the price is enough: 100 against 100 goes on, 99 against 100 stops here
    // without a server call.
    if (balance < price) {
        engine::Log::Warning(lib::Format("Player has insufficient currency: {0} < {1}", balance, price));
        answer(PurchaseItemResultType::InsufficientCurrency);
        return;
    }
    playFabService_.PurchaseItem(
        catalogItem->ItemId, price, currencyName,
        [this, alive = lifetime_.Token(), callback = std::move(callback)](
            const std::optional<lb::PurchaseItemResult>& result) {
            // If the service is gone, neither the signal nor the callback follows, even when the
            // purchase succeeded on the server.
            if (alive.Expired()) return;
            if (!result) {
                if (callback) callback(PurchaseItemResultType::Error);
                return;
            }
            signalBus_.Fire(lb::ItemPurchasedSignal(result->Items));
            if (callback) callback(PurchaseItemResultType::Succeeded);
        });
}

}  // namespace kq::qb::playfab

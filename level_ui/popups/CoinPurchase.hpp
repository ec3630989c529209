#pragma once
// How the level popups reach the catalogue and buy with coins: as two small calls, so a popup is
// driven the same way by the game's inventory and purchase services and by a test.
#include <functional>
#include <string>

#include "backend/inventory/InventoryService.hpp"
#include "backend/inventory/PurchaseItemService.hpp"
#include "foundation/backend/CatalogItem.hpp"

namespace kq::qb::level_ui {

// The catalogue item of an id, or null.
using CatalogItemLookup = std::function<const lib::backend::CatalogItem*(const std::string&)>;
// Buys the item (null: none, which the purchase service answers with an error) for coins.
using CoinPurchase = std::function<void(const lib::backend::CatalogItem*, std::function<void(playfab::PurchaseItemResultType)>)>;

inline CatalogItemLookup CatalogItemsOf(const playfab::InventoryService* inventoryService) {
    if (inventoryService == nullptr) return {};
    return [inventoryService](const std::string& id) { return inventoryService->GetCatalogItem(id); };
}

inline CoinPurchase CoinPurchaseOf(playfab::PurchaseItemService* purchaseItemService) {
    if (purchaseItemService == nullptr) return {};
    return [purchaseItemService](const lib::backend::CatalogItem* item, std::function<void(playfab::PurchaseItemResultType)> done) {
        purchaseItemService->PurchaseItem(item, std::move(done), lib::backend::Currency::GE);
    };
}

}  // namespace kq::qb::level_ui

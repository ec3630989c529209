#pragma once
// How the shop screens, the special-offer badges and the purchase analytics see the shop: the
// shop itself, or an offer decorator around it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/shop/ShopConfiguration.hpp"
#include "backend/shop/ShopItems.hpp"
#include "foundation/backend/StoreItem.hpp"

namespace kq::lib::shop {

class IShopItemProvider {
public:
    virtual ~IShopItemProvider() = default;
    // The shop entry of the catalogue item, or none.
    virtual std::shared_ptr<IShopItem> GetShopItem(const std::string& itemId) const = 0;
    // The store's items; none before the purchase module is initialised or for an unknown store.
    virtual const std::vector<backend::StoreItem>* GetStoreItems(const std::string& storeId) const = 0;
    virtual std::vector<StoreConfiguration> GetAllStores() const = 0;
    virtual std::optional<PlayerPurchaseRecord> GetLastPurchaseInfo(const std::string& itemId) const = 0;
    virtual void AddPurchaseInfo(const std::string& itemId) = 0;
    // Replaces the entry of the item's id; an id not in the shop adds nothing.
    virtual void ReplaceShopItem(std::shared_ptr<IShopItem> shopItem) = 0;
};

}  // namespace kq::lib::shop

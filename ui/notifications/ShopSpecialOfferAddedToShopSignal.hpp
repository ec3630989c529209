#pragma once
// Project bus: a special-offer item view was set up in the shop with this shop item.
#include <memory>
#include <utility>

#include "backend/shop/ShopItems.hpp"

namespace qb::ui::notifications {

class ShopSpecialOfferAddedToShopSignal {
public:
    explicit ShopSpecialOfferAddedToShopSignal(std::shared_ptr<kq::lib::shop::IShopItem> shopItem = nullptr)
        : ShopItem(std::move(shopItem)) {}
    std::shared_ptr<kq::lib::shop::IShopItem> ShopItem;
};

}  // namespace qb::ui::notifications

#pragma once
// Catalogue helpers on the backend's catalogue items: prices, bundle rewards and buying for
// coins; the key comparers of the currency and consumable enumerations.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "backend/protocol/ServerFunctionResults.hpp"
#include "foundation/backend/CatalogItem.hpp"
#include "foundation/backend/ConsumableItem.hpp"
#include "foundation/backend/Currency.hpp"
#include "foundation/spinner/ISpinner.hpp"

namespace kq::qb::playfab {
class PurchaseItemService;
}

namespace kq::lib::playfab {

namespace lb = kq::lib::backend;

class Extensions {
public:
    // The item's price in the currency (looked up by its code); -1 and false when it has none.
    static bool TryGetCurrencyPrice(const lb::CatalogItem& item, lb::Currency currency, int& price);
    static bool TryGetCurrencyPrice(const lb::CatalogItem& item, const std::string& currencyId, int& price);
    // The amount of the currency in the item's bundle; -1 and false when there is none.
    static bool TryGetCurrencyReward(const lb::CatalogItem& item, lb::Currency currency, int& rewardAmount);
    static bool TryGetCurrencyReward(const lb::CatalogItem& item, const std::string& currencyId, int& rewardAmount);
    // The rewards the bundle grants: its currencies first, then its item ids counted in order of
    // first appearance (characters' stickers, consumables; other ids only warn). None without a bundle.
    static std::optional<qb::playfab::GachaItemList> GetRewards(const lb::CatalogItem& item);
    // Buys the item for coins with the spinner shown; on the answer hides it and calls the matching
    // callback, when given.
    static void BuyItem(const lb::CatalogItem& item, qb::playfab::PurchaseItemService& purchaseItemService,
                        spinner::ISpinner& spinner, std::function<void()> onSuccess,
                        std::function<void()> onInsufficientCurrency, std::function<void()> onError);
};

// Equality and hash of currency keys by value.
struct CurrencyComparer {
    bool operator()(lb::Currency a, lb::Currency b) const { return a == b; }
    std::size_t operator()(lb::Currency value) const { return static_cast<std::size_t>(value); }
};

// Equality and hash of consumable-item keys by value.
struct ConsumableItemComparer {
    bool operator()(lb::ConsumableItem a, lb::ConsumableItem b) const { return a == b; }
    std::size_t operator()(lb::ConsumableItem value) const { return static_cast<std::size_t>(value); }
};

namespace inventory {
class Extensions {
public:
    // True when the item's consumable rules set no usage count, no usage period and no period group.
    static bool IsDurable(const lb::CatalogItem& item);
};
}  // namespace inventory

}  // namespace kq::lib::playfab

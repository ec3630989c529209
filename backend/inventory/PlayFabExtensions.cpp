/*
 * Reads prices, rewards and durability out of catalogue items, and wraps a purchase in a spinner
 * with one callback per outcome. The price and reward queries share one table lookup and report
 * failure in the same way. The reward list turns a bundle's raw codes and ids into typed rewards.
 * These functions keep no state of their own between calls.
 */
#include "backend/inventory/PlayFabExtensions.hpp"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "backend/inventory/PurchaseItemService.hpp"
#include "foundation/GrulkCharacter.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::playfab {

namespace {
// A missing code gives -1 as well as false, so it cannot be taken for a listed amount of 0. With
// only GE at 100 in the table, GE yields 100 and true, LV yields -1 and false.
bool Lookup(const std::map<std::string, std::uint32_t>& table, const std::string& code, int& amount) {
    const auto it = table.find(code);
    if (it == table.end()) {
        amount = -1;
        return false;
    }
    amount = static_cast<int>(it->second);
    return true;
}

// The enum name of a currency doubles as its code in the catalogue's tables, so renaming an enum
// value would break the lookups.
std::string CodeOf(lb::Currency currency) { return std::string(engine::EnumNames<lb::Currency>::Name(currency)); }
}  // namespace

bool Extensions::TryGetCurrencyPrice(const lb::CatalogItem& item, lb::Currency currency, int& price) {
    return TryGetCurrencyPrice(item, CodeOf(currency), price);
}

bool Extensions::TryGetCurrencyPrice(const lb::CatalogItem& item, const std::string& currencyId, int& price) {
    return Lookup(item.VirtualCurrencyPrices, currencyId, price);
}

bool Extensions::TryGetCurrencyReward(const lb::CatalogItem& item, lb::Currency currency, int& rewardAmount) {
    return TryGetCurrencyReward(item, CodeOf(currency), rewardAmount);
}

bool Extensions::TryGetCurrencyReward(const lb::CatalogItem& item, const std::string& currencyId, int& rewardAmount) {
    if (!item.Bundle) {
        rewardAmount = -1;
        return false;
    }
    return Lookup(item.Bundle->BundledVirtualCurrencies, currencyId, rewardAmount);
}

// No value means the item is not a bundle; an empty list means it is a bundle with nothing
// recognised in it. Currencies come before items, and currency codes that do not parse are skipped
// silently.
std::optional<qb::playfab::GachaItemList> Extensions::GetRewards(const lb::CatalogItem& item) {
    using qb::bubbleshooter::GrulkCharacter;
    if (!item.Bundle) return std::nullopt;
    qb::playfab::GachaItemList rewards;
    for (const auto& [code, amount] : item.Bundle->BundledVirtualCurrencies) {
        if (const auto currency = engine::EnumNames<lb::Currency>::Parse(code)) {
            rewards.push_back(std::make_shared<lb::GachaCurrencyItem>(*currency, static_cast<int>(amount)));
        }
    }
    // Each id with how often it is listed, in order of first appearance.
    std::vector<std::pair<std::string, int>> counts;
    for (const auto& id : item.Bundle->BundledItems) {
        // A bundle lists an id once per unit, so repeats become a count: A, B, A gives A with 2
        // and B with 1. The linear search keeps the listed order, which a map would lose.
        auto it = std::find_if(counts.begin(), counts.end(), [&id](const auto& entry) { return entry.first == id; });
        if (it == counts.end()) {
            counts.emplace_back(id, 1);
        } else {
            ++it->second;
        }
    }
    for (const auto& [id, count] : counts) {
        const auto character = engine::EnumNames<GrulkCharacter>::Parse(id);
        // The name None also parses as a character, so it is excluded here and goes on to the
        // consumable check.
        if (character && *character != GrulkCharacter::None) {
            rewards.push_back(std::make_shared<lb::GachaGrulkItem>(*character, count));
        } else if (const auto consumable = engine::EnumNames<lb::ConsumableItem>::Parse(id)) {
            rewards.push_back(std::make_shared<lb::GachaConsumableItem>(*consumable, count));
        } else {
            engine::Log::Warning("Item " + id + " not yet supported!");
        }
    }
    return rewards;
}

void Extensions::BuyItem(const lb::CatalogItem& item, qb::playfab::PurchaseItemService& purchaseItemService,
                         spinner::ISpinner& spinner, std::function<void()> onSuccess,
                         std::function<void()> onInsufficientCurrency, std::function<void()> onError) {
    using qb::playfab::PurchaseItemResultType;
    // Shown before the request, so that an answer given during the call still hides it afterwards.
    // The spinner is captured by reference and must outlive the purchase.
    spinner.ShowSpinner();
    purchaseItemService.PurchaseItem(
        &item,
        [&spinner, onSuccess = std::move(onSuccess), onInsufficientCurrency = std::move(onInsufficientCurrency),
         onError = std::move(onError)](PurchaseItemResultType result) {
            spinner.HideSpinner();
            // Any result other than success or insufficient currency counts as an error. The
            // spinner is already hidden when the chosen callback runs, so the callback can show it
            // again.
            const auto& callback = result == PurchaseItemResultType::Succeeded              ? onSuccess
                                   : result == PurchaseItemResultType::InsufficientCurrency ? onInsufficientCurrency
                                                                                            : onError;
            if (callback) callback();
        },
        lb::Currency::GE);
}

namespace inventory {
bool Extensions::IsDurable(const lb::CatalogItem& item) {
    // An item without consumable rules never runs out.
    if (!item.Consumable) return true;
    // A usage count, a usage period or a period group is each enough to make the item non-durable;
    // rules with none of them still count as durable.
    return !item.Consumable->UsageCount && !item.Consumable->UsagePeriod && item.Consumable->UsagePeriodGroup.empty();
}
}  // namespace inventory

}  // namespace kq::lib::playfab

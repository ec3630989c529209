/*
 * Lays special offers over a shop by replacing entries with wrappers around them. Loading runs
 * through the decorated provider first; once that succeeds, SetupItems looks up each offer's
 * catalogue item, wraps the entry, adds discount metadata and puts the wrapper back. One service
 * takes its offers from a conditional configuration, the other from a schedule reduced to one
 * offer per item.
 */
#include "backend/shop/OfferDecorators.hpp"

#include <algorithm>

#include "foundation/schedulables/SchedulablesConfiguration.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::shop {

// The inner provider must also be a start-up item, since its loading is driven from here; a
// provider that is not one makes construction throw.
ShopItemProviderDecorator::ShopItemProviderDecorator(IShopItemProvider& inner)
    : inner_(inner), innerItem_([&]() -> startup::IOrderedInitItem& {
          auto* item = dynamic_cast<startup::IOrderedInitItem*>(&inner);
          if (!item) throw di::InjectionError("the decorated shop item provider is no start-up item");
          return *item;
      }()) {}

void ShopItemProviderDecorator::StartLoading(startup::OnSuccess onSuccess, startup::OnFailure onFailure) {
    innerItem_.StartLoading(
        [this, onSuccess = std::move(onSuccess)] {
            // Runs before the caller's success callback, so whatever starts after this step
            // already finds the wrapped entries. If the inner loading fails, no offers are set up.
            SetupItems();
            if (onSuccess) onSuccess();
        },
        std::move(onFailure));
}

void ShopItemProviderDecorator::SetDiscount(OfferShopItem& item, const SpecialOfferConfiguration& config,
                                            const InAppPurchaseService& inAppPurchaseService) {
    // The metadata is none while the purchase service has no controller or does not know the
    // discount product, so the store should be initialised before the offers are set up.
    if (config.HasDiscount()) item.SetDiscountMetadata(inAppPurchaseService.GetProductMetadata(config.discountItemID));
}

ConditionalOffersShopService::ConditionalOffersShopService(IShopItemProvider& inner,
                                                           InAppPurchaseService& inAppPurchaseService,
                                                           configuration::ConfigsProvider& configs,
                                                           ConditionalOfferFactory& factory)
    : ShopItemProviderDecorator(inner), inAppPurchaseService_(inAppPurchaseService), configs_(configs), factory_(factory) {}

void ConditionalOffersShopService::SetupItems() {
    const auto configuration = configs_.Get<ConditionalOffersShopConfiguration>();
    // Without a configuration the shop keeps its plain entries, and loading still counts as a
    // success.
    if (!configuration) return;
    for (const auto& data : configuration->configuration) {
        std::shared_ptr<IConditionalOffer> offer = factory_.Create(data);
        if (!offer || !offer->Config()) continue;
        auto entry = GetShopItem(offer->Config()->catalogItemID);
        // An offer for an item that the shop does not carry is skipped, as there is no entry to
        // wrap.
        if (!entry) continue;
        // A second offer for the item wraps the first wrapper: both offers' conditions must hold.
        auto wrapper = std::make_shared<ConditionalShopItem>(std::move(entry), offer);
        SetDiscount(*wrapper, *offer->Config(), inAppPurchaseService_);
        ReplaceShopItem(std::move(wrapper));
    }
}

SchedulesShopOfferService::SchedulesShopOfferService(IShopItemProvider& inner, lib::schedulables::SchedulablesManager& schedulables,
                                                     InAppPurchaseService& inAppPurchaseService,
                                                     configuration::ConfigsProvider& configs,
                                                     timeprovider::IServerClock& clock)
    : ShopItemProviderDecorator(inner),
      schedulables_(schedulables),
      inAppPurchaseService_(inAppPurchaseService),
      configs_(configs),
      clock_(clock) {}

// Yields at most one offer per catalogue item: the first one available now, or the last one listed
// if none is. With A1 closed, A2 open and A3 open for the same item, A2 replaces A1 and A3 is
// dropped; with all three closed, A3 remains.
std::vector<std::shared_ptr<schedulables::SchedulableOffer>> SchedulesShopOfferService::GetSchedulableOffers() const {
    std::shared_ptr<const lib::schedulables::SchedulablesConfiguration> schedule =
        configs_.Get<lib::schedulables::ScheduledShopOffersSchedule>();
    // Read once, so that competing offers are compared at the same moment.
    const auto now = clock_.ServerTimeUtc();
    std::vector<std::shared_ptr<schedulables::SchedulableOffer>> offers;
    for (const auto& made : schedulables_.FillSchedulables({schedule})) {
        auto offer = std::dynamic_pointer_cast<schedulables::SchedulableOffer>(made);
        // An entry without data names no catalogue item.
        if (!offer || !offer->Config()) continue;
        const auto same = std::find_if(offers.begin(), offers.end(), [&](const auto& kept) {
            return kept->Config()->catalogItemID == offer->Config()->catalogItemID;
        });
        if (same == offers.end()) {
            // A later replacement takes over this slot, so the list keeps the order in which the
            // items first appeared.
            offers.push_back(std::move(offer));
        } else if (!(*same)->IsAvailable(now)) {
            *same = std::move(offer);
        }
    }
    return offers;
}

// Since the offers are already unique per item, this service adds no more than one wrapper to an
// entry in a pass, unlike the conditional offers, which can stack.
void SchedulesShopOfferService::SetupItems() {
    for (auto& offer : GetSchedulableOffers()) {
        auto entry = GetShopItem(offer->Config()->catalogItemID);
        if (!entry) continue;
        auto wrapper = std::make_shared<ScheduledShopItem>(std::move(entry), offer, clock_, *this);
        SetDiscount(*wrapper, *offer->Config(), inAppPurchaseService_);
        ReplaceShopItem(std::move(wrapper));
    }
}

}  // namespace kq::lib::shop

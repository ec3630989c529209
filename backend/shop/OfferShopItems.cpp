/*
 * Decides when a wrapped shop entry is on offer and for how long. A scheduled item asks the clock
 * and the purchase records afresh at each query, so its answers change as time passes or purchases
 * are recorded.
 */
#include "backend/shop/OfferShopItems.hpp"

#include "backend/shop/IShopItemProvider.hpp"

namespace kq::lib::shop {

// The base is built first, so `offer` is still held when its configuration is read and is moved
// from only afterwards.
ConditionalShopItem::ConditionalShopItem(std::shared_ptr<IShopItem> shopItem, std::shared_ptr<IConditionalOffer> offer)
    : OfferShopItem(std::move(shopItem), *offer->Config()), offer_(std::move(offer)) {}

ScheduledShopItem::ScheduledShopItem(std::shared_ptr<IShopItem> shopItem,
                                     std::shared_ptr<schedulables::SchedulableOffer> offer,
                                     const timeprovider::IServerClock& clock, const IShopItemProvider& provider)
    : OfferShopItem(std::move(shopItem), *offer->Config()), offer_(std::move(offer)), clock_(clock), provider_(provider) {}

bool ScheduledShopItem::IsOfferAvailable() const {
    if (!offer_->IsAvailable(clock_.ServerTimeUtc())) return false;
    const auto record = provider_.GetLastPurchaseInfo(offer_->Config()->catalogItemID);
    if (!record || !HasTag(CatalogItemTag::OneTimePerScheduleBuy)) return true;
    // A purchase in an earlier window leaves the item on sale; one at the start instant itself or
    // later blocks it.
    return offer_->StartDateUtc() > record->Time();
}

std::chrono::milliseconds ScheduledShopItem::GetTimeLeft() const {
    const auto now = clock_.ServerTimeUtc();
    return offer_->IsAvailable(now) ? offer_->EndDateUtc() - now : std::chrono::milliseconds(0);
}

std::string ScheduledShopItem::UniqueID() const {
    return CatalogItem().ItemId + ":" + std::to_string(FileTimeOf(offer_->StartDateUtc()));
}

std::int64_t FileTimeOf(timeprovider::UtcTime time) {
    constexpr std::int64_t kUnixEpochAsFileTime = 116444736000000000;  // 1970-01-01 in 100 ns steps
    // One second after the Unix epoch, 1000 ms becomes 10000000 steps and the result is
    // 116444736010000000.
    return timeprovider::UnixMillisOf(time) * 10000 + kUnixEpochAsFileTime;
}

}  // namespace kq::lib::shop

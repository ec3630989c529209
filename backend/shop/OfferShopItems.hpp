#pragma once
// The shop entries of special offers: a wrapper around another entry that limits when it is on
// sale, by the offer's conditions (ConditionalShopItem) or its time window (ScheduledShopItem).
#include <memory>
#include <optional>
#include <string>

#include "backend/shop/Offers.hpp"
#include "backend/shop/ShopItems.hpp"
#include "foundation/timeprovider/IServerClock.hpp"

namespace kq::lib::shop {

// What both wrappers share: everything but availability and the unique id is the wrapped entry's;
// the discount product is the offer's.
class OfferShopItem : public IShopItem, public IDiscountedShopItem {
public:
    const ShopItemPlayFabCustomData& PlayFabCustomData() const override { return shopItem_->PlayFabCustomData(); }
    iap::ProductType ProductType() const override { return shopItem_->ProductType(); }
    ShopBadgeColor BadgeColor() const override { return shopItem_->BadgeColor(); }
    const std::string& BadgeLocaKey() const override { return shopItem_->BadgeLocaKey(); }
    const std::string& ShopItemPrefab() const override { return shopItem_->ShopItemPrefab(); }
    const std::optional<iap::ProductMetadata>& ProductMetadata() const override { return shopItem_->ProductMetadata(); }
    const backend::CatalogItem& CatalogItem() const override { return shopItem_->CatalogItem(); }
    bool HasTag(CatalogItemTag tag) const override { return shopItem_->HasTag(tag); }
    const std::string& TitleLocaKey() const override { return shopItem_->TitleLocaKey(); }
    void SetProductMetadata(std::optional<iap::ProductMetadata> metadata) override {
        shopItem_->SetProductMetadata(std::move(metadata));
    }
    IShopItem* Wrapped() const override { return shopItem_.get(); }

    const std::string& DiscountItemId() const override { return discountItemId_; }
    bool IsDiscounted() const override { return discountMetadata_.has_value(); }
    const std::optional<iap::ProductMetadata>& DiscountMetadata() const override { return discountMetadata_; }
    void SetDiscountMetadata(std::optional<iap::ProductMetadata> metadata) override { discountMetadata_ = std::move(metadata); }

protected:
    OfferShopItem(std::shared_ptr<IShopItem> shopItem, const SpecialOfferConfiguration& config)
        : shopItem_(std::move(shopItem)), discountItemId_(config.discountItemID) {}
    std::shared_ptr<IShopItem> shopItem_;

private:
    std::string discountItemId_;
    std::optional<iap::ProductMetadata> discountMetadata_;
};

class ConditionalShopItem final : public OfferShopItem {
public:
    // The offer must hold a configuration.
    ConditionalShopItem(std::shared_ptr<IShopItem> shopItem, std::shared_ptr<IConditionalOffer> offer);
    // The offer's conditions, then the wrapped entry, at every query.
    bool IsAvailable() const override { return offer_->IsConditionMet() && shopItem_->IsAvailable(); }
    // "{item id}:{offer id}".
    std::string UniqueID() const override { return CatalogItem().ItemId + ":" + offer_->Id(); }
    template <class T>
    bool HasCondition() const {
        if (!offer_->Conditions()) return false;
        for (const auto& condition : *offer_->Conditions()) {
            if (dynamic_cast<const T*>(condition.get())) return true;
        }
        return false;
    }
    const IConditionalOffer& Offer() const { return *offer_; }

private:
    std::shared_ptr<IConditionalOffer> offer_;
};

class ScheduledShopItem final : public OfferShopItem {
public:
    // The offer must hold a configuration; the clock and the provider must outlive the item.
    ScheduledShopItem(std::shared_ptr<IShopItem> shopItem, std::shared_ptr<schedulables::SchedulableOffer> offer,
                      const timeprovider::IServerClock& clock, const IShopItemProvider& provider);
    // Inside the window and, for an item bought once per window, not bought since it opened.
    bool IsOfferAvailable() const;
    bool IsAvailable() const override { return IsOfferAvailable() && shopItem_->IsAvailable(); }
    // The end − now inside the window, else zero.
    std::chrono::milliseconds GetTimeLeft() const;
    timeprovider::UtcTime StartDateTime() const { return offer_->StartDateUtc(); }
    // "{item id}:{start as a file time}" (100 ns steps since 1601-01-01 00:00 UTC).
    std::string UniqueID() const override;
    const schedulables::SchedulableOffer& Offer() const { return *offer_; }

private:
    std::shared_ptr<schedulables::SchedulableOffer> offer_;
    const timeprovider::IServerClock& clock_;
    const IShopItemProvider& provider_;
};

// 100-nanosecond steps from 1601-01-01 00:00 UTC to the instant.
std::int64_t FileTimeOf(timeprovider::UtcTime time);

}  // namespace kq::lib::shop

/*
 * Fills in the shop item interface with the least that tests need: the constructor sets the
 * catalogue id, UniqueID derives a second id from it, and the other getters give fixed or default
 * values.
 */
#pragma once
// A shop entry that has only its catalogue id; its unique id is "unique_" and that id.
#include <optional>
#include <string>

#include "backend/shop/ShopItems.hpp"

namespace testsupport {

class OfferItem final : public kq::lib::shop::IShopItem {
public:
    explicit OfferItem(std::string id) { catalog_.ItemId = std::move(id); }
    const kq::lib::shop::ShopItemPlayFabCustomData& PlayFabCustomData() const override { return data_; }
    iap::ProductType ProductType() const override { return {}; }
    kq::lib::shop::ShopBadgeColor BadgeColor() const override { return {}; }
    const std::string& BadgeLocaKey() const override { return empty_; }
    const std::string& ShopItemPrefab() const override { return empty_; }
    const std::optional<iap::ProductMetadata>& ProductMetadata() const override { return metadata_; }
    const kq::lib::backend::CatalogItem& CatalogItem() const override { return catalog_; }
    bool HasTag(kq::lib::shop::CatalogItemTag) const override { return false; }
    const std::string& TitleLocaKey() const override { return empty_; }
    std::string UniqueID() const override { return "unique_" + catalog_.ItemId; }
    // The metadata passed in is dropped, so ProductMetadata stays empty for the object's whole
    // life.
    void SetProductMetadata(std::optional<iap::ProductMetadata>) override {}
    bool IsAvailable() const override { return true; }

private:
    kq::lib::shop::ShopItemPlayFabCustomData data_;
    kq::lib::backend::CatalogItem catalog_;
    std::optional<iap::ProductMetadata> metadata_;
    // Shared by the getters that return a reference to a string; a member is needed since a
    // returned temporary would dangle.
    std::string empty_;
};

}  // namespace testsupport

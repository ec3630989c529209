#pragma once
// The shop's model: the custom data a shop item's catalogue entry carries, the shop entries
// (IShopItem, the plain ShopItem, and the contract of discounted entries), the badge colours and
// catalogue tags the shop knows, the player's purchase history, and the custom-data records of
// backend stores and store items.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <typeinfo>

#include "foundation/backend/CatalogItem.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "foundation/timeprovider/UtcTime.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/iap/Purchasing.hpp"

namespace kq::lib::shop {

class IShopItemProvider;

enum class ShopBadgeColor : std::int32_t { Red = 0, Orange = 1, Yellow = 2, Blue = 3, Green = 4, Purple = 5 };
QB_ENUM_NAMES(ShopBadgeColor, Red, Orange, Yellow, Blue, Green, Purple)

// The catalogue tag texts the shop knows (the value names are the texts).
enum class CatalogItemTag : std::int32_t {
    OneTimeBuy = 0,             // bought once only
    OneTimePerScheduleBuy = 1,  // once per window of a scheduled offer
    IAPBundle = 2,
    powerup = 3,
    UnlimitedLives = 4,
};
QB_ENUM_NAMES(CatalogItemTag, OneTimeBuy, OneTimePerScheduleBuy, IAPBundle, powerup, UnlimitedLives)

// The JSON object of a shop item's catalogue custom data.
struct ShopItemPlayFabCustomData {
    std::string productType;
    std::string badgeLocaKey;
    std::string badgeColor;
    std::string shopItemPrefab;
    std::string titleLocaKey;
    // Parsed after reading: the exact value name or a decimal number; else 0 (Consumable, Red).
    iap::ProductType ProductType = iap::ProductType::Consumable;
    ShopBadgeColor BadgeColor = ShopBadgeColor::Red;

    // Custom data that does not read gives the defaults.
    static ShopItemPlayFabCustomData Parse(const std::string& customData);
};
QB_JSON_RECORD(ShopItemPlayFabCustomData, productType, badgeLocaKey, badgeColor, shopItemPrefab, titleLocaKey)

// A shop entry: a plain item, or an offer's wrapper around another entry.
class IShopItem {
public:
    virtual ~IShopItem() = default;
    virtual const ShopItemPlayFabCustomData& PlayFabCustomData() const = 0;
    virtual iap::ProductType ProductType() const = 0;
    virtual ShopBadgeColor BadgeColor() const = 0;
    virtual const std::string& BadgeLocaKey() const = 0;
    virtual const std::string& ShopItemPrefab() const = 0;
    virtual const std::optional<iap::ProductMetadata>& ProductMetadata() const = 0;
    virtual const backend::CatalogItem& CatalogItem() const = 0;
    virtual bool HasTag(CatalogItemTag tag) const = 0;
    virtual const std::string& TitleLocaKey() const = 0;
    virtual std::string UniqueID() const = 0;
    virtual void SetProductMetadata(std::optional<iap::ProductMetadata> metadata) = 0;
    virtual bool IsAvailable() const = 0;
    // The entry this one wraps, or none for a plain item.
    virtual IShopItem* Wrapped() const { return nullptr; }

    // This entry or the first entry it wraps whose exact class is T, or none.
    template <class T>
    T* GetDecorator() {
        for (IShopItem* item = this; item; item = item->Wrapped()) {
            if (typeid(*item) == typeid(T)) return static_cast<T*>(item);
        }
        return nullptr;
    }
};

// An entry with a discount product (only the offer wrappers are such).
class IDiscountedShopItem {
public:
    virtual ~IDiscountedShopItem() = default;
    virtual const std::string& DiscountItemId() const = 0;
    virtual bool IsDiscounted() const = 0;
    virtual const std::optional<iap::ProductMetadata>& DiscountMetadata() const = 0;
    virtual void SetDiscountMetadata(std::optional<iap::ProductMetadata> metadata) = 0;
};

class ShopItem final : public IShopItem {
public:
    // `provider` (asked for purchase records) must outlive the item.
    ShopItem(const std::string& customData, backend::CatalogItem catalogItem, const IShopItemProvider& provider);

    const ShopItemPlayFabCustomData& PlayFabCustomData() const override { return customData_; }
    iap::ProductType ProductType() const override { return customData_.ProductType; }
    ShopBadgeColor BadgeColor() const override { return customData_.BadgeColor; }
    const std::string& BadgeLocaKey() const override { return customData_.badgeLocaKey; }
    const std::string& ShopItemPrefab() const override { return customData_.shopItemPrefab; }
    const std::optional<iap::ProductMetadata>& ProductMetadata() const override { return metadata_; }
    const backend::CatalogItem& CatalogItem() const override { return catalogItem_; }
    bool HasTag(CatalogItemTag tag) const override;
    const std::string& TitleLocaKey() const override { return customData_.titleLocaKey; }
    std::string UniqueID() const override { return catalogItem_.ItemId; }
    void SetProductMetadata(std::optional<iap::ProductMetadata> metadata) override { metadata_ = std::move(metadata); }
    // Not bought yet, or bought but not a one-time item.
    bool IsAvailable() const override;
    // "{id}: {product type} - {price text} - {image URL}", for logs.
    std::string ToString() const;

private:
    ShopItemPlayFabCustomData customData_;
    backend::CatalogItem catalogItem_;
    std::optional<iap::ProductMetadata> metadata_;
    const IShopItemProvider& provider_;
};

// One purchase of the history: Unix seconds (UTC).
struct PlayerPurchaseRecord {
    std::string itemId;
    std::int64_t time = 0;
    timeprovider::UtcTime Time() const { return timeprovider::UtcFromUnixMillis(time * 1000); }
};
QB_JSON_RECORD(PlayerPurchaseRecord, itemId, time)

struct PlayerPurchaseRecordsFile {
    std::vector<PlayerPurchaseRecord> playerPurchaseRecords;
};
QB_JSON_RECORD(PlayerPurchaseRecordsFile, playerPurchaseRecords)

// The player's store purchases by item (the last one of each), read from the read-only data
// "playerPurchaseHistory" the backend writes; the client adds its own purchases locally only.
class PlayerPurchaseHistory {
public:
    static constexpr const char* DataKey = "playerPurchaseHistory";
    PlayerPurchaseHistory() = default;
    // The JSON text of the read-only value; empty or unreadable: no records. A later entry for an
    // item replaces an earlier one.
    explicit PlayerPurchaseHistory(const std::string& text);

    std::optional<PlayerPurchaseRecord> GetLastPurchaseRecord(const std::string& itemId) const;
    bool GetLastPurchaseRecord(const std::string& itemId, PlayerPurchaseRecord& record) const;
    bool HasPurchaseRecords() const { return !records_.empty(); }
    void AddPurchaseRecord(const std::string& itemId, timeprovider::UtcTime time);

private:
    std::map<std::string, PlayerPurchaseRecord> records_;
};

// The custom data of a backend store (not read by the shop services).
struct StorePlayFabCustomData {
    std::string titleLocaKey;
    std::string storePrefab;
    std::string spacing;

    StorePlayFabCustomData() = default;
    StorePlayFabCustomData(std::string titleLocaKey, std::string storePrefab, int spacing);
    // `spacing` as an integer: 0 when missing; 0 with a warning when it is no integer.
    int Spacing() const;
};
QB_JSON_RECORD(StorePlayFabCustomData, titleLocaKey, storePrefab, spacing)

// The custom data of a backend store item (not read by the shop services): a duration in whole
// hours from the account's creation, or a window "dd.MM.yyyy HH:mm:ss" (UTC).
struct StoreItemPlayFabCustomData {
    std::string duration;
    std::string startDateUtc;
    std::string endDateUtc;
    std::optional<std::chrono::milliseconds> TimeLeft;

    StoreItemPlayFabCustomData() = default;
    // Computes TimeLeft: with a duration and a known creation time, creation + duration − now;
    // then, with both dates, end − now strictly inside the window, else zero.
    StoreItemPlayFabCustomData(const std::string& customData, std::optional<timeprovider::UtcTime> accountCreated,
                               timeprovider::UtcTime now);
};
QB_JSON_RECORD(StoreItemPlayFabCustomData, duration, startDateUtc, endDateUtc)

// A date "dd.MM.yyyy HH:mm:ss" in UTC, or none.
std::optional<timeprovider::UtcTime> ParseUtcDate(const std::string& text);

}  // namespace kq::lib::shop

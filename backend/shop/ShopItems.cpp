/*
 * Turns the backend's custom-data texts into typed shop values and keeps the purchase history that
 * decides whether an item can still be bought. Unreadable text does not stop loading: parsing
 * falls back to defaults, an empty history or no time left value. A plain item asks its provider
 * for purchase records at each availability query, so a newly added record takes effect at once.
 */
#include "backend/shop/ShopItems.hpp"

#include <algorithm>
#include <charconv>

#include "backend/shop/IShopItemProvider.hpp"
#include "foundation/text/Date.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::shop {
namespace {
namespace ser = serialization;

// The value of the exact (case-sensitive) name, or of a decimal number; else the default.
template <class E>
E ParseEnum(const std::string& text) {
    if (const auto named = engine::EnumNames<E>::Parse(text)) return *named;
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number must fill the whole text: for a badge colour "2" gives Yellow, while "2x" or " 2"
    // gives the default.
    if (!text.empty() && error == std::errc() && end == text.data() + text.size()) return static_cast<E>(number);
    return E{};
}

}  // namespace

ShopItemPlayFabCustomData ShopItemPlayFabCustomData::Parse(const std::string& customData) {
    ShopItemPlayFabCustomData data = ser::JsonRecord::FromJson<ShopItemPlayFabCustomData>(customData)
                                         .value_or(ShopItemPlayFabCustomData{});
    // The two enum members are not part of the JSON record, so they are derived here from the
    // texts that are.
    data.ProductType = ParseEnum<iap::ProductType>(data.productType);
    data.BadgeColor = ParseEnum<ShopBadgeColor>(data.badgeColor);
    return data;
}

ShopItem::ShopItem(const std::string& customData, backend::CatalogItem catalogItem, const IShopItemProvider& provider)
    : customData_(ShopItemPlayFabCustomData::Parse(customData)), catalogItem_(std::move(catalogItem)), provider_(provider) {}

bool ShopItem::HasTag(CatalogItemTag tag) const {
    // Tags are compared as text with the value's name, so case matters and renaming an enum value
    // changes which catalogue tag it matches.
    const std::string_view name = engine::EnumNames<CatalogItemTag>::Name(tag);
    return std::find(catalogItem_.Tags.begin(), catalogItem_.Tags.end(), name) != catalogItem_.Tags.end();
}

bool ShopItem::IsAvailable() const {
    if (!provider_.GetLastPurchaseInfo(catalogItem_.ItemId)) return true;
    // Only OneTimeBuy counts here; the once-per-window tag is handled by ScheduledShopItem, which
    // also asks this method through its wrapped entry.
    return !HasTag(CatalogItemTag::OneTimeBuy);
}

std::string ShopItem::ToString() const {
    // The price part stays empty until product metadata has been set.
    return Format("{0}: {1} - {2} - {3}", catalogItem_.ItemId, ProductType(),
                  metadata_ ? metadata_->localizedPriceString : std::string(), catalogItem_.ItemImageUrl);
}

PlayerPurchaseHistory::PlayerPurchaseHistory(const std::string& text) {
    if (text.empty()) return;
    const auto file = ser::JsonRecord::FromJson<PlayerPurchaseRecordsFile>(text);
    if (!file) return;
    for (const auto& record : file->playerPurchaseRecords) records_[record.itemId] = record;
}

std::optional<PlayerPurchaseRecord> PlayerPurchaseHistory::GetLastPurchaseRecord(const std::string& itemId) const {
    const auto found = records_.find(itemId);
    // The caller gets a copy, so a later AddPurchaseRecord does not change a record already handed
    // out.
    return found == records_.end() ? std::nullopt : std::optional<PlayerPurchaseRecord>(found->second);
}

bool PlayerPurchaseHistory::GetLastPurchaseRecord(const std::string& itemId, PlayerPurchaseRecord& record) const {
    const auto found = GetLastPurchaseRecord(itemId);
    // `record` is left untouched when the item has no purchase.
    if (found) record = *found;
    return found.has_value();
}

void PlayerPurchaseHistory::AddPurchaseRecord(const std::string& itemId, timeprovider::UtcTime time) {
    // Replaces the item's earlier record. The history counts whole seconds, so a purchase at
    // 1700000000999 ms is stored as 1700000000 and its Time() gives 1700000000000 ms.
    records_[itemId] = PlayerPurchaseRecord{itemId, timeprovider::UnixMillisOf(time) / 1000};
}

// In the initialisers the bare names mean the parameters, so the integer `spacing` is turned into
// the text member that Spacing() reads back.
StorePlayFabCustomData::StorePlayFabCustomData(std::string titleLocaKey, std::string storePrefab, int spacing)
    : titleLocaKey(std::move(titleLocaKey)), storePrefab(std::move(storePrefab)), spacing(std::to_string(spacing)) {}

int StorePlayFabCustomData::Spacing() const {
    if (spacing.empty()) return 0;
    int value = 0;
    const auto [end, error] = std::from_chars(spacing.data(), spacing.data() + spacing.size(), value);
    // Parsing stops at the first character that is no digit without reporting an error, so the end
    // is checked too: "12px" would otherwise pass as 12.
    if (error != std::errc() || end != spacing.data() + spacing.size()) {
        const std::string reason = error == std::errc::result_out_of_range ? "the value is out of range"
                                                                             : "\"" + spacing + "\" is not an integer";
        engine::Log::Warning("Store title spacing is not set or has incorrect values: " + reason);
        return 0;
    }
    return value;
}

std::optional<timeprovider::UtcTime> ParseUtcDate(const std::string& text) {
    const auto instant = Date::Parse(text);
    if (!instant) return std::nullopt;
    return std::chrono::time_point_cast<std::chrono::milliseconds>(*instant);
}

StoreItemPlayFabCustomData::StoreItemPlayFabCustomData(const std::string& customData,
                                                       std::optional<timeprovider::UtcTime> accountCreated,
                                                       timeprovider::UtcTime now) {
    // The record is read into a temporary and only its texts are taken over; TimeLeft is not part
    // of the JSON and is computed below.
    if (auto read = ser::JsonRecord::FromJson<StoreItemPlayFabCustomData>(customData)) {
        duration = read->duration;
        startDateUtc = read->startDateUtc;
        endDateUtc = read->endDateUtc;
    }
    int hours = 0;
    const auto [end, error] = std::from_chars(duration.data(), duration.data() + duration.size(), hours);
    if (!duration.empty() && error == std::errc() && end == duration.data() + duration.size() && accountCreated) {
        // With a duration of "48" and an account created 24 hours ago, 24 hours are left. The
        // value is not held at zero: after 72 hours it is minus 24 hours.
        TimeLeft = *accountCreated + std::chrono::hours(hours) - now;
    }
    const auto start = ParseUtcDate(startDateUtc);
    const auto finish = ParseUtcDate(endDateUtc);
    // A complete window overrides the duration's result, while a single readable date leaves that
    // result as it is. For a window from 10:00 to 12:00, 11:30 gives 30 minutes, and 10:00 exactly
    // gives zero.
    if (start && finish) {
        TimeLeft = *start < now && now < *finish ? *finish - now : std::chrono::milliseconds(0);
    }
}

}  // namespace kq::lib::shop

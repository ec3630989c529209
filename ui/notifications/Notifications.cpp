/*
 * Sets the ids of two notification kinds and translates between kinds and their stored names. Both
 * directions of the translation read one fixed table, so a name from FullNameOf resolves back to
 * the same kind, and a new kind stays unknown to both until it is entered there.
 */
#include "ui/notifications/Notifications.hpp"

#include <array>

#include "platform/engine/EnumNames.hpp"

namespace qb::ui::notifications {

using kq::qb::bubbleshooter::GrulkCharacter;

ShopSpecialOfferNotification::ShopSpecialOfferNotification(std::shared_ptr<kq::lib::shop::IShopItem> item) {
    payload.shopItem = std::move(item);
    // A null item is accepted and leaves Id at its default.
    if (payload.shopItem) Id = payload.shopItem->CatalogItem().ItemId;
}

GrulkCollectionNotification::GrulkCollectionNotification(GrulkCharacter character) {
    payload.grulkCharacter = character;
    Id = GrulkName(character);
}

std::string GrulkName(GrulkCharacter character) {
    const auto name = engine::EnumNames<GrulkCharacter>::Name(character);
    if (!name.empty()) return std::string(name);
    // A value without a declared name, say 57, gives "57", so the id built from it is not empty.
    return std::to_string(static_cast<std::int32_t>(character));
}

namespace {

struct Entry {
    std::type_index type;
    const char* plainName;
};

const std::array<Entry, 6>& Kinds() {
    // Another kind needs the array size raised here and in the return type. Too few entries would
    // not compile, because std::type_index has no default constructor.
    static const std::array<Entry, 6> kinds{{
        {typeid(CollectionEventRewardNotification), "CollectionEventRewardNotification"},
        {typeid(LevelRewardNotification), "LevelRewardNotification"},
        {typeid(StarRewardNotification), "StarRewardNotification"},
        {typeid(ShopSpecialOfferNotification), "ShopSpecialOfferNotification"},
        {typeid(ShopSpecialOfferDisplayedNotification), "ShopSpecialOfferDisplayedNotification"},
        {typeid(GrulkCollectionNotification), "GrulkCollectionNotification"},
    }};
    return kinds;
}

}  // namespace

std::string FullNameOf(std::type_index type) {
    for (const auto& kind : Kinds())
        if (kind.type == type) return std::string(NotificationNamespace) + kind.plainName;
    return {};
}

std::optional<std::type_index> ResolveNotificationKind(std::string_view name) {
    // Full names are tried over the whole table before plain ones. "LevelRewardNotification"
    // matches nothing in this pass and is found in the next; both comparisons are exact and
    // case-sensitive.
    for (const auto& kind : Kinds())
        if (name == std::string(NotificationNamespace) + kind.plainName) return kind.type;
    for (const auto& kind : Kinds())
        if (name == kind.plainName) return kind.type;
    return std::nullopt;
}

}  // namespace qb::ui::notifications

/*
 * Turns bus signals into active notifications for shop offers, offers seen and unlocked
 * characters, and gives the two stored kinds their JSON form. Each SubscribeHandlers is called by
 * the base Subscribe after the list was cleared and the kind declared, so handlers can append and
 * fire at once. Stored text comes back through Read and is appended to the same list, so loading
 * has to follow Subscribe, which would otherwise clear what was loaded.
 */
#include "ui/notifications/NotificationGenerators.hpp"

#include "backend/shop/ShopSignals.hpp"
#include "foundation/signals/GrulkUnlockedSignal.hpp"
#include "ui/notifications/ShopSpecialOfferAddedToShopSignal.hpp"

namespace qb::ui::notifications {

using kq::qb::bubbleshooter::GrulkCharacter;

nlohmann::ordered_json NotificationStoredForm<ShopSpecialOfferDisplayedNotification>::Write(
    const ShopSpecialOfferDisplayedNotification& notification) {
    // Only the payload is stored: an offer "a1" becomes {"payload":{"OfferID":"a1"}}.
    return {{"payload", {{"OfferID", notification.payload.OfferID}}}};
}

ShopSpecialOfferDisplayedNotification NotificationStoredForm<ShopSpecialOfferDisplayedNotification>::Read(
    const nlohmann::json& entry) {
    // The constructor derives Id from the offer id again. A missing key throws, and the base
    // LoadNotifications then logs the error and keeps none of the entries in that text.
    return ShopSpecialOfferDisplayedNotification(entry.at("payload").at("OfferID").get<std::string>());
}

nlohmann::ordered_json NotificationStoredForm<GrulkCollectionNotification>::Write(const GrulkCollectionNotification& notification) {
    // Stored as the enum's number, so renumbering GrulkCharacter would change what saved entries
    // mean.
    return {{"payload", {{"grulkCharacter", static_cast<std::int32_t>(notification.payload.grulkCharacter)}}}};
}

GrulkCollectionNotification NotificationStoredForm<GrulkCollectionNotification>::Read(const nlohmann::json& entry) {
    return GrulkCollectionNotification(
        static_cast<GrulkCharacter>(entry.at("payload").at("grulkCharacter").get<std::int32_t>()));
}

void ShopSpecialOfferNotificationGenerator::SubscribeHandlers(di::SignalBus& signalBus) {
    this->template Follow<ShopSpecialOfferAddedToShopSignal>(signalBus, [this](const ShopSpecialOfferAddedToShopSignal& added) {
        // Offers are compared by item pointer here, so adding the same item object again neither
        // appends nor fires.
        for (const auto& active : activeNotifications_)
            if (active.payload.shopItem == added.ShopItem) return;
        ShopSpecialOfferNotification notification(added.ShopItem);
        // Appended before firing, so a handler that reads the active list already finds this
        // offer.
        activeNotifications_.push_back(notification);
        Fire(notification);
    });
    this->template Follow<kq::lib::shop::PurchaseHistoryUpdateSignal>(signalBus, [this](const kq::lib::shop::PurchaseHistoryUpdateSignal& purchase) {
            for (auto it = activeNotifications_.begin(); it != activeNotifications_.end(); ++it) {
                // The purchase is matched by catalogue item id rather than by pointer; an entry
                // without a shop item can't match and is passed over.
                if (!it->payload.shopItem || it->payload.shopItem->CatalogItem().ItemId != purchase.ItemId) continue;
                ShopSpecialOfferNotification removed = *it;
                removed.ToRemove = true;
                // The withdrawal goes out while the offer is still listed, whereas the base
                // RemoveNotification erases first.
                Fire(removed);
                activeNotifications_.erase(std::find_if(activeNotifications_.begin(), activeNotifications_.end(),
                                                        [&](const auto& n) { return n.IsSameAs(removed); }));
                // One purchase ends at most one offer, and returning here avoids advancing an
                // iterator that the erase has invalidated.
                return;
            }
        });
}

void ShopSpecialOfferDisplayedNotificationGenerator::SubscribeHandlers(di::SignalBus& signalBus) {
    this->template Follow<ShopSpecialOfferDisplayedNotification>(signalBus, [this](const ShopSpecialOfferDisplayedNotification& notification) {
            // One entry is kept per Id, so displaying an offer again does not store it twice.
            for (const auto& active : activeNotifications_)
                if (active.Id == notification.Id) return;
            activeNotifications_.push_back(notification);
        });
}

void ShopSpecialOfferDisplayedNotificationGenerator::Unsubscribe() {
    // There is no bus before the first Subscribe, and an ended bus has already dropped its
    // subscriptions.
    if (signalBus_ != nullptr && !signalBus_->IsEnded())
        signalBus_->TryUnsubscribe<ShopSpecialOfferDisplayedNotification>(this);
}

void GrulkCollectionNotificationGenerator::SubscribeHandlers(di::SignalBus& signalBus) {
    this->template Follow<kq::lib::signals::GrulkUnlockedSignal>(signalBus, [this](const kq::lib::signals::GrulkUnlockedSignal& unlocked) {
        // No duplicate check here: two unlock signals for one character give two entries and two
        // fired notifications.
        GrulkCollectionNotification notification(unlocked.Character);
        activeNotifications_.push_back(notification);
        Fire(notification);
    });
}

void GrulkCollectionNotificationGenerator::Unsubscribe() {
    if (signalBus_ != nullptr && !signalBus_->IsEnded())
        signalBus_->TryUnsubscribe<kq::lib::signals::GrulkUnlockedSignal>(this);
}

void GrulkCollectionNotificationGenerator::LoadNotifications(const std::string& text) {
    // The base appends, so the old size marks where the loaded entries begin: with 2 active and 3
    // loaded, indices 2 to 4 are fired. If reading fails nothing is appended, and so nothing is
    // fired.
    const auto before = activeNotifications_.size();
    NotificationGenerator::LoadNotifications(text);
    // A copy: a handler may change the list while the loaded ones are fired.
    const std::vector<GrulkCollectionNotification> loaded(activeNotifications_.begin() + static_cast<std::ptrdiff_t>(before),
                                                          activeNotifications_.end());
    // Firing lets listeners that started before the load count these entries; later ones take them
    // from the active list.
    for (const auto& notification : loaded) Fire(notification);
}

}  // namespace qb::ui::notifications

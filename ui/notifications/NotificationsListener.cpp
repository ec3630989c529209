/*
 * Decides for several kinds how an arrival or withdrawal changes the badge count, and which
 * notification RemoveNotification will pass to the manager. Start feeds the already active
 * notifications through the same handlers as the signals that follow.
 */
#include "ui/notifications/NotificationsListener.hpp"

#include <algorithm>

namespace qb::ui::notifications {

void CollectionEventRewardNotificationListener::NotificationHandler(const CollectionEventRewardNotification& notification) {
    if (notification.ToRemove) {
        trackedNotification_.reset();
        AddToCount(-1);
    } else {
        trackedNotification_ = notification;
        AddToCount(1);
    }
}

void ShopSpecialOfferNotificationListener::InitializeAsSingleItemListener(std::shared_ptr<kq::lib::shop::IShopItem> shopItem,
                                                                          NotificationBadge* badge) {
    singleItem_ = std::move(shopItem);
    // Replaces the badge found by Awake, so call this after Awake and before Start, which already
    // counts the active offers.
    badge_ = badge;
}

void ShopSpecialOfferNotificationListener::NotificationHandler(const ShopSpecialOfferNotification& notification) {
    if (!singleItem_) {
        AddToCount(notification.ToRemove ? -1 : 1);
        return;
    }
    if (notification.payload.shopItem != singleItem_) return;
    if (notification.ToRemove) {
        // Set, not added: a repeated arrival stays at 1 and a withdrawal without an arrival stays
        // at 0.
        SetCount(0);
    } else {
        trackedNotification_ = notification;
        SetCount(1);
    }
}

void GrulkCollectionNotificationsListener::NotificationHandler(const GrulkCollectionNotification& notification) {
    const int delta = notification.ToRemove ? -1 : 1;
    // An empty list means no filter; in that mode nothing is tracked, so RemoveNotification does
    // nothing.
    if (Grulks.empty()) {
        AddToCount(delta);
        return;
    }
    if (std::find(Grulks.begin(), Grulks.end(), notification.payload.grulkCharacter) == Grulks.end()) return;
    AddToCount(delta);
    // Tracking needs exactly one listed character; with two or more, only the count changes.
    if (Grulks.size() == 1 && !notification.ToRemove) trackedNotification_ = notification;
    else trackedNotification_.reset();
}

}  // namespace qb::ui::notifications

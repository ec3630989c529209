#pragma once
// The six badge generators: three that append what they receive, the shop's special offers
// (added by the shop, ended by their purchase), the offers seen (stored) and the characters ready
// to claim (stored, and fired again when read back).
#include <string>

#include <nlohmann/json.hpp>

#include "ui/notifications/NotificationGenerator.hpp"

namespace qb::ui::notifications {

template <>
struct NotificationStoredForm<ShopSpecialOfferDisplayedNotification> {
    static nlohmann::ordered_json Write(const ShopSpecialOfferDisplayedNotification& notification);
    static ShopSpecialOfferDisplayedNotification Read(const nlohmann::json& entry);
};

template <>
struct NotificationStoredForm<GrulkCollectionNotification> {
    static nlohmann::ordered_json Write(const GrulkCollectionNotification& notification);
    static GrulkCollectionNotification Read(const nlohmann::json& entry);
};

// Appends every notification of its kind that is not a withdrawal.
template <class T>
class AppendingNotificationGenerator : public NotificationGenerator<T> {
protected:
    void SubscribeHandlers(di::SignalBus& signalBus) override {
        this->template Follow<T>(signalBus, [this](const T& notification) {
            if (!notification.ToRemove) this->activeNotifications_.push_back(notification);
        });
    }
};

class CollectionEventRewardNotificationGenerator final
    : public AppendingNotificationGenerator<CollectionEventRewardNotification> {
public:
    std::string Name() const override { return "CollectionEventRewardNotificationGenerator"; }
};

class LevelRewardNotificationGenerator final : public AppendingNotificationGenerator<LevelRewardNotification> {
public:
    std::string Name() const override { return "LevelRewardNotificationGenerator"; }
};

class StarRewardNotificationGenerator final : public AppendingNotificationGenerator<StarRewardNotification> {
public:
    std::string Name() const override { return "StarRewardNotificationGenerator"; }
};

class ShopSpecialOfferNotificationGenerator final : public NotificationGenerator<ShopSpecialOfferNotification> {
public:
    std::string Name() const override { return "ShopSpecialOfferNotificationGenerator"; }

protected:
    void SubscribeHandlers(di::SignalBus& signalBus) override;
};

class ShopSpecialOfferDisplayedNotificationGenerator final
    : public NotificationGenerator<ShopSpecialOfferDisplayedNotification> {
public:
    std::string Name() const override { return "ShopSpecialOfferDisplayedNotificationGenerator"; }
    void Unsubscribe() override;

protected:
    void SubscribeHandlers(di::SignalBus& signalBus) override;
};

class GrulkCollectionNotificationGenerator final : public NotificationGenerator<GrulkCollectionNotification> {
public:
    std::string Name() const override { return "GrulkCollectionNotificationGenerator"; }
    void Unsubscribe() override;
    // Loads as every stored kind does, then fires each loaded notification.
    void LoadNotifications(const std::string& text) override;

protected:
    void SubscribeHandlers(di::SignalBus& signalBus) override;
};

}  // namespace qb::ui::notifications

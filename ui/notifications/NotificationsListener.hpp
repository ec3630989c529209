#pragma once
// A listener counts the notifications of one kind into the badge on its object: at start it
// takes the kind's active notifications, then follows the kind's signal. A kind no generator
// declared cannot be followed: the bus's refusal is logged and the badge stays empty.
#include <memory>
#include <optional>
#include <vector>

#include "foundation/GrulkCharacter.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "ui/notifications/NotificationBadge.hpp"
#include "ui/notifications/NotificationsManager.hpp"

namespace qb::ui::notifications {

template <class T>
class NotificationsListener : public engine::Component {
public:
    void Construct(di::SignalBus& signalBus, NotificationsManager* notificationsManager) {
        signalBus_ = &signalBus;
        notificationsManager_ = notificationsManager;
    }
    // Asks the manager to remove the tracked notification (wired to buttons).
    void RemoveNotification() {
        if (trackedNotification_ && notificationsManager_ != nullptr) notificationsManager_->RemoveNotification(*trackedNotification_);
    }
    const std::optional<T>& TrackedNotification() const { return trackedNotification_; }
    NotificationBadge* Badge() const { return badge_; }

protected:
    virtual void NotificationHandler(const T& notification) = 0;

    void Awake() override { badge_ = GetGameObject().template GetComponent<NotificationBadge>(); }
    void Start() override {
        if (notificationsManager_ != nullptr) {
            if (const auto* active = notificationsManager_->template GetActiveNotifications<T>()) {
                const std::vector<T> copy = *active;
                for (const auto& notification : copy) NotificationHandler(notification);
            }
        }
        if (signalBus_ == nullptr) return;
        try {
            signalBus_->template Subscribe<T>(this, [this](const T& notification) { NotificationHandler(notification); });
            subscribed_ = true;
        } catch (const di::SignalBusError& e) {
            engine::Log::Error(e.what());
        }
    }
    void OnDestroy() override {
        if (subscribed_ && !signalBus_->IsEnded()) signalBus_->template TryUnsubscribe<T>(this);
        subscribed_ = false;
        if (badge_ != nullptr) badge_->SetCount(0);
    }

    void AddToCount(int delta) {
        if (badge_ != nullptr) badge_->SetCount(badge_->Count() + delta);
    }
    void SetCount(int value) {
        if (badge_ != nullptr) badge_->SetCount(value);
    }

    di::SignalBus* signalBus_ = nullptr;
    NotificationsManager* notificationsManager_ = nullptr;
    NotificationBadge* badge_ = nullptr;
    std::optional<T> trackedNotification_;
    bool subscribed_ = false;
};

// Level and star rewards: one mark for the first, gone when that one is withdrawn.
template <class T>
class RewardNotificationListener : public NotificationsListener<T> {
protected:
    void NotificationHandler(const T& notification) override {
        if (!this->trackedNotification_) {
            this->trackedNotification_ = notification;
            this->AddToCount(1);
        } else if (notification.ToRemove) {
            this->trackedNotification_.reset();
            this->AddToCount(-1);
        }
    }
};

class LevelRewardNotificationListener final : public RewardNotificationListener<LevelRewardNotification> {};
class StarRewardNotificationListener final : public RewardNotificationListener<StarRewardNotification> {};

class CollectionEventRewardNotificationListener final : public NotificationsListener<CollectionEventRewardNotification> {
protected:
    void NotificationHandler(const CollectionEventRewardNotification& notification) override;
};

// Every offer (the default), or one offer after InitializeAsSingleItemListener.
class ShopSpecialOfferNotificationListener final : public NotificationsListener<ShopSpecialOfferNotification> {
public:
    void InitializeAsSingleItemListener(std::shared_ptr<kq::lib::shop::IShopItem> shopItem, NotificationBadge* badge);

protected:
    void NotificationHandler(const ShopSpecialOfferNotification& notification) override;

private:
    std::shared_ptr<kq::lib::shop::IShopItem> singleItem_;
};

// Every character (an empty list), or only the listed ones.
class GrulkCollectionNotificationsListener final : public NotificationsListener<GrulkCollectionNotification> {
public:
    std::vector<kq::qb::bubbleshooter::GrulkCharacter> Grulks;

protected:
    void NotificationHandler(const GrulkCollectionNotification& notification) override;
};

}  // namespace qb::ui::notifications

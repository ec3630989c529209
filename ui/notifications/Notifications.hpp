#pragma once
// The six badge notification kinds. Each class is also its signal class on the scene bus; the
// stored ones keep only their payload. Stored kind names resolve through a closed table of these
// six, by full name or plain name: nothing is made from stored text.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "backend/shop/ShopItems.hpp"
#include "foundation/GrulkCharacter.hpp"
#include "foundation/signals/INotification.hpp"
#include "foundation/signals/RewardNotifications.hpp"

namespace qb::ui::notifications {

using kq::lib::signals::INotification;
using kq::lib::signals::LevelRewardNotification;
using kq::lib::signals::StarRewardNotification;

// A collection event's reward step that can be collected: id "<event id>-<reward index>".
class CollectionEventRewardNotification : public INotification {
public:
    CollectionEventRewardNotification() = default;
    CollectionEventRewardNotification(const std::string& eventId, int rewardIndex) {
        Id = eventId + "-" + std::to_string(rewardIndex);
    }
};

// A special offer set up in the shop; its id is the offer's catalogue item id.
class ShopSpecialOfferNotification : public INotification {
public:
    struct Payload {
        std::shared_ptr<kq::lib::shop::IShopItem> shopItem;
    };
    ShopSpecialOfferNotification() = default;
    explicit ShopSpecialOfferNotification(std::shared_ptr<kq::lib::shop::IShopItem> item);
    Payload payload;
};

// An offer the player has seen on the shop panel; its id is the offer's unique id.
class ShopSpecialOfferDisplayedNotification : public INotification {
public:
    struct Payload {
        std::string OfferID;
    };
    ShopSpecialOfferDisplayedNotification() = default;
    explicit ShopSpecialOfferDisplayedNotification(std::string offerId) {
        payload.OfferID = std::move(offerId);
        Id = payload.OfferID;
    }
    Payload payload;
};

// A character ready to claim; its id is the character's name.
class GrulkCollectionNotification : public INotification {
public:
    struct Payload {
        kq::qb::bubbleshooter::GrulkCharacter grulkCharacter{};
    };
    GrulkCollectionNotification() = default;
    explicit GrulkCollectionNotification(kq::qb::bubbleshooter::GrulkCharacter character);
    Payload payload;
};

// The name the game knows a character by: its declared name, else its number.
std::string GrulkName(kq::qb::bubbleshooter::GrulkCharacter character);

inline constexpr std::string_view NotificationNamespace = "KQ.QB.UI.Metagame.Notifications.Signals.";
// The full name of one of the six kinds; empty for any other class.
std::string FullNameOf(std::type_index type);
// The kind a stored name stands for (full name, else plain name), or none.
std::optional<std::type_index> ResolveNotificationKind(std::string_view name);

}  // namespace qb::ui::notifications

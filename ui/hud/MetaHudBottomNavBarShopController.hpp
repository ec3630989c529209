#pragma once
// The Shop item's special-offer badge: a new offer the player has not seen lights the gold
// highlight and the tooltip (and starts following the panel focus, once); focusing the Shop panel
// turns them off and marks every active offer as seen, which the badge system stores.
#include <functional>
#include <string>

#include "platform/di/SignalBus.hpp"
#include "platform/engine/Component.hpp"
#include "ui/hud/MetaHudBottomNavBarItemView.hpp"
#include "ui/notifications/NotificationsManager.hpp"

namespace qb::ui::metagame {

class PanelFocusChangedSignal;

class MetaHudBottomNavBarShopController : public engine::Component {
public:
    static constexpr const char* NEW_SHOP_OFFER_LOCA_KEY = "common_shop_badge_special_offer";
    MetaHudBottomNavBarShopView* navBarShopView = nullptr;

    // `phrase` gives a text key's phrase (the key itself without one).
    void Construct(di::SignalBus& signalBus, notifications::NotificationsManager* notificationsManager,
                   std::function<std::string(const std::string&)> phrase = nullptr);

protected:
    void OnDestroy() override;

private:
    void OnSpecialOffer(const notifications::ShopSpecialOfferNotification& notification);
    void OnFocusChanged(const PanelFocusChangedSignal& signal);

    di::SignalBus* signalBus_ = nullptr;
    notifications::NotificationsManager* notificationsManager_ = nullptr;
    bool followingFocus_ = false;
};

}  // namespace qb::ui::metagame

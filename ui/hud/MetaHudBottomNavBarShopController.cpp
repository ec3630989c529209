/*
 * Lights the Shop item when an unseen special offer is announced and puts it out when the Shop
 * panel gets the focus. Construct must run first, as it supplies the bus and the notifications
 * manager that both handlers use. The manager's displayed notifications decide whether an offer is
 * new, and OnFocusChanged fires one for each active offer that has a shop item.
 */
#include "ui/hud/MetaHudBottomNavBarShopController.hpp"

#include <vector>

#include "ui/metagame/MetagameSignals.hpp"
#include "ui/metagame/ShopCanvasController.hpp"

namespace qb::ui::metagame {

using notifications::ShopSpecialOfferDisplayedNotification;
using notifications::ShopSpecialOfferNotification;

void MetaHudBottomNavBarShopController::Construct(di::SignalBus& signalBus,
                                                  notifications::NotificationsManager* notificationsManager,
                                                  std::function<std::string(const std::string&)> phrase) {
    signalBus_ = &signalBus;
    notificationsManager_ = notificationsManager;
    signalBus.Subscribe<ShopSpecialOfferNotification>(this, [this](const ShopSpecialOfferNotification& n) { OnSpecialOffer(n); });
    if (navBarShopView != nullptr)
        navBarShopView->SetupTooltip(phrase ? phrase(NEW_SHOP_OFFER_LOCA_KEY) : std::string(NEW_SHOP_OFFER_LOCA_KEY));
}

void MetaHudBottomNavBarShopController::OnSpecialOffer(const ShopSpecialOfferNotification& notification) {
    // A withdrawal (the offer was bought) is no new offer.
    if (notification.ToRemove || !notification.payload.shopItem) return;
    const std::string offerId = notification.payload.shopItem->UniqueID();
    // Without a manager nothing counts as seen, so each offer lights the badge.
    if (notificationsManager_ != nullptr) {
        if (const auto* seen = notificationsManager_->GetActiveNotifications<ShopSpecialOfferDisplayedNotification>())
            for (const auto& displayed : *seen)
                if (displayed.payload.OfferID == offerId) return;
    }
    // Dropping the earlier subscription first keeps a single focus handler however many offers
    // arrive; a second offer would otherwise add another.
    if (followingFocus_) signalBus_->TryUnsubscribe<PanelFocusChangedSignal>(this);
    signalBus_->Subscribe<PanelFocusChangedSignal>(this, [this](const PanelFocusChangedSignal& s) { OnFocusChanged(s); });
    followingFocus_ = true;
    if (navBarShopView != nullptr) {
        navBarShopView->isActive = true;
        navBarShopView->Refresh();
    }
}

void MetaHudBottomNavBarShopController::OnFocusChanged(const PanelFocusChangedSignal& signal) {
    // The cast also gives null for a null controller, so a focus change without one is ignored
    // like any other panel's.
    if (dynamic_cast<ShopCanvasController*>(signal.CanvasController()) == nullptr) return;
    if (navBarShopView != nullptr) {
        navBarShopView->isActive = false;
        // The badge goes out even without a manager; only the marking below needs one.
        navBarShopView->Refresh();
    }
    if (notificationsManager_ == nullptr) return;
    const auto* offers = notificationsManager_->GetActiveNotifications<ShopSpecialOfferNotification>();
    if (offers == nullptr) return;
    // A copy: the displayed notifications' handlers may change the lists.
    const std::vector<ShopSpecialOfferNotification> active = *offers;
    for (const auto& offer : active)
        if (offer.payload.shopItem) signalBus_->Fire(ShopSpecialOfferDisplayedNotification(offer.payload.shopItem->UniqueID()));
}

void MetaHudBottomNavBarShopController::OnDestroy() {
    // Construct may never have run, and the bus may have ended before this object.
    if (signalBus_ == nullptr || signalBus_->IsEnded()) return;
    signalBus_->TryUnsubscribe<ShopSpecialOfferNotification>(this);
    if (followingFocus_) signalBus_->TryUnsubscribe<PanelFocusChangedSignal>(this);
}

}  // namespace qb::ui::metagame

// The navigation items: the lock of an item, the Shop item's highlight and tooltip while a new
// offer waits, the offer marked as seen when the Shop panel gains focus, and the tooltip's width.
#include <memory>

#include "backend/shop/ShopSignals.hpp"
#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "foundation/signals/GrulkUnlockedSignal.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "tests/support/OfferItem.hpp"
#include "tests/ui/hud/HudFixture.hpp"
#include "ui/hud/MetaHudBottomNavBarShopController.hpp"
#include "ui/metagame/MetagameSignals.hpp"
#include "ui/metagame/ShopCanvasController.hpp"
#include "ui/notifications/ShopSpecialOfferAddedToShopSignal.hpp"

namespace {

using namespace hudtest;
using namespace qb::ui::metagame;
using namespace qb::ui::notifications;

// Runs the shop item against a real notifications manager, so an offer travels from the bus
// through the manager to the highlight and the tooltip, and a focus signal travels back to mark it
// as seen.
class NavBarTest : public HudFixture {
protected:
    NavBarTest() {
        kq::lib::registry::ClassRegistry registry;
        InGameNotificationsConfiguration::Register(registry);
        // An in-memory store gives each test an empty set of preferences, so an offer seen in one
        // test does not stay dark in the next. It is put in place before the manager is created.
        prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory());
        bus.DeclareSignal<kq::lib::AppWentToBackgroundSignal>();
        bus.DeclareSignal<kq::lib::signals::GrulkUnlockedSignal>();
        bus.DeclareSignal<ShopSpecialOfferAddedToShopSignal>();
        bus.DeclareSignal<kq::lib::shop::PurchaseHistoryUpdateSignal>();
        bus.DeclareSignal<PanelFocusChangedSignal>();
        auto config = std::make_shared<InGameNotificationsConfiguration>();
        config->generators = {"ShopSpecialOfferNotificationGenerator", "ShopSpecialOfferDisplayedNotificationGenerator"};
        manager = std::make_unique<NotificationsManager>(bus, config);
        // Two panels of different types, so that a test can tell focus on the shop from focus on
        // another panel. The scene owns both; the fixture keeps plain pointers.
        shopPanel = &scenes.CreateObject("ShopPanel").AddComponent<ShopCanvasController>();
        villagePanel = &scenes.CreateObject("VillagePanel").AddComponent<PanelMenuCanvasController>();
    }
    ~NavBarTest() override { manager.reset(); }

    // Wires the item while it is inactive and sets the lock before activation, so the controller
    // starts with the lock state the test asked for.
    MetaHudBottomNavBarShopView& MakeShopItem(bool locked) {
        auto& object = scenes.CreateObject("ShopItem");
        object.SetActive(false);
        auto& view = object.AddComponent<MetaHudBottomNavBarShopView>();
        view.button = &scenes.CreateObject("Button").AddComponent<::ui::Button>();
        view.lockPanel = &scenes.CreateObject("Lock").AddComponent<LockPanelView>();
        view.goldHighlight = &scenes.CreateObject("Gold");
        auto& tooltipObject = scenes.CreateObject("Tooltip");
        // The starting width of 10 differs from the fitted one, so a tooltip that was not resized
        // is noticed. The height of 40 has to survive the fitting.
        tooltipObject.AddComponent<::ui::RectTransform>().SetSizeDelta({10.0f, 40.0f});
        view.tooltip = &tooltipObject.AddComponent<MetaHudTooltipView>();
        view.tooltip->textBorders = 12.0f;
        auto& labelObject = scenes.CreateObject("TooltipLabel");
        labelObject.AddComponent<::ui::RectTransform>();
        view.tooltip->label = &labelObject.AddComponent<::ui::Label>();
        auto& controller = object.AddComponent<MetaHudBottomNavBarShopController>();
        controller.navBarShopView = &view;
        // Other keys come back unchanged, so a wrong key would show up as the tooltip text.
        controller.Construct(bus, manager.get(), [](const std::string& key) {
            return key == "common_shop_badge_special_offer" ? std::string("New offer!") : key;
        });
        view.SetLock(locked);
        object.SetActive(true);
        loop.RunFrame();
        return view;
    }
    // Needs the highlight and the tooltip together. The locked test checks the two one by one
    // instead, because there both must be off.
    static bool Lit(const MetaHudBottomNavBarShopView& view) {
        return view.goldHighlight->ActiveSelf() && view.tooltip->GetGameObject().ActiveSelf();
    }
    void Focus(storyboard::CanvasController* panel, int index) { bus.Fire(PanelFocusChangedSignal(panel, "panel", index, false)); }

    std::unique_ptr<NotificationsManager> manager;
    ShopCanvasController* shopPanel = nullptr;
    PanelMenuCanvasController* villagePanel = nullptr;
};

// An offer that arrives while the item is locked is remembered in isActive but not shown.
// Unlocking lights the item from that flag, with no second offer signal.
TEST_F(NavBarTest, ALockedShopItemStaysDarkUntilUnlocked) {
    auto& view = MakeShopItem(true);
    EXPECT_FALSE(view.button->interactable);
    bus.Fire(ShopSpecialOfferAddedToShopSignal(std::make_shared<testsupport::OfferItem>("offer_1")));
    EXPECT_TRUE(view.isActive);
    EXPECT_FALSE(view.goldHighlight->ActiveSelf());
    EXPECT_FALSE(view.tooltip->GetGameObject().ActiveSelf());
    view.SetLock(false);
    EXPECT_TRUE(view.button->interactable);
    EXPECT_EQ(view.lockPanel->UnlockAnimations(), 1);
    EXPECT_TRUE(Lit(view));
    EXPECT_EQ(view.tooltip->label->Text(), "New offer!");
    // The border of 12 applies on both sides, hence 24 on top of the text's own width.
    const float expected = view.tooltip->label->PreferredSize().x + 24.0f;
    // Without this, a label that measured zero would let the width check pass on the borders
    // alone.
    EXPECT_GT(view.tooltip->label->PreferredSize().x, 0.0f);
    EXPECT_FLOAT_EQ(view.tooltip->GetGameObject().GetComponent<::ui::RectTransform>()->SizeDelta().x, expected);
    EXPECT_FLOAT_EQ(view.tooltip->GetGameObject().GetComponent<::ui::RectTransform>()->SizeDelta().y, 40.0f);
}

// Takes offers through their whole course on one item: lit on arrival, dark once the shop has
// focus, dark for the same offer again and lit for a different one.
TEST_F(NavBarTest, FocusingTheShopMarksTheOffersSeenAndASeenOfferDoesNotLightAgain) {
    auto& view = MakeShopItem(false);
    auto offer = std::make_shared<testsupport::OfferItem>("offer_1");
    bus.Fire(ShopSpecialOfferAddedToShopSignal(offer));
    EXPECT_TRUE(Lit(view));
    // Focus on another panel must neither mark the offer as seen nor put out the highlight.
    Focus(villagePanel, 2);
    EXPECT_TRUE(Lit(view));
    Focus(shopPanel, 0);
    EXPECT_FALSE(Lit(view));
    // The result is a pointer that can be null, so it is asserted before its size and first entry
    // are read.
    const auto* seen = manager->GetActiveNotifications<ShopSpecialOfferDisplayedNotification>();
    ASSERT_NE(seen, nullptr);
    ASSERT_EQ(seen->size(), 1u);
    // The stored id is the item's unique id, not the "offer_1" it was created with.
    EXPECT_EQ(seen->at(0).payload.OfferID, "unique_offer_1");
    EXPECT_EQ(bus.SubscriberCount<PanelFocusChangedSignal>(), 1u);  // the focus subscription stays, once

    // The same offer set up again in another shop visit (a new shop item object): seen, so dark.
    bus.Fire(ShopSpecialOfferAddedToShopSignal(std::make_shared<testsupport::OfferItem>("offer_1")));
    // The signal carried a different object with the same id, so an offer is recognised by its id
    // and not by its address.
    EXPECT_FALSE(Lit(view));
    // A new offer lights it; its purchase does not light it again.
    auto other = std::make_shared<testsupport::OfferItem>("offer_2");
    bus.Fire(ShopSpecialOfferAddedToShopSignal(other));
    EXPECT_TRUE(Lit(view));
    // Lighting up for a second offer must not add another focus subscription.
    EXPECT_EQ(bus.SubscriberCount<PanelFocusChangedSignal>(), 1u);
    // Puts the item out before the purchase arrives, so that a highlight afterwards could come
    // only from the purchase.
    Focus(shopPanel, 0);
    bus.Fire(kq::lib::shop::PurchaseHistoryUpdateSignal("offer_2"));
    EXPECT_FALSE(Lit(view));
}

}  // namespace

// The power-up purchase over the real level screen: a tap on a power-up with none left opens the
// popup for that type with its bundle's count and coin price; a purchase closes it only once the
// inventory has been read again (or after 5 s of real time, the level being paused), the level
// resuming then; too few coins open the shop popup, an error the error popup with its texts; the
// back button does nothing while the popup slides in. Every case ends with no input lock left.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/backend/InventoryUpdatedSignal.hpp"
#include "foundation/backend/UpdateInventorySignal.hpp"
#include "level_ui/popups/PowerUpBuyPopupCanvasController.hpp"
#include "platform/engine/Log.hpp"
#include "tests/level_ui/LevelScreenFixture.hpp"
#include "tests/level_ui/PopupDoubles.hpp"
#include "ui/framework/ChildPath.hpp"

namespace {

namespace lb = kq::lib::backend;
namespace lu = kq::qb::level_ui;
namespace fw = qb::ui::framework;
using kq::lib::rack::PowerUpType;
using kq::qb::playfab::PurchaseItemResultType;

// The edge into the popup names the "Held" animator, so its transitions stay open until a test
// calls held->CompleteOldest(). The edge to the shop names none, and there a test just lets 0.2 s
// pass. The template names matter too: the build hook in the fixture recognises the popup's object
// by "buy".
const char* kPurchaseScreens = R"({
  "name": "Level", "initial": "Bubbleshooter",
  "screens": [
    {"name": "Bubbleshooter", "controller": "Test.Level", "template": "level"},
    {"name": "PowerupBuy", "controller": "KQ.QB.UI.PowerUpBuyPopupCanvasController", "template": "buy"},
    {"name": "ShopPopup", "controller": "Test.Plain", "template": "shop"}
  ],
  "edges": [
    {"id": "Bubbleshooter->PowerupBuy", "from": "Bubbleshooter", "to": "PowerupBuy", "animator": "Held"},
    {"id": "PowerupBuy->ShopPopup", "from": "PowerupBuy", "to": "ShopPopup"}
  ]
})";

// The popup's count is the number of entries in the bundle, so an item is repeated once per piece:
// three "ColorBombItem" entries show as "x3".
lb::CatalogItem Bundle(const std::string& id, int price, std::vector<std::string> items) {
    lb::CatalogItem item;
    item.ItemId = id;
    item.ItemClass = "Bundle";
    // A price of zero or less leaves the "GE" entry out altogether instead of storing 0, and a
    // negative number never reaches the unsigned cast.
    if (price > 0) item.VirtualCurrencyPrices["GE"] = static_cast<std::uint32_t>(price);
    item.Bundle = lb::CatalogItemBundleInfo{std::move(items), {}};
    return item;
}

// Each test gets a running level with the popup's catalogue, texts and doubles in place. The popup
// itself is built on the first tap: the build hook makes its child objects, the inject hook wires
// them through SetUp, and the tests then drive it through Tap, Answer and LetItGo.
class PowerUpPurchase : public ::testing::Test, protected leveltest::LevelScreen {
protected:
    // The storyboard text names the popup's controller by its full name, so it is registered under
    // FullName; a different key would leave the "PowerupBuy" screen without its controller.
    static void RegisterPopups(engine::ComponentRegistry& r) {
        r.Register<lu::PowerUpBuyPopupCanvasController>(lu::PowerUpBuyPopupCanvasController::FullName);
    }
    PowerUpPurchase() : LevelScreen(kPurchaseScreens, &RegisterPopups) {
        // Both signals are declared ahead of the subscription below and of any popup that is
        // handed this bus.
        bus.DeclareSignal<lb::InventoryUpdatedSignal>();
        bus.DeclareSignal<lb::UpdateInventorySignal>();
        // Counts the requests to read the inventory again and answers none of them. A test
        // therefore decides itself when, or whether, InventoryUpdatedSignal follows.
        bus.Subscribe<lb::UpdateInventorySignal>(this, [this] { ++inventoryRequests; });
        // The counts (3, 2, 1, 4) and the prices all differ, so a popup that offered the wrong
        // type's bundle would show up in either label.
        for (const auto& item : {Bundle("buypowerupitems_ColorBomb", 750, {"ColorBombItem", "ColorBombItem", "ColorBombItem"}),
                                 Bundle("buypowerupitems_ColorRemover", 1000, {"ColorRemoverItem", "ColorRemoverItem"}),
                                 Bundle("buypowerupitems_ClearVisibleRack", 1500, {"ClearVisibleRackItem"}),
                                 Bundle("buypowerupitems_MultiMatcher", 500, {"MultiMatcherItem", "MultiMatcherItem", "MultiMatcherItem",
                                                                               "MultiMatcherItem"})}) {
            catalogue[item.ItemId] = item;
        }
        // The type numbers are the PowerUpType values, 1 for ColorBomb to 4 for MultiMatcher. Name
        // and description are phrase keys, not texts: type 1 shows "Colour Bomb" because
        // "colorbomb_name" is looked up in phrases.
        hud = *kq::lib::serialization::JsonRecord::FromJson<kq::qb::bubbleshooter::PowerUpHudConfiguration>(R"({"powerUps": [
            {"type": 1, "icon": "icon_colorbomb", "name": "colorbomb_name", "description": "colorbomb_desc"},
            {"type": 2, "icon": "icon_colorremover", "name": "colorremover_name", "description": "colorremover_desc"},
            {"type": 3, "icon": "icon_clear", "name": "clear_name", "description": "clear_desc"},
            {"type": 4, "icon": "icon_multi", "name": "multi_name", "description": "multi_desc"}]})");
        // The last two entries are the headline and description of the error popup; the others
        // belong to the HUD configuration above.
        phrases = {{"colorbomb_name", "Colour Bomb"}, {"colorbomb_desc", "Pops a colour"}, {"colorremover_name", "Colour Remover"},
                   {"colorremover_desc", "Removes a colour"}, {"clear_name", "Rack Clearer"}, {"clear_desc", "Clears the rack"},
                   {"multi_name", "Multi Matcher"}, {"multi_desc", "Matches all"},
                   {"common_error", "Oops"}, {"bs_powerupspurchase_error", "The power-up could not be bought"}};
        // The hook of the level fixture is copied before build is replaced. The new hook holds
        // that copy by value and calls it first, so the level's own objects are still built and
        // the hook does not end up calling itself.
        const auto base = build;
        build = [this, base](engine::GameObject& object) {
            if (base) base(object);
            // The hook sees other templates as well, such as the level's; just the popup's gets
            // the children below.
            if (object.Name() != "buy") return;
            auto& frame = scenes.CreateObject("Frame", object.GetTransform());
            // These names are half of a contract: SetUp finds the same objects by path,
            // "Frame/Cost" and so on, so a rename has to be made in both places.
            for (const char* name : {"Cost", "Amount", "Name", "Description"}) scenes.CreateObject(name, frame.GetTransform()).AddComponent<ui::Label>();
            scenes.CreateObject("Icon", frame.GetTransform()).AddComponent<ui::Image>();
            for (const char* name : {"Buy", "Close"}) scenes.CreateObject(name, frame.GetTransform()).AddComponent<ui::Button>();
            // The objects are named after the enumerator's number, "Button1" to "Button4", which
            // lets SetUp find them again with a plain loop from 1 to 4.
            for (const PowerUpType type : {PowerUpType::ColorBomb, PowerUpType::ColorRemover, PowerUpType::ClearVisibleRack, PowerUpType::MultiMatcher}) {
                auto& button = scenes.CreateObject("Button" + std::to_string(static_cast<int>(type)), frame.GetTransform());
                auto& view = button.AddComponent<lu::PowerUpButtonView>();
                view.type = type;
                view.button = &button.AddComponent<ui::Button>();
            }
        };
        // Chained the same way as build: the earlier hook serves the level's components first,
        // then the cast picks out the popup among everything that is added.
        const auto baseInject = inject;
        inject = [this, baseInject](engine::Component& added) {
            if (baseInject) baseInject(added);
            if (auto* popup = dynamic_cast<lu::PowerUpBuyPopupCanvasController*>(&added)) SetUp(*popup);
        };
        // The level starts last, when signals, catalogue, phrases and both hooks are ready for
        // whatever it creates.
        Play();
        launcherAnswer = std::make_pair(false, true);  // none left
    }
    // The body of a derived destructor runs before the base classes are torn down, so InputLocks()
    // still reads a live level here. The check covers every test of the fixture, whichever way its
    // popup was closed.
    ~PowerUpPurchase() override { EXPECT_EQ(InputLocks(), 0) << "every input lock was lifted"; }

    // An overload with a parameter, not the test framework's virtual SetUp(), which keeps its
    // empty default. The inject hook calls it for each popup that is created, so every tap gets a
    // freshly wired one.
    void SetUp(lu::PowerUpBuyPopupCanvasController& popup) {
        engine::GameObject& root = popup.GetGameObject();
        popup.costText = fw::FindChildComponent<ui::Label>(root, "Frame/Cost");
        popup.powerupsToBuyAmountText = fw::FindChildComponent<ui::Label>(root, "Frame/Amount");
        popup.nameText = fw::FindChildComponent<ui::Label>(root, "Frame/Name");
        popup.descriptionText = fw::FindChildComponent<ui::Label>(root, "Frame/Description");
        popup.powerUpIcon = fw::FindChildComponent<ui::Image>(root, "Frame/Icon");
        popup.buyButton = fw::FindChildComponent<ui::Button>(root, "Frame/Buy");
        popup.closeButton = fw::FindChildComponent<ui::Button>(root, "Frame/Close");
        for (int type = 1; type <= 4; ++type) {
            popup.powerUpButtons.push_back(fw::FindChildComponent<lu::PowerUpButtonView>(root, "Frame/Button" + std::to_string(type)));
        }
        lu::PowerUpBuyPopupCanvasController::Services s;
        s.signalBus = &bus;
        s.getCatalogItem = shop.Lookup();
        s.purchaseItem = shop.Purchase();
        s.phrase = shop.Phrases();
        s.powerUpHudConfiguration = &hud;
        s.spinner = &spinner;
        // Records the error instead of presenting a popup. A missing text becomes "-", so an error
        // without a headline would read "- / ..." and could not be mistaken for an empty one.
        s.presentError = [this](storyboard::CanvasController&, std::optional<std::string> headline, std::optional<std::string> description) {
            errors.push_back(headline.value_or("-") + " / " + description.value_or("-"));
        };
        popup.Construct(std::move(s));
    }

    // Taps the power-up's button with none left; the popup slides in (held) and, when asked, has appeared.
    lu::PowerUpBuyPopupCanvasController* Tap(PowerUpType type, bool appear = true) {
        // Returns null when the tap presented no such popup, which is why callers assert on the
        // result first. With appear set to false the slide-in is left held, and the caller has to
        // complete it.
        selection->OnPowerupButtonClicked(type);
        auto* popup = Popup<lu::PowerUpBuyPopupCanvasController>();
        if (popup != nullptr && appear) {
            // Ending the held animation is not enough by itself: the frames of the next 0.1 s let
            // the popup notice that it has appeared and enable its buttons.
            held->CompleteOldest();
            Seconds(0.1f);
        }
        return popup;
    }
    void Answer(PurchaseItemResultType result) { shop.Answer(result); }
    // The popup's going animation (held) has ended.
    void LetItGo() {
        while (!held->held.empty()) held->CompleteOldest();
        Seconds(0.1f);
    }
    static std::string Text(const ui::Label* label) { return label != nullptr ? label->Text() : "<none>"; }
    // Collects the types in the order of powerUpButtons and, on the way, checks every button,
    // hidden ones included, for not being tappable.
    std::vector<PowerUpType> ShownButtons(const lu::PowerUpBuyPopupCanvasController& popup) const {
        std::vector<PowerUpType> shown;
        for (const auto* button : popup.powerUpButtons) {
            EXPECT_FALSE(button->Interactable()) << "the decorative buttons cannot be tapped";
            if (button->GetGameObject().ActiveSelf()) shown.push_back(button->Type());
        }
        return shown;
    }

    // Declared ahead of the three references that bind into it, as members are initialised in the
    // order of their declaration. Changing catalogue in a test therefore changes what the shop
    // looks up.
    popuptest::Shop shop;
    std::map<std::string, lb::CatalogItem>& catalogue = shop.catalogue;
    std::map<std::string, std::string>& phrases = shop.phrases;
    std::vector<std::string>& bought = shop.bought;
    kq::qb::bubbleshooter::PowerUpHudConfiguration hud;
    popuptest::RecordingSpinner spinner;
    std::vector<std::string> errors;
    int inventoryRequests = 0;
};

// What one type is expected to show. The texts are the resolved phrases, and amount is the
// bundle's entry count with an "x" in front.
struct TypeCase {
    PowerUpType type;
    const char* item, *cost, *amount, *name, *description, *icon;
};

TEST_F(PowerUpPurchase, ATapWithNoneLeftOffersThatPowerUpsBundleAndShowsOnlyItsButton) {
    const std::vector<TypeCase> cases = {
        {PowerUpType::ColorBomb, "buypowerupitems_ColorBomb", "750", "x3", "Colour Bomb", "Pops a colour", "icon_colorbomb"},
        {PowerUpType::ColorRemover, "buypowerupitems_ColorRemover", "1000", "x2", "Colour Remover", "Removes a colour", "icon_colorremover"},
        {PowerUpType::ClearVisibleRack, "buypowerupitems_ClearVisibleRack", "1500", "x1", "Rack Clearer", "Clears the rack", "icon_clear"},
        {PowerUpType::MultiMatcher, "buypowerupitems_MultiMatcher", "500", "x4", "Multi Matcher", "Matches all", "icon_multi"},
    };
    // All four types run in the same level, so each round also proves that the previous popup went
    // away completely and the level can open another.
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.item);
        // The slide-in stays held here so that the buy button can be checked before and after the
        // popup has appeared.
        auto* popup = Tap(c.type, false);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(clock.IsPaused()) << "the level waits";
        EXPECT_FALSE(popup->buyButton->interactable) << "not before the popup is in";
        held->CompleteOldest();
        Seconds(0.1f);
        EXPECT_TRUE(popup->buyButton->interactable);
        ASSERT_NE(popup->OfferedItem(), nullptr);
        EXPECT_EQ(popup->OfferedItem()->ItemId, c.item);
        EXPECT_EQ(Text(popup->costText), c.cost);
        EXPECT_EQ(Text(popup->powerupsToBuyAmountText), c.amount);
        EXPECT_EQ(Text(popup->nameText), c.name);
        EXPECT_EQ(Text(popup->descriptionText), c.description);
        EXPECT_EQ(popup->powerUpIcon->SpriteName(), c.icon);
        EXPECT_EQ(ShownButtons(*popup), std::vector<PowerUpType>{c.type});
        popup->closeButton->onClick.Invoke();
        // Dismissing starts the held going animation; until that ends, the popup is still
        // presented and the two checks below would come too early.
        LetItGo();
        EXPECT_EQ(screen->PresentedController(), nullptr);
        EXPECT_FALSE(clock.IsPaused()) << "closing resumes the level";
    }
    EXPECT_TRUE(bought.empty()) << "closing buys nothing";
}

TEST_F(PowerUpPurchase, APurchaseClosesThePopupOnlyOnceTheInventoryHasBeenReadAgain) {
    auto* popup = Tap(PowerUpType::ColorBomb);
    ASSERT_NE(popup, nullptr);
    popup->PurchaseButtonClicked();
    EXPECT_TRUE(spinner.shown);
    EXPECT_EQ(bought, std::vector<std::string>{"buypowerupitems_ColorBomb"});
    // The double keeps the purchase pending until this answer, which is what makes the spinner's
    // shown state visible above.
    Answer(PurchaseItemResultType::Succeeded);
    EXPECT_FALSE(spinner.shown);
    EXPECT_FALSE(popup->buyButton->interactable) << "bought once";
    EXPECT_EQ(inventoryRequests, 1);
    // One second is well within the 5 s limit, so a popup that is still open is waiting for the
    // signal, and its closing below cannot come from the timeout.
    Seconds(1.0f);
    EXPECT_FALSE(popup->Dismissed()) << "waits for the refreshed inventory";
    EXPECT_TRUE(clock.IsPaused());
    // Stands in for the inventory service, as the fixture merely counted the request.
    bus.Fire(lb::InventoryUpdatedSignal{});
    EXPECT_TRUE(popup->Dismissed());
    LetItGo();
    EXPECT_EQ(screen->PresentedController(), nullptr);
    EXPECT_FALSE(clock.IsPaused()) << "the level screen resumes the level";
}

TEST_F(PowerUpPurchase, TooFewCoinsOpenTheShopAndAnErrorShowsTheErrorPopupWithItsTexts) {
    auto* popup = Tap(PowerUpType::MultiMatcher);
    ASSERT_NE(popup, nullptr);
    popup->PurchaseButtonClicked();
    Answer(PurchaseItemResultType::InsufficientCurrency);
    EXPECT_FALSE(spinner.shown);
    Seconds(0.2f);
    // This local hides the fixture's shop for the rest of the test. Answer() is a member function
    // and still reaches the double.
    auto* shop = navtest::Navigation::OnChain(screen, "ShopPopup");
    ASSERT_NE(shop, nullptr);
    shop->Dismiss(false, {});
    Seconds(0.2f);
    EXPECT_TRUE(popup->buyButton->interactable) << "on top again, the popup can buy";
    // The same popup buys a second time, which shows that the refused purchase left no state
    // behind that blocks another try.
    popup->PurchaseButtonClicked();
    Answer(PurchaseItemResultType::Error);
    EXPECT_EQ(errors, std::vector<std::string>{"Oops / The power-up could not be bought"});
    EXPECT_FALSE(popup->Dismissed()) << "the popup stays";
    // Neither the refusal nor the error asks for the inventory; that request belongs to a
    // successful purchase.
    EXPECT_EQ(inventoryRequests, 0);
    popup->Dismiss();
    LetItGo();
    EXPECT_FALSE(clock.IsPaused());
}

TEST_F(PowerUpPurchase, TheBackButtonDoesNothingWhileThePopupSlidesInAndThenClosesItWithoutBuying) {
    auto* popup = Tap(PowerUpType::ColorRemover, false);
    ASSERT_NE(popup, nullptr);
    Back();
    // Frames pass before the check, so a press that was merely queued for later would be caught as
    // well.
    Seconds(0.1f);
    EXPECT_FALSE(popup->Dismissed()) << "ignored while it slides in";
    held->CompleteOldest();
    Seconds(0.1f);
    Back();
    EXPECT_TRUE(popup->Dismissed());
    LetItGo();
    EXPECT_TRUE(bought.empty());
    EXPECT_FALSE(clock.IsPaused());
}

TEST_F(PowerUpPurchase, AnItemWithoutACoinPriceOrWithoutACatalogueEntryIsLoggedAndCannotBeBought) {
    // Two different gaps: the first item stays in the catalogue without a price, the second is
    // gone entirely. Both are made before the taps, since the popup looks its item up when it
    // opens.
    catalogue["buypowerupitems_ColorBomb"].VirtualCurrencyPrices.clear();
    catalogue.erase("buypowerupitems_ColorRemover");
    struct MendCase {
        PowerUpType type;
        const char* logged;
        const char* cost;
    };
    for (const MendCase& c : {MendCase{PowerUpType::ColorBomb, "The power-up purchase buypowerupitems_ColorBomb has no price in coins", ""},
                              MendCase{PowerUpType::ColorRemover, "Catalog does not contain item buypowerupitems_ColorRemover.", ""}}) {
        SCOPED_TRACE(c.logged);
        // Errors add up over the whole test, so the list is emptied to make the count of one below
        // belong to this round.
        errors.clear();
        // Created before the tap, because the message is logged while the popup is being set up.
        engine::CaptureLogSink log;
        auto* popup = Tap(c.type);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Error));
        EXPECT_EQ(Text(popup->costText), c.cost);
        popup->PurchaseButtonClicked();
        // Two routes are accepted: the popup reports the error itself and no purchase is pending,
        // or the purchase goes out and the service's error comes back. Either must end in exactly
        // one error.
        if (!shop.pending) {
            EXPECT_EQ(errors.size(), 1u) << "buying what the catalogue lacks shows the error popup";
        } else {
            Answer(PurchaseItemResultType::Error);  // the purchase service refuses an item without the price
            EXPECT_EQ(errors.size(), 1u);
        }
        popup->Dismiss();
        LetItGo();
    }
    engine::CaptureLogSink log;
    // Built without a scene, wired fields or services, so for a type that has no purchase Setup
    // may do no more than log.
    lu::PowerUpBuyPopupCanvasController unconfigured;
    unconfigured.Setup(PowerUpType::None);
    EXPECT_TRUE(log.Contains("Trying to purchase powerup None that is not configured in ItemIds.PowerupPurchases.", engine::LogLevel::Error));
}

TEST_F(PowerUpPurchase, AnInventoryRefreshThatNeverComesClosesThePopupAfterFiveSecondsOfRealTime) {
    auto* popup = Tap(PowerUpType::ClearVisibleRack);
    ASSERT_NE(popup, nullptr);
    popup->PurchaseButtonClicked();
    // Installed before the answer, from which the wait for the inventory starts, so the later
    // warning is caught.
    engine::CaptureLogSink log;
    Answer(PurchaseItemResultType::Succeeded);
    EXPECT_TRUE(clock.IsPaused()) << "game time stands still meanwhile";
    // The two waits stand on either side of the limit: at 4.9 s the popup is still open, at 5.1 s
    // it has closed. As the level's clock is paused, a timeout counted in game time would never
    // end.
    Seconds(4.9f);
    EXPECT_FALSE(popup->Dismissed());
    Seconds(0.2f);
    EXPECT_TRUE(popup->Dismissed()) << "the player is not left with the coins spent and the popup up";
    EXPECT_TRUE(log.Contains("The inventory did not refresh within 5 s after buying buypowerupitems_ClearVisibleRack", engine::LogLevel::Warning));
    LetItGo();
    EXPECT_FALSE(clock.IsPaused());
    bus.Fire(lb::InventoryUpdatedSignal{});  // a late refresh changes nothing
    // Gives a late reaction some frames to show itself before the destructor checks the input
    // locks.
    Seconds(0.2f);
}

}  // namespace

// The continue offer over the real level screen: which catalogue item each further continue
// offers, its texts and row, the rewarded video, a purchase with the inventory refresh and the
// app going to the background, and the mended cases (a refresh that never comes, a malformed
// description pattern, an offer type without an item). Every case ends with no input lock left.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/backend/InventoryUpdatedSignal.hpp"
#include "foundation/backend/UpdateInventorySignal.hpp"
#include "foundation/focus/AppWentToBackgroundSignal.hpp"
#include "level/headless/DesperateBuyPopupPolicy.hpp"
#include "level/signals/DesperateBuyOfferedSignal.hpp"
#include "level/signals/DesperateBuyPurchasedSignal.hpp"
#include "level/signals/RetryPopupOpenedSignal.hpp"
#include "level_ui/popups/DesperateBuyContentController.hpp"
#include "level_ui/popups/DesperateBuyPopupCanvasController.hpp"
#include "level_ui/popups/GrulkPowerBuyView.hpp"
#include "level_ui/popups/PowerUpBuyView.hpp"
#include "level_ui/popups/TimeUpPopupCanvasController.hpp"
#include "platform/engine/Log.hpp"
#include "tests/level_ui/LevelScreenFixture.hpp"
#include "tests/level_ui/PopupDoubles.hpp"
#include "ui/framework/ChildPath.hpp"

namespace {

namespace lb = kq::lib::backend;
namespace lu = kq::qb::level_ui;
namespace fw = qb::ui::framework;
namespace signals = kq::lib::bubbleshooter::signals;
namespace bs = kq::qb::bubbleshooter;
using kq::lib::ads::AdsResult;
using kq::qb::playfab::PurchaseItemResultType;
using bs::DesperateBuyType;

// The template names are what the build hook in the fixture looks for, and the edge ids are what
// the tests and controllers pass when they ask for a transition. The offer can be reached directly
// from the level or through the time-up popup. The shop and retry screens are plain, as only their
// appearance on the chain matters here.
const char* kOfferScreens = R"({
  "name": "Level", "initial": "Bubbleshooter",
  "screens": [
    {"name": "Bubbleshooter", "controller": "Test.Level", "template": "level"},
    {"name": "DesperateBuy", "controller": "KQ.QB.UI.DesperateBuyPopupCanvasController", "template": "offer"},
    {"name": "TimeUp", "controller": "KQ.QB.UI.TimeUpPopupCanvasController", "template": "timeup"},
    {"name": "ShopPopup", "controller": "Test.Plain", "template": "shop"},
    {"name": "Retry", "controller": "Test.Plain", "template": "retry"}
  ],
  "edges": [
    {"id": "Bubbleshooter->DesperateBuy", "from": "Bubbleshooter", "to": "DesperateBuy"},
    {"id": "Bubbleshooter->TimeUp", "from": "Bubbleshooter", "to": "TimeUp"},
    {"id": "TimeUp->DesperateBuy", "from": "TimeUp", "to": "DesperateBuy"},
    {"id": "DesperateBuy->BubbleShooter", "from": "DesperateBuy", "to": "Bubbleshooter", "upstream": true},
    {"id": "DesperateBuy->ShopPopup", "from": "DesperateBuy", "to": "ShopPopup"},
    {"id": "DesperateBuy->Retry", "from": "DesperateBuy", "to": "Retry"}
  ]
})";

// A price of zero or less leaves the currency map without an entry, so an item that has no price
// differs from one that costs 0. What the item grants travels as JSON in its custom data.
lb::CatalogItem Item(const std::string& id, int price, const std::string& customData,
                     std::optional<lb::CatalogItemBundleInfo> bundle = std::nullopt) {
    lb::CatalogItem item;
    item.ItemId = id;
    item.ItemClass = "DesperateBuy";
    item.CustomData = customData;
    if (price > 0) item.VirtualCurrencyPrices["GE"] = static_cast<std::uint32_t>(price);
    item.Bundle = std::move(bundle);
    return item;
}

// A video that ends when the test says so. Showing it only stores the callback, which leaves time
// to check the spinner and the lock while the video is "playing".
class ScriptedAds final : public kq::lib::ads::IAdsService {
public:
    bool IsRewardedVideoAvailable(const std::string& placement) const override {
        // The question is const in the interface, so the record of it has to be mutable.
        asked.push_back(placement);
        return available;
    }
    void ShowRewardedVideo(const std::string& placement, ShowCallback callback) override {
        shown.push_back(placement);
        pending = std::move(callback);
    }
    void Finish(AdsResult result) {
        // Takes the callback out before calling it, so a callback that shows another video can
        // store a new one without losing it. A video must have been shown first: calling an empty
        // function throws, and shown.back() needs an entry.
        auto callback = std::exchange(pending, {});
        callback(kq::lib::ads::AdsCallbackData(shown.back(), "test", result));
    }
    bool available = false;
    mutable std::vector<std::string> asked;
    std::vector<std::string> shown;
    ShowCallback pending;
};

// Makes the row's items as plain objects with their view, an icon and an amount label.
class RowTemplates final : public bs::INamedTemplateFactory {
public:
    explicit RowTemplates(engine::SceneManager& scenes) : scenes_(scenes) {}
    // The template name decides which view the row item gets, and a name other than GrulkPowerItem
    // becomes a power-up. The names have to agree with the prefab names in the fixture's
    // configuration. The object belongs to the scene, and the caller only borrows the pointer.
    engine::GameObject* Instantiate(const std::string& name, engine::Vector3, engine::Quaternion, engine::Transform* parent) override {
        auto& object = parent != nullptr ? scenes_.CreateObject(name, *parent) : scenes_.CreateObject(name);
        auto* icon = &scenes_.CreateObject("Icon", object.GetTransform()).AddComponent<ui::Image>();
        auto* amount = &scenes_.CreateObject("Amount", object.GetTransform()).AddComponent<ui::Label>();
        if (name == "GrulkPowerItem") {
            auto& view = object.AddComponent<kq::qb::level_ui::GrulkPowerBuyView>();
            view.icon = icon;
            view.borderImage = &scenes_.CreateObject("Border", object.GetTransform()).AddComponent<ui::Image>();
            view.amount = amount;
        } else {
            auto& view = object.AddComponent<kq::qb::level_ui::PowerUpBuyView>();
            view.icon = icon;
            view.amount = amount;
        }
        return &object;
    }

private:
    engine::SceneManager& scenes_;
};

class RewardSprites final : public lu::IRewardItemSprites {
public:
    // The sprite name is derived from the id, so the bundle's ColorBombItem must show up as
    // icon_ColorBombItem. A null item gives an empty name.
    std::string GetSprite(const lb::GachaItem* item) const override { return item != nullptr ? "icon_" + item->ItemId() : ""; }
};

// The project's ads service outlives the level's screens.
struct ProjectAds {
    ScriptedAds ads;
};

// The order of the bases matters: they are constructed from left to right and destroyed in
// reverse, so the ads are there before the level screen and remain until its controllers are gone.
class ContinueOffer : public ::testing::Test, protected ProjectAds, protected leveltest::LevelScreen {
protected:
    // Static because the level screen's constructor receives it before this class has been
    // constructed. It may not touch members of the fixture.
    static void RegisterPopups(engine::ComponentRegistry& r) {
        r.Register<lu::DesperateBuyPopupCanvasController>(lu::DesperateBuyPopupCanvasController::FullName);
        r.Register<lu::TimeUpPopupCanvasController>(lu::TimeUpPopupCanvasController::FullName);
    }
    ContinueOffer() : LevelScreen(kOfferScreens, &RegisterPopups) {
        // The declarations come before the subscriptions and the policy below, as a signal must be
        // known to the bus before it is used.
        bus.DeclareSignal<signals::DesperateBuyOfferedSignal>();
        bus.DeclareSignal<signals::DesperateBuyPurchasedSignal>();
        bus.DeclareSignal<signals::RetryPopupOpenedSignal>();
        bus.DeclareSignal<lb::InventoryUpdatedSignal>();
        bus.DeclareSignal<lb::UpdateInventorySignal>();
        bus.DeclareSignal<kq::lib::AppWentToBackgroundSignal>();
        bus.Subscribe<signals::DesperateBuyOfferedSignal>(this, [this] { ++offered; });
        // The list serves two ends: tests compare its contents, and its size feeds the number of
        // continues used, which selects the next item. Clearing it in a test therefore also resets
        // that number.
        bus.Subscribe<signals::DesperateBuyPurchasedSignal>(this, [this](const signals::DesperateBuyPurchasedSignal& p) {
            purchases.push_back(p);
        });
        bus.Subscribe<signals::RetryPopupOpenedSignal>(this, [this] { ++retries; });
        bus.Subscribe<lb::UpdateInventorySignal>(this, [this] { ++inventoryRequests; });
        // Held in an optional so that it can be constructed here, after the signals are declared,
        // and not together with the members.
        policy.emplace(bus, presentation);
        // The amounts differ so that a mix-up shows: bubbles_3 alone grants 6 bubbles, two powers
        // and a bundle. The first item grants nothing but bubbles and so produces an empty row.
        for (const auto& item : {Item("bubbles_1", 900, R"({"extraBubbles": 5})"),
                                 Item("bubbles_2", 1500, R"({"extraBubbles": 5, "grulkPowers": 1})"),
                                 Item("bubbles_3", 2500, R"({"extraBubbles": 6, "grulkPowers": 2})",
                                      lb::CatalogItemBundleInfo{{"ColorBombItem"}, {}}),
                                 Item("time_1", 900, R"({"extraTime": 15})")}) {
            catalogue[item.ItemId] = item;
        }
        // The order within extraBubblesItems is the order in which further continues are offered.
        // The amounts for a video, 3 bubbles and 10 seconds, equal no item's amount, so a grant
        // shows where it came from.
        configuration = *bs::DesperateBuyConfiguration::FromJson(
            R"({"grulkPowerPrefab": "GrulkPowerItem", "powerUpPrefab": "PowerUpItem", "extraBubblesItems": "bubbles_1,bubbles_2,bubbles_3",
                "timeExtenderItems": "time_1", "extraBubblesAmountForWatchingAd": 3, "extraTimeAmountForWatchingAd": 10})");
        // {0} is replaced by the amount of the offered item, so "Get {0} more bubbles" becomes
        // "Get 5 more bubbles" for bubbles_1.
        phrases = {{"bs_levelextender_getextrabubbles_headline", "More bubbles?"},
                   {"bs_levelextender_getextrabubbles_name", "Get {0} more bubbles"},
                   {"bs_timeextender_getextratime_headline", "More time?"},
                   {"bs_timeextender_getextratime_name", "Get {0} more seconds"}};
        // The character's colour and the HUD entry below have to be the same Color2, since the
        // border of a power item is looked up by that colour.
        grulk.model = kq::qb::bubbleshooter::GrulkConfiguration{"", bs::grulkpowers::GrulkPowerType::None, kq::lib::rack::BubbleColor::Color2};
        hud.chargeBarSprites.push_back({});
        hud.chargeBarSprites.back().color = kq::lib::rack::BubbleColor::Color2;
        hud.chargeBarSprites.back().border = "border_color2";
        // The previous hook is copied before it is replaced, and the new one calls the copy.
        // Calling the member build from inside would call the new hook itself without end.
        const auto base = build;
        build = [this, base](engine::GameObject& object) {
            if (base) base(object);
            if (object.Name() == "offer") BuildOffer(object);
        };
        const auto baseInject = inject;
        // The hook runs for added components of different types, so the casts pick out the two
        // popups that need services. A component of another type passes through with what the base
        // hook did for it.
        inject = [this, baseInject](engine::Component& added) {
            if (baseInject) baseInject(added);
            if (auto* offer = dynamic_cast<lu::DesperateBuyPopupCanvasController*>(&added)) SetUpOffer(*offer);
            if (auto* timeUp = dynamic_cast<lu::TimeUpPopupCanvasController*>(&added)) timeUp->Construct(bus);
        };
    }
    // The check sits in the destructor so that it covers each test, including one that left early
    // through a failed ASSERT. The level screen is still alive here, because a base is destroyed
    // after this body.
    ~ContinueOffer() override { EXPECT_EQ(InputLocks(), 0) << "every input lock was lifted"; }

    void BuildOffer(engine::GameObject& root) {
        // The names and their nesting are a contract with SetUpOffer, which finds the same objects
        // by paths such as "Frame/Row/Plus". A renamed object here needs the same change there.
        auto& frame = scenes.CreateObject("Frame", root.GetTransform());
        for (const char* name : {"Cost", "Amount", "Headline", "Description"}) {
            scenes.CreateObject(name, frame.GetTransform()).AddComponent<ui::Label>();
        }
        for (const char* name : {"PlayOn", "WatchAd"}) scenes.CreateObject(name, frame.GetTransform()).AddComponent<ui::Button>();
        scenes.CreateObject("Picture", frame.GetTransform()).AddComponent<ui::Image>();
        auto& row = scenes.CreateObject("Row", frame.GetTransform());
        scenes.CreateObject("Plus", row.GetTransform());
        for (const char* name : {"Line0", "Line1"}) scenes.CreateObject(name, row.GetTransform());
        auto& content = row.AddComponent<lu::DesperateBuyContentController>();
        content.plusItem = fw::FindChild(root, "Frame/Row/Plus");
        content.itemContainers = {fw::FindChild(root, "Frame/Row/Line0"), fw::FindChild(root, "Frame/Row/Line1")};
        // Read when the offer's objects are built, so a test has to set itemsInRow before it loses
        // the level.
        content.itemsInRow = itemsInRow;
        content.itemsScale = 0.8f;
    }
    void SetUpOffer(lu::DesperateBuyPopupCanvasController& offer) {
        engine::GameObject& root = offer.GetGameObject();
        // These lookups need the hierarchy from BuildOffer to exist already. They take the place
        // of the references that a scene would have serialized.
        offer.costText = fw::FindChildComponent<ui::Label>(root, "Frame/Cost");
        offer.amountToGrantText = fw::FindChildComponent<ui::Label>(root, "Frame/Amount");
        offer.headlineText = fw::FindChildComponent<ui::Label>(root, "Frame/Headline");
        offer.descriptionText = fw::FindChildComponent<ui::Label>(root, "Frame/Description");
        offer.playOnButton = fw::FindChildComponent<ui::Button>(root, "Frame/PlayOn");
        offer.watchAdButton = fw::FindChildComponent<ui::Button>(root, "Frame/WatchAd");
        offer.image = fw::FindChildComponent<ui::Image>(root, "Frame/Picture");
        offer.desperateBuyTypeSprites = {{DesperateBuyType::ExtraBubbles, "offer_bubbles"}, {DesperateBuyType::TimeExtender, "offer_time"}};
        offer.desperateBuyContentController = fw::FindChildComponent<lu::DesperateBuyContentController>(root, "Frame/Row");
        // The row's controller gets pointers to fixture members, so later changes to the
        // configuration or the HUD are seen without constructing it again.
        offer.desperateBuyContentController->Construct(
            lu::DesperateBuyContentController::Services{&configuration, &hud, &grulk, &templates, &sprites});
        lu::DesperateBuyPopupCanvasController::Services s;
        s.signalBus = &bus;
        s.getCatalogItem = shop.Lookup();
        s.purchaseItem = shop.Purchase();
        s.phrase = shop.Phrases();
        s.adsService = &ads;
        // The level's statistics count every continue taken.
        s.desperateBuysUsed = [this] { return usedBefore + static_cast<int>(purchases.size()); };
        s.desperateBuyConfiguration = &configuration;
        s.spinner = &spinner;
        // The connection is asked for through the fixture at the time of the call, so a test can
        // go offline by changing one flag. The two popups after it are reduced to counters.
        s.hasInternetConnection = [this] { return online; };
        s.showConnectionInfo = [this] { ++connectionPopups; };
        s.presentError = [this](storyboard::CanvasController&) { ++errorPopups; };
        // The offer shares the policy with the headless level, which lets it take over the answer
        // that the policy would otherwise give after a delay.
        s.policy = &*policy;
        offer.Construct(std::move(s));
    }

    // The launcher ran empty and the character's fail animation has ended.
    lu::DesperateBuyPopupCanvasController* LoseOnBubbles() {
        // Running out of bubbles and offering the continue are separate signals, fired in the
        // order of the game. The wait then lets the transition to the offer finish before its
        // controller is looked up.
        bus.Fire(signals::OutOfBubblesSignal{});
        bus.Fire(signals::DesperateBuyOfferSignal{});
        Seconds(0.3f);
        return Offer();
    }
    // A timed level ran out of time; the time-up popup opens the offer.
    lu::DesperateBuyPopupCanvasController* LoseOnTime() {
        // The time-up popup must be up before the offer signal arrives, because the edge to the
        // offer starts there. Hence a wait after each signal and not one at the end.
        bus.Fire(signals::GameModeTimeEndedSignal{});
        Seconds(0.3f);
        bus.Fire(signals::DesperateBuyOfferSignal{});
        Seconds(0.3f);
        return Offer();
    }
    // Null when no offer is on the chain of presented screens, so callers assert on the result
    // before using it.
    lu::DesperateBuyPopupCanvasController* Offer() const {
        return dynamic_cast<lu::DesperateBuyPopupCanvasController*>(navtest::Navigation::OnChain(screen, "DesperateBuy"));
    }
    static std::string Text(const ui::Label* label) { return label != nullptr ? label->Text() : "<none>"; }
    void Answer(PurchaseItemResultType result) { shop.Answer(result); }
    bool BackOnTheLevel() const { return screen->PresentedController() == nullptr; }

    // Timed, so that the policy's own answer comes after a delay. The first test lets that delay
    // pass to see that the open offer has taken it over.
    bs::PresentationSettings presentation{bs::PresentationTiming::Timed};
    std::optional<bs::DesperateBuyPopupPolicy> policy;
    popuptest::Shop shop;
    // These three are references into the shop, which therefore has to be declared before them.
    // Changing an entry here changes what the offer looks up.
    std::map<std::string, lb::CatalogItem>& catalogue = shop.catalogue;
    std::map<std::string, std::string>& phrases = shop.phrases;
    std::vector<std::string>& bought = shop.bought;
    bs::DesperateBuyConfiguration configuration;
    bs::GrulksPowerHudConfiguration hud;
    // Only the configuration matters to the row, through its colour, so the selected character
    // itself stays None.
    struct Grulk final : bs::IGrulkSelectionService {
        bs::GrulkCharacter SelectedGrulk() const override { return bs::GrulkCharacter::None; }
        std::optional<bs::GrulkConfiguration> SelectedGrulkConfiguration() const override { return model; }
        std::optional<bs::GrulkConfiguration> model;
    } grulk;
    RowTemplates templates{scenes};
    RewardSprites sprites;
    popuptest::RecordingSpinner spinner;
    int itemsInRow = 3;
    // Added to the purchases recorded so far. With usedBefore at 1 and an empty list the offer
    // takes the second item of its type.
    int usedBefore = 0;
    bool online = true;
    int offered = 0, retries = 0, inventoryRequests = 0, connectionPopups = 0, errorPopups = 0;
    std::vector<signals::DesperateBuyPurchasedSignal> purchases;
};

struct OfferCase {
    const char* name;
    DesperateBuyType type;
    int usedBefore;  // continues already taken in the level
    const char* item;
    const char* cost, *amount, *headline, *description, *picture;
};

// Losing with 0, 1 and 4 continues used picks the first, the second and the last of the three
// bubble items: index 4 is past the end of the list and stays at the last one.
TEST_F(ContinueOffer, EachFurtherContinueOffersTheNextItemOfItsTypeWithItsTexts) {
    const std::vector<OfferCase> cases = {
        {"first continue", DesperateBuyType::ExtraBubbles, 0, "bubbles_1", "900", "+5", "More bubbles?", "Get 5 more bubbles", "offer_bubbles"},
        {"second continue", DesperateBuyType::ExtraBubbles, 1, "bubbles_2", "1500", "+5", "More bubbles?", "Get 5 more bubbles", "offer_bubbles"},
        {"fifth of a list of three", DesperateBuyType::ExtraBubbles, 4, "bubbles_3", "2500", "+6", "More bubbles?", "Get 6 more bubbles", "offer_bubbles"},
        {"time ran out", DesperateBuyType::TimeExtender, 0, "time_1", "900", "+15", "More time?", "Get 15 more seconds", "offer_time"},
    };
    Play();
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the loss, because the item is chosen when the offer appears.
        usedBefore = c.usedBefore;
        lu::DesperateBuyPopupCanvasController* offer = c.type == DesperateBuyType::TimeExtender ? LoseOnTime() : LoseOnBubbles();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->OfferType(), c.type);
        ASSERT_NE(offer->OfferedItem(), nullptr);
        EXPECT_EQ(offer->OfferedItem()->ItemId, c.item);
        EXPECT_EQ(Text(offer->costText), c.cost);
        EXPECT_EQ(Text(offer->amountToGrantText), c.amount);
        EXPECT_EQ(Text(offer->headlineText), c.headline);
        EXPECT_EQ(Text(offer->descriptionText), c.description);
        EXPECT_EQ(offer->image->SpriteName(), c.picture);
        EXPECT_TRUE(offer->playOnButton->interactable);
        // The level's headless answer was taken over: its delay passes without an answer.
        Seconds(1.5f);
        EXPECT_EQ(retries, 0);
        EXPECT_TRUE(purchases.empty());
        // The offer is left through the edge a closing player takes, and then the whole chain is
        // dismissed. The next case can lose again only from a level with nothing presented on it.
        ASSERT_TRUE(offer->PerformTransitionWithIdentifier("DesperateBuy->Retry")) << "the close control refuses";
        Seconds(0.3f);
        screen->DismissAllPresented(false);
        Seconds(0.1f);
    }
    // Counted over the whole test: four cases, four announcements. An offer that announced itself
    // again on a later appearance would raise the number.
    EXPECT_EQ(offered, static_cast<int>(cases.size())) << "each offer is announced once (the sound plays on it)";
}

struct RowCase {
    const char* item;
    int itemsInRow;
    std::vector<std::string> containers;  // of each item, in row order
    bool plus;
    float scale;
};

// With bubbles_3 the row holds two items, the powers and the bundle's bomb. One per row spreads
// them over Line0 and Line1, three per row keeps both in Line0 at the configured scale of 0.8, and
// zero per row also keeps them in Line0 but at full size.
TEST_F(ContinueOffer, TheRowShowsThePowersAndTheBundleOnceIntoItsContainers) {
    const std::vector<RowCase> cases = {
        {"bubbles_1", 3, {}, false, 1.0f},
        {"bubbles_3", 3, {"Line0", "Line0"}, true, 0.8f},
        {"bubbles_3", 1, {"Line0", "Line1"}, true, 1.0f},
        {"bubbles_3", 0, {"Line0", "Line0"}, true, 1.0f},
    };
    Play();
    for (const RowCase& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " in rows of " + std::to_string(c.itemsInRow));
        itemsInRow = c.itemsInRow;
        // The text is compared through std::string, since two const char pointers may differ for
        // equal text. Two continues used lead to the third item of the list.
        usedBefore = c.item == std::string("bubbles_3") ? 2 : 0;
        auto* offer = LoseOnBubbles();
        ASSERT_NE(offer, nullptr);
        const auto& items = offer->desperateBuyContentController->GrantedItems();
        ASSERT_EQ(items.size(), c.containers.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->GetTransform().Parent()->GetGameObject().Name(), c.containers[i]) << "item " << i;
            EXPECT_FLOAT_EQ(items[i]->GetTransform().LocalScale().x, c.scale) << "item " << i;
        }
        EXPECT_EQ(fw::FindChild(offer->GetGameObject(), "Frame/Row/Plus")->ActiveSelf(), c.plus);
        // Rows that have items come from bubbles_3 and hold exactly two, so the accesses to the
        // first and second item below are within range.
        if (!items.empty()) {
            auto* power = items[0]->GetComponent<lu::GrulkPowerBuyView>();
            ASSERT_NE(power, nullptr) << "the character powers come first";
            EXPECT_EQ(power->amount->Text(), "x2");
            EXPECT_EQ(power->borderImage->SpriteName(), "border_color2") << "the border of the character's colour";
            auto* reward = items[1]->GetComponent<lu::PowerUpBuyView>();
            ASSERT_NE(reward, nullptr);
            EXPECT_EQ(reward->amount->Text(), "x1");
            EXPECT_EQ(reward->icon->SpriteName(), "icon_ColorBombItem");
            // Back from the shop the offer appears again; the row is not built twice.
            offer->OnPlayOnClicked();
            // The refusal for lack of coins opens the shop over the offer, which is the simplest
            // way to make the offer disappear and appear again.
            Answer(PurchaseItemResultType::InsufficientCurrency);
            Seconds(0.3f);
            ASSERT_NE(navtest::Navigation::OnChain(screen, "ShopPopup"), nullptr);
            navtest::Navigation::OnChain(screen, "ShopPopup")->Dismiss(false, {});
            Seconds(0.3f);
            // Still two. If the row were filled on each appearance without a check, there would be
            // four items now.
            EXPECT_EQ(offer->desperateBuyContentController->GrantedItems().size(), c.containers.size());
        }
        screen->DismissAllPresented(false);
        Seconds(0.1f);
    }
}

TEST_F(ContinueOffer, TheWatchButtonFollowsTheFetchedAds) {
    Play();
    auto* offer = LoseOnBubbles();
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->watchAdButton->GetGameObject().ActiveSelf()) << "no video is ready";
    // The offer asks for the availability by itself as it opens. The placement is compared because
    // the ads are looked up by that name.
    ASSERT_FALSE(ads.asked.empty());
    EXPECT_EQ(ads.asked.back(), "Quillaby_Rewarded_LevelExtend");
    ads.available = true;
    // The event does not carry the answer: the availability is switched first, and the offer has
    // to ask again when the event arrives.
    ads.OnAdsFetched.Invoke(kq::lib::ads::AdsFetchCallbackData("Quillaby_Rewarded_LevelExtend"));
    EXPECT_TRUE(offer->watchAdButton->GetGameObject().ActiveSelf()) << "a fetched ad shows the button while the offer is up";
    ASSERT_TRUE(offer->PerformTransitionWithIdentifier("DesperateBuy->Retry"));
    Seconds(0.3f);
    // The availability is turned off so that a listener would react visibly by hiding the button.
    // A button that stays shown proves that the offer under the retry screen no longer follows the
    // event.
    ads.available = false;
    ads.OnAdsFetched.Invoke(kq::lib::ads::AdsFetchCallbackData("Quillaby_Rewarded_LevelExtend"));
    EXPECT_TRUE(offer->watchAdButton->GetGameObject().ActiveSelf()) << "a covered offer no longer listens";
    screen->DismissAllPresented(false);
    Seconds(0.1f);
}

struct VideoCase {
    const char* name;
    DesperateBuyType type;
    AdsResult result;
    int extraBubbles;
    float extraTime;
    bool backToLevel;
    int errorPopups;
};

// The offered item here is bubbles_2, worth 5 bubbles and one power, or time_1 with 15 seconds. A
// completed video must grant the configured 3 bubbles or 10 seconds instead, with no powers.
// Skipped, failed and missing results grant nothing and stay on the offer.
TEST_F(ContinueOffer, AVideoGrantsOnlyItsOwnAmountAndASkipLeavesTheOfferUsable) {
    const std::vector<VideoCase> cases = {
        {"completed for bubbles", DesperateBuyType::ExtraBubbles, AdsResult::Completed, 3, 0.0f, true, 0},
        {"completed for time", DesperateBuyType::TimeExtender, AdsResult::Completed, 0, 10.0f, true, 0},
        {"skipped", DesperateBuyType::ExtraBubbles, AdsResult::Skipped, 0, 0.0f, false, 0},
        {"failed", DesperateBuyType::ExtraBubbles, AdsResult::Failed, 0, 0.0f, false, 1},
        {"no result", DesperateBuyType::ExtraBubbles, AdsResult::None, 0, 0.0f, false, 1},
    };
    ads.available = true;
    Play();
    for (const VideoCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied in each case so that the count of continues used stays at usedBefore, and so
        // that the size check below sees this case alone.
        purchases.clear();
        errorPopups = 0;
        usedBefore = 1;  // the item of the second continue also spawns a character power
        auto* offer = c.type == DesperateBuyType::TimeExtender ? LoseOnTime() : LoseOnBubbles();
        ASSERT_NE(offer, nullptr);
        offer->OnWatchAdClicked();
        EXPECT_TRUE(spinner.shown);
        EXPECT_FALSE(offer->ContentCanvasGroup()->interactable) << "locked while the video plays";
        // The spinner is gone as soon as the result arrives, while the way back to the level is a
        // transition and needs the wait that follows.
        ads.Finish(c.result);
        EXPECT_FALSE(spinner.shown);
        Seconds(0.3f);
        EXPECT_EQ(errorPopups, c.errorPopups);
        EXPECT_EQ(BackOnTheLevel(), c.backToLevel);
        // After a grant the offer has closed by itself, so this branch skips the dismissal that
        // the other results need before the next case.
        if (c.backToLevel) {
            ASSERT_EQ(purchases.size(), 1u);
            EXPECT_EQ(purchases[0].DesperateBuyItemData.ExtraBubbles, c.extraBubbles);
            EXPECT_FLOAT_EQ(purchases[0].DesperateBuyItemData.ExtraTime, c.extraTime);
            EXPECT_EQ(purchases[0].DesperateBuyItemData.GrulkPowers, 0) << "never the item's character powers";
            continue;
        }
        EXPECT_TRUE(purchases.empty());
        if (c.result == AdsResult::Skipped) {
            EXPECT_TRUE(offer->ContentCanvasGroup()->interactable) << "usable again";
        }
        screen->DismissAllPresented(false);
        Seconds(0.1f);
    }
    // The record of earlier videos is dropped so that an empty list after the click means that
    // this click showed none.
    ads.shown.clear();
    online = false;
    auto* offer = LoseOnBubbles();
    ASSERT_NE(offer, nullptr);
    offer->OnWatchAdClicked();
    EXPECT_EQ(connectionPopups, 1) << "no connection: the information popup";
    EXPECT_TRUE(ads.shown.empty()) << "and no video";
    EXPECT_FALSE(spinner.shown);
    screen->DismissAllPresented(false);
    Seconds(0.1f);
}

// Buying runs in stages: the shop answers, the inventory is requested, its update removes the
// spinner, and one more second passes before the continue is granted. The background signal cuts
// that last second short, so a purchase already paid for is not lost with the app. Both ways must
// grant exactly once.
TEST_F(ContinueOffer, APurchaseReturnsOnceAfterTheInventoryAtTheBackgroundSignalOrASecondLater) {
    Play();
    for (const bool toBackground : {false, true}) {
        SCOPED_TRACE(toBackground ? "the app goes to the background" : "the second runs out");
        purchases.clear();
        bought.clear();
        inventoryRequests = 0;
        // With the purchases cleared above, the number of continues used is 0 in both rounds, so
        // both buy bubbles_1.
        usedBefore = 0;
        auto* offer = LoseOnBubbles();
        ASSERT_NE(offer, nullptr);
        offer->OnPlayOnClicked();
        EXPECT_EQ(bought, std::vector<std::string>{"bubbles_1"});
        EXPECT_TRUE(spinner.shown);
        Answer(PurchaseItemResultType::Succeeded);
        EXPECT_EQ(inventoryRequests, 1) << "the inventory is read again";
        // Two seconds are longer than the final wait of one second, which shows that this wait
        // starts with the inventory and not with the shop's answer.
        Seconds(2.0f);
        EXPECT_TRUE(spinner.shown) << "the spinner stays until the inventory has come";
        EXPECT_TRUE(purchases.empty());
        bus.Fire(lb::InventoryUpdatedSignal{});
        EXPECT_FALSE(spinner.shown);
        Seconds(0.5f);
        EXPECT_TRUE(purchases.empty()) << "half a second later the level still waits";
        if (toBackground) {
            bus.Fire(kq::lib::AppWentToBackgroundSignal{});
            EXPECT_EQ(purchases.size(), 1u) << "at once";
        }
        // In the first round this completes the second that began with the inventory, 0.5 s plus
        // 1.0 s. In the other round it lets the timer's moment pass, which must not grant again.
        Seconds(1.0f);
        // Both triggers are fired once more after the grant. A subscription left behind would add
        // a second purchase here.
        bus.Fire(kq::lib::AppWentToBackgroundSignal{});
        bus.Fire(lb::InventoryUpdatedSignal{});
        Seconds(1.0f);
        ASSERT_EQ(purchases.size(), 1u) << "exactly once";
        EXPECT_EQ(purchases[0].CatalogItem, "bubbles_1");
        EXPECT_EQ(purchases[0].DesperateBuyItemData.ExtraBubbles, 5);
        EXPECT_TRUE(BackOnTheLevel());
    }
    // The level's statistics now count a continue: the next loss offers the second item.
    auto* offer = LoseOnBubbles();
    ASSERT_NE(offer, nullptr);
    // The loop's last round left one purchase in the list, so one continue is used and the second
    // item is due.
    EXPECT_EQ(offer->OfferedItem()->ItemId, "bubbles_2");
    screen->DismissAllPresented(false);
    Seconds(0.1f);
}

// The two refusals differ in where they lead, but neither may grant anything or ask for the
// inventory. After the shop closes, the same offer has to accept another click, which the second
// half relies on.
TEST_F(ContinueOffer, TooFewCoinsOpenTheShopAndAnErrorTheErrorPopup) {
    Play();
    auto* offer = LoseOnBubbles();
    ASSERT_NE(offer, nullptr);
    offer->OnPlayOnClicked();
    Answer(PurchaseItemResultType::InsufficientCurrency);
    EXPECT_FALSE(spinner.shown);
    Seconds(0.3f);
    ASSERT_NE(navtest::Navigation::OnChain(screen, "ShopPopup"), nullptr);
    navtest::Navigation::OnChain(screen, "ShopPopup")->Dismiss(false, {});
    Seconds(0.3f);
    EXPECT_TRUE(offer->ContentCanvasGroup()->interactable) << "back from the shop the offer is usable";
    offer->OnPlayOnClicked();
    Answer(PurchaseItemResultType::Error);
    EXPECT_FALSE(spinner.shown);
    EXPECT_EQ(errorPopups, 1);
    // Compared as pointers: the very same controller is still on the chain, and not a new offer in
    // its place.
    EXPECT_EQ(Offer(), offer) << "the offer stays";
    EXPECT_TRUE(purchases.empty());
    EXPECT_EQ(inventoryRequests, 0);
    screen->DismissAllPresented(false);
    Seconds(0.1f);
}

TEST_F(ContinueOffer, AnInventoryRefreshThatNeverComesEndsAfterFiveSecondsOfRealTime) {
    Play();
    auto* offer = LoseOnBubbles();
    ASSERT_NE(offer, nullptr);
    offer->OnPlayOnClicked();
    engine::CaptureLogSink log;
    Answer(PurchaseItemResultType::Succeeded);
    // Half speed separates the two clocks. Seconds counts frames of real time, so the limit of 5 s
    // ends at 5 s, but the following second of game time takes 2 s and ends at about 7 s.
    engine::Time::SetTimeScale(0.5f);  // the wait is on real time, the second after it on game time
    Seconds(4.9f);
    EXPECT_TRUE(spinner.shown);
    EXPECT_TRUE(purchases.empty());
    // Brings the total to 5.1 s, just past the limit, after 4.9 s was just short of it.
    Seconds(0.2f);
    EXPECT_FALSE(spinner.shown) << "the continue is granted, not left behind the spinner";
    EXPECT_TRUE(log.Contains("The inventory did not refresh within 5 s after buying bubbles_1"));
    Seconds(1.5f);
    EXPECT_TRUE(purchases.empty()) << "one second of game time is two of real time here";
    // The checks stand at 6.6 s and 7.2 s, on both sides of the 7 s at which the grant is due.
    Seconds(0.6f);
    // The time scale is global, so it is restored before the ASSERT, which would leave the test at
    // once and let later tests run at half speed.
    engine::Time::SetTimeScale(1.0f);
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_TRUE(BackOnTheLevel());
    bus.Fire(lb::InventoryUpdatedSignal{});  // a late refresh changes nothing
    Seconds(1.5f);
    EXPECT_EQ(purchases.size(), 1u);
}

TEST_F(ContinueOffer, AMalformedDescriptionIsShownAsWrittenAndLogged) {
    // The brace is never closed, so the amount cannot be put in. The phrase is changed before the
    // offer opens, because the text is formatted then.
    phrases["bs_levelextender_getextrabubbles_name"] = "Get {0 more bubbles";
    Play();
    engine::CaptureLogSink log;
    auto* offer = LoseOnBubbles();
    ASSERT_NE(offer, nullptr);
    // The player still gets a readable line and the offer goes on working, while the log tells
    // about the pattern.
    EXPECT_EQ(Text(offer->descriptionText), "Get {0 more bubbles");
    EXPECT_GT(log.Count(engine::LogLevel::Error), 0u) << "the pattern is logged";
    screen->DismissAllPresented(false);
    Seconds(0.1f);
}

// An empty list and an id missing from the catalogue end in the same state: no item, an empty cost
// and a disabled button. The video does not depend on the item, as its amount comes from the
// configuration.
TEST_F(ContinueOffer, AnOfferTypeWithoutAnItemShowsNoCostKeepsPlayOnOffAndStillOffersTheVideo) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"an empty list", R"({"extraBubblesItems": "", "extraBubblesAmountForWatchingAd": 3})"},
        {"an id the catalogue lacks", R"({"extraBubblesItems": "bubbles_9", "extraBubblesAmountForWatchingAd": 3})"},
    };
    ads.available = true;
    Play();
    for (const auto& [name, json] : cases) {
        SCOPED_TRACE(name);
        purchases.clear();
        // Assigned in place, since the controllers hold a pointer to this object. The next offer
        // reads the new lists.
        configuration = *bs::DesperateBuyConfiguration::FromJson(json);
        engine::CaptureLogSink log;
        auto* offer = LoseOnBubbles();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->OfferedItem(), nullptr);
        EXPECT_EQ(Text(offer->costText), "");
        EXPECT_FALSE(offer->playOnButton->interactable);
        EXPECT_TRUE(log.Contains("The ExtraBubbles continue offer has no catalogue item"));
        // Calls the handler directly and so goes past the disabled button. The handler itself has
        // to refuse when there is no item.
        offer->OnPlayOnClicked();
        EXPECT_TRUE(bought.empty()) << "nothing to buy";
        EXPECT_TRUE(offer->watchAdButton->GetGameObject().ActiveSelf());
        offer->OnWatchAdClicked();
        ads.Finish(AdsResult::Completed);
        Seconds(0.3f);
        ASSERT_EQ(purchases.size(), 1u);
        // The 3 is extraBubblesAmountForWatchingAd from this case's JSON, granted although no item
        // could be offered.
        EXPECT_EQ(purchases[0].DesperateBuyItemData.ExtraBubbles, 3);
        EXPECT_TRUE(BackOnTheLevel());
    }
}

}  // namespace

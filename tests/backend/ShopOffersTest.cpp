/*
 * Tests the shop as a chain of three providers: the shop itself, a layer that adds conditional
 * offers, and an outer one that adds time windows. Offers and windows enter as title data over the
 * signal bus, and Load then builds the chain from the inside out and completes its loading. Tests
 * ask the outermost layer for an item and check its wrappers, its id and whether it is on sale.
 * Availability follows the clock and the purchases made so far, so tests change these after
 * loading and ask the same item again. The catalog and the purchase history have to be set before
 * Load.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/shop/OfferDecorators.hpp"
#include "backend/shop/ShopService.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/backend/UpdateInventorySignal.hpp"
#include "foundation/schedulables/ScheduleRegistration.hpp"
#include "foundation/schedulables/SchedulableEndedSignal.hpp"
#include "foundation/schedulables/SchedulableStartedSignal.hpp"
#include "foundation/text/Date.hpp"
#include "platform/engine/Log.hpp"
#include "tests/backend/StoreDoubles.hpp"

namespace kq::lib::shop {
namespace {
using engine::LogLevel;
using serialization::Json;
using timeprovider::UtcTime;

// Dates are written with the day first. The parse result is dereferenced without a check, so the
// text must be a readable date with its time.
UtcTime At(const std::string& date) { return UtcTime(*Date::Parse(date)); }

// Time moves only when a test sets now. The services hold a reference to this clock, so a change
// counts from their next question on.
class FixedClock final : public timeprovider::IServerClock {
public:
    UtcTime ServerTimeUtc() const override { return now; }
    UtcTime now = At("01.01.2024 00:00:00");
};

// Finds no asset for any name, so offers and windows can come from nowhere but the title data.
class NoAssets final : public configuration::IAssetSource {
public:
    std::shared_ptr<configuration::IConfiguration> GetAsset(const std::string&) override { return nullptr; }
};

// The class and the custom data make this an entry the shop sells. Tests vary the tags, which
// decide how often the item can be bought.
backend::CatalogItem ShopEntry(const std::string& id, std::vector<std::string> tags = {}) {
    backend::CatalogItem item;
    item.ItemId = id;
    item.ItemClass = "InAppPurchase";
    item.CustomData = R"({"productType":"Consumable"})";
    item.Tags = std::move(tags);
    return item;
}

// Builds one offer as JSON text. Its data member is again JSON held as text, and an empty item id
// leaves that text empty, which stands for an offer without data. Each condition is given by its
// class name alone.
std::string Offer(const std::string& id, const std::string& item, const std::vector<std::string>& conditions,
                  const std::string& discount = "") {
    Json entry = {{"id", id}, {"type", ConditionalOffer::FullName}, {"conditions", Json::array()},
                  {"data", item.empty() ? std::string() : Json{{"catalogItemID", item}, {"discountItemID", discount}}.dump()}};
    for (const auto& condition : conditions) entry["conditions"].push_back({{"type", condition}});
    return entry.dump();
}

// Builds one time window. The teaser dates stay empty, and data is nested JSON text as in an
// offer. With an empty item id the data is still written, only with an empty catalogItemID.
std::string Window(const std::string& id, const std::string& item, const std::string& start, const std::string& end,
                   const std::string& discount = "") {
    return Json{{"id", id},
                {"startDateUtc", start},
                {"endDateUtc", end},
                {"teaserStartDateUtc", ""},
                {"teaserEndDateUtc", ""},
                {"type", lib::schedulables::ScheduleClassNames::SchedulableOffer},
                {"data", Json{{"catalogItemID", item}, {"discountItemID", discount}}.dump()}}
        .dump();
}

// The shop with both decorators around it, its offers from title data, loaded on demand.
class ShopOffersTest : public ::testing::Test {
public:
    // The classes are registered before title data arrives, because offers, conditions and windows
    // name their classes as text and have to be found by it.
    ShopOffersTest() {
        lib::schedulables::RegisterScheduleClasses(registry_);
        RegisterShopClasses(registry_);
        catalog_ = ShopService::CatalogMap{{"starter", ShopEntry("starter", {"OneTimeBuy"})},
                                           {"coins", ShopEntry("coins")},
                                           {"weekend", ShopEntry("weekend", {"OneTimePerScheduleBuy"})},
                                           {"weekend_discount", ShopEntry("weekend_discount")},
                                           {"gems", ShopEntry("gems")}};
        // With another item class this entry stays in the catalog but is not offered as a shop
        // item. Tests use it for an offer without a matching item and for a purchase of something
        // else.
        catalog_->at("gems").ItemClass = "Currency";
    }
    // Builds and loads the chain with the offers and windows given.
    void Load(const std::vector<std::string>& offers, const std::vector<std::string>& windows = {}) {
        // The entries are finished JSON texts, so they are joined by hand, with a comma before
        // each but the first. Putting them into a JSON array as strings would quote them.
        std::string offerList = "[";
        for (size_t i = 0; i < offers.size(); ++i) offerList += (i ? "," : "") + offers[i];
        std::string windowList = "[";
        for (size_t i = 0; i < windows.size(); ++i) windowList += (i ? "," : "") + windows[i];
        OrderedMap<std::string, std::string> titleData;
        titleData.Set(ConditionalOffersShopConfiguration::FullName, R"({"configuration":)" + offerList + "]}");
        titleData.Set(lib::schedulables::ScheduleClassNames::ScheduledShopOffersSchedule, R"({"schedule":)" + windowList + "]}");
        // Sent before the chain is built; this signal is the only way the offers and windows get
        // into the fixture.
        bus_.Fire(backend::TitleDataReceivedSignal(std::move(titleData)));

        ShopService::Sources sources;
        // The sources are functions that read the fixture's members when called. The store list is
        // empty, so the items under test come from the catalog.
        sources.catalog = [this]() -> const std::optional<ShopService::CatalogMap>& { return catalog_; };
        sources.storeItems = [](const std::string&, ShopService::StoreAnswer answer) { answer(ShopService::StoreItems{}); };
        sources.shopConfiguration = [] { return std::make_shared<ShopConfiguration>(); };
        sources.purchaseHistory = [this] { return history_; };
        sources.activeSceneName = [] { return std::string("metagame"); };
        shop_ = std::make_unique<ShopService>(bus_, iap_, sources, clock_);
        factory_.ServeWith(std::make_unique<CustomConditionalOfferFactory>(container_));
        // Each layer keeps a reference to the one built before it, so this order is fixed. The
        // members are declared in the same order and destroyed in reverse, which means that no
        // layer outlives the one it wraps.
        conditional_ = std::make_unique<ConditionalOffersShopService>(*shop_, iap_, configs_, factory_);
        manager_ = std::make_unique<lib::schedulables::SchedulablesManager>(container_, bus_, clock_);
        scheduled_ = std::make_unique<SchedulesShopOfferService>(*conditional_, *manager_, iap_, configs_, clock_);
        // All bindings must be in place before Start. The provider interface is bound to the
        // outermost layer, so whoever asks for it sees the offers and windows too.
        container_.Bind<registry::ClassRegistry>().FromInstance(registry_);
        container_.Bind<ShopService>().FromInstance(*shop_);
        container_.Bind<IShopItemProvider>().FromInstance(static_cast<IShopItemProvider&>(*scheduled_));
        container_.Start();
        scheduled_->StartLoading([this] { ++loaded_; }, [](const std::string& message) { ADD_FAILURE() << message; });
        // The test plays the store and reports it as ready. After this call the loading must have
        // finished exactly once; an error message fails the test through the second callback.
        store_.listener->OnInitialized(store_, store_);
        ASSERT_EQ(loaded_, 1);
    }
    // Asks the outermost layer, so the item comes with all wrappers that apply to it.
    std::shared_ptr<IShopItem> Item(const std::string& id) const { return scheduled_->GetShopItem(id); }

    // Members are initialised in the order they are declared, and later ones take references to
    // earlier ones: configs_ needs the assets, the bus and the registry, and iap_ needs the bus,
    // the validation and the store. Moving one up can hand out a reference to something not yet
    // built. The log capture comes first so that it sees the whole setup.
    engine::CaptureLogSink log_;
    registry::ClassRegistry registry_;
    di::Container container_;
    di::SignalBus& bus_ = WithShopSignals(container_.Bus());
    NoAssets assets_;
    configuration::ConfigsProvider configs_{assets_, bus_, registry_};
    RecordingStore store_;
    HeldValidation validation_;
    InAppPurchaseService iap_{bus_, validation_, &store_};
    FixedClock clock_;
    std::optional<ShopService::CatalogMap> catalog_;
    std::string history_;
    ConditionalOfferFactory factory_;
    std::unique_ptr<ShopService> shop_;
    std::unique_ptr<ConditionalOffersShopService> conditional_;
    std::unique_ptr<lib::schedulables::SchedulablesManager> manager_;
    std::unique_ptr<SchedulesShopOfferService> scheduled_;
    int loaded_ = 0;
};

constexpr const char* kBeginners = BeginnersCondition::FullName;
constexpr const char* kAnyPurchase = AnyPurchaseCondition::FullName;
// Buys an item other than the one offered in the matrix below, to tell any purchase apart from a
// purchase of the item itself.
const std::string kBoughtCoins = R"({"playerPurchaseRecords":[{"time":1700000000,"itemId":"coins"}]})";

TEST(ShopOfferConditionsTest, TheConditionMatrix) {
    struct Case {
        const char* what;
        std::vector<std::string> conditions;
        std::string history;
        bool onSale;
    };
    // All known conditions of an offer must hold. A condition class that cannot be found is logged
    // and left out, so an offer with nothing else is on sale as if it had no conditions. With both
    // conditions, the item is on sale only when something was bought, but not this item.
    const Case cases[] = {
        {"no conditions", {}, "", true},
        {"only unknown classes", {"KQ.Lib.Shop.Conditional.Conditions.Nothing"}, "", true},
        {"beginners, nothing bought", {kBeginners}, "", true},
        {"beginners, another item bought", {kBeginners}, kBoughtCoins, true},
        {"beginners, the item bought", {kBeginners}, R"({"playerPurchaseRecords":[{"time":1,"itemId":"starter_again"}]})", false},
        {"any purchase, nothing bought", {kAnyPurchase}, "", false},
        {"any purchase, something bought", {kAnyPurchase}, kBoughtCoins, true},
        {"both, something else bought", {kBeginners, kAnyPurchase}, kBoughtCoins, true},
        {"both, nothing bought", {kBeginners, kAnyPurchase}, "", false},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh fixture, because the history is set before loading. The test
        // base class is abstract, so an empty TestBody is needed to create one as a plain
        // variable. All setup is done in the constructor, and nothing depends on the framework
        // calling SetUp.
        struct World : ShopOffersTest {
            void TestBody() override {}
        } world;
        // This entry has no OneTimeBuy tag. The item therefore still exists after it was bought,
        // and only the condition can take it off sale.
        world.catalog_->emplace("starter_again", ShopEntry("starter_again"));
        world.history_ = c.history;
        world.Load({Offer("offer", "starter_again", c.conditions)});
        const auto item = world.Item("starter_again");
        ASSERT_NE(item, nullptr) << c.what;
        ASSERT_NE(item->GetDecorator<ConditionalShopItem>(), nullptr) << c.what;
        EXPECT_EQ(item->IsAvailable(), c.onSale) << c.what;
        if (std::string(c.what) == "only unknown classes") {
            EXPECT_TRUE(world.log_.Contains("names no condition class", LogLevel::Error));
        }
    }
}

TEST_F(ShopOffersTest, ABeginnersOfferSellsUntilTheFirstPurchaseAndCarriesItsIds) {
    Load({Offer("beginners", "coins", {kBeginners})});
    const auto item = Item("coins");
    EXPECT_TRUE(item->IsAvailable());
    // The unique id joins the item id and the offer id with a colon.
    EXPECT_EQ(item->UniqueID(), "coins:beginners");
    ASSERT_NE(item->GetDecorator<ConditionalShopItem>(), nullptr);
    EXPECT_TRUE(item->GetDecorator<ConditionalShopItem>()->HasCondition<BeginnersCondition>());
    EXPECT_FALSE(item->GetDecorator<ConditionalShopItem>()->HasCondition<AnyPurchaseCondition>());
    EXPECT_EQ(item->GetDecorator<ScheduledShopItem>(), nullptr);
    ASSERT_NE(item->GetDecorator<ShopItem>(), nullptr);
    // The purchase goes in after the item was fetched. The same object then changes its answer, so
    // conditions are checked at each question and not once at loading.
    scheduled_->AddPurchaseInfo("coins");
    EXPECT_FALSE(item->IsAvailable());
}

TEST_F(ShopOffersTest, TwoOffersOnOneItemBothMustHold) {
    Load({Offer("first", "coins", {kBeginners}), Offer("second", "coins", {kAnyPurchase})});
    const auto item = Item("coins");
    // With two offers on one item, the id carries the later one.
    EXPECT_EQ(item->UniqueID(), "coins:second");
    EXPECT_FALSE(item->IsAvailable());  // nothing bought: the second offer's condition fails
    // Buying another item satisfies the second offer and leaves the first one intact, so this is
    // the one state in which both hold.
    scheduled_->AddPurchaseInfo("gems");
    EXPECT_TRUE(item->IsAvailable());
    scheduled_->AddPurchaseInfo("coins");
    EXPECT_FALSE(item->IsAvailable());  // the first offer's condition fails now
}

TEST_F(ShopOffersTest, OffersForNoShopItemOrWithoutDataWrapNothing) {
    // The entry starter is tagged OneTimeBuy, so this record removes it from the shop before its
    // offer is applied.
    history_ = R"({"playerPurchaseRecords":[{"time":1,"itemId":"starter"}]})";
    // Each offer misses for a different reason: no data, an entry that is no shop item, an item
    // already bought, an unknown id, and an empty class name. The last one does name coins, which
    // must nevertheless stay unwrapped.
    Load({Offer("no_data", "", {}), Offer("currency", "gems", {}), Offer("bought", "starter", {}),
          Offer("unknown", "nothing", {}), R"({"id":"no_class","type":"","conditions":[],"data":"{\"catalogItemID\":\"coins\"}"})"},
         {Window("empty", "", "01.01.2024 00:00:00", "02.01.2024 00:00:00")});
    EXPECT_EQ(Item("gems"), nullptr);
    EXPECT_EQ(Item("starter"), nullptr);
    EXPECT_EQ(Item("coins")->GetDecorator<ConditionalShopItem>(), nullptr);
    EXPECT_EQ(Item("coins")->GetDecorator<ScheduledShopItem>(), nullptr);
}

TEST_F(ShopOffersTest, AScheduledItemSellsFromItsStartUpToItsEnd) {
    Load({}, {Window("w", "coins", "01.01.2024 00:00:00", "03.01.2024 00:00:00")});
    const auto item = Item("coins");
    auto* scheduled = item->GetDecorator<ScheduledShopItem>();
    ASSERT_NE(scheduled, nullptr);
    // A scheduled item also extends its id after a colon, but with a number and not with the
    // window's id.
    EXPECT_EQ(item->UniqueID(), "coins:133485408000000000");
    struct Case {
        const char* now;
        bool onSale;
        std::chrono::milliseconds left;
    };
    // The start belongs to the window and the end does not. Time left is zero before the start as
    // well as after the end; at the start it is the full 48 hours, and at noon on the second day
    // 12 hours remain.
    const Case cases[] = {
        {"31.12.2023 23:59:59", false, std::chrono::milliseconds(0)},
        {"01.01.2024 00:00:00", true, std::chrono::hours(48)},
        {"02.01.2024 12:00:00", true, std::chrono::hours(12)},
        {"03.01.2024 00:00:00", false, std::chrono::milliseconds(0)},
    };
    for (const auto& c : cases) {
        // Only the clock is changed and nothing is loaded again, so both answers are worked out
        // anew at each call.
        clock_.now = At(c.now);
        EXPECT_EQ(item->IsAvailable(), c.onSale) << c.now;
        EXPECT_EQ(scheduled->GetTimeLeft(), c.left) << c.now;
    }
}

TEST_F(ShopOffersTest, AnItemForOncePerWindowIsOffSaleForTheRestOfItsWindowOnceBought) {
    Load({}, {Window("w", "weekend", "01.01.2024 00:00:00", "03.01.2024 00:00:00"),
              Window("c", "coins", "01.01.2024 00:00:00", "03.01.2024 00:00:00")});
    // Both items are bought ten hours into the same window and checked a day later, while it is
    // still open. Only the tag OneTimePerScheduleBuy tells them apart.
    clock_.now = At("01.01.2024 10:00:00");
    scheduled_->AddPurchaseInfo("weekend");
    scheduled_->AddPurchaseInfo("coins");
    clock_.now = At("02.01.2024 10:00:00");
    EXPECT_FALSE(Item("weekend")->IsAvailable());
    EXPECT_TRUE(Item("coins")->IsAvailable());  // not tagged once per window
}

TEST_F(ShopOffersTest, OfTwoWindowsForOneItemTheRunningOneOrElseTheLastIsUsed) {
    // The time is set before loading, so the choice among several windows is made at this moment:
    // one window for coins is running, and both for weekend are over.
    clock_.now = At("05.01.2024 00:00:00");
    Load({}, {Window("ended", "coins", "01.01.2024 00:00:00", "03.01.2024 00:00:00"),
              Window("running", "coins", "04.01.2024 00:00:00", "06.01.2024 00:00:00"),
              Window("ended_a", "weekend", "01.01.2024 00:00:00", "02.01.2024 00:00:00"),
              Window("ended_b", "weekend", "02.01.2024 00:00:00", "03.01.2024 00:00:00")});
    EXPECT_EQ(Item("coins")->GetDecorator<ScheduledShopItem>()->Offer().Id(), "running");
    EXPECT_TRUE(Item("coins")->IsAvailable());
    EXPECT_EQ(Item("weekend")->GetDecorator<ScheduledShopItem>()->Offer().Id(), "ended_b");
    EXPECT_FALSE(Item("weekend")->IsAvailable());
    const auto offers = scheduled_->GetSchedulableOffers();
    // Four windows leave two offers, one for each item.
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0]->Config()->catalogItemID, "coins");
}

TEST_F(ShopOffersTest, DiscountsComeFromTheDiscountProductAndABlankOneIsNone) {
    // The discount id of the first offer consists of spaces. It is not an empty text, yet it must
    // count as no discount.
    Load({Offer("blank", "coins", {}, "   ")}, {Window("w", "weekend", "01.01.2024 00:00:00", "03.01.2024 00:00:00", "weekend_discount")});
    auto* blank = dynamic_cast<IDiscountedShopItem*>(Item("coins").get());
    ASSERT_NE(blank, nullptr);
    EXPECT_FALSE(blank->IsDiscounted());
    auto* discounted = dynamic_cast<IDiscountedShopItem*>(Item("weekend").get());
    ASSERT_NE(discounted, nullptr);
    EXPECT_EQ(discounted->DiscountItemId(), "weekend_discount");
    // Stops the test if there is no discount, because the next line reads its metadata through a
    // pointer. The price shown there belongs to weekend_discount, a catalog entry of its own, and
    // not to weekend.
    ASSERT_TRUE(discounted->IsDiscounted());
    EXPECT_EQ(discounted->DiscountMetadata()->localizedPriceString, "€0.99");
    // The wrappers forward the entry's own data.
    EXPECT_TRUE(Item("weekend")->HasTag(CatalogItemTag::OneTimePerScheduleBuy));
    EXPECT_TRUE(Item("weekend")->ProductMetadata());
}

TEST_F(ShopOffersTest, TheDecoratorsForwardToTheShop) {
    Load({});
    EXPECT_EQ(scheduled_->LoadingMessage(), "Loading shop items ...");
    EXPECT_FLOAT_EQ(scheduled_->LoadingProgress(), 1.0f);
    // Each layer gives access to the one directly inside it: windows around conditions, and
    // conditions around the shop.
    EXPECT_EQ(&scheduled_->Inner(), static_cast<IShopItemProvider*>(conditional_.get()));
    EXPECT_EQ(&conditional_->Inner(), static_cast<IShopItemProvider*>(shop_.get()));
    // A purchase reported to the outer layer has to reach the shop's own records, and both ends
    // must then find it.
    scheduled_->AddPurchaseInfo("coins");
    EXPECT_TRUE(shop_->GetLastPurchaseInfo("coins"));
    EXPECT_TRUE(scheduled_->GetLastPurchaseInfo("coins"));
    // Without an offer or window the item is passed through unwrapped, so the outer layer returns
    // the very same object as the shop.
    EXPECT_EQ(scheduled_->GetShopItem("coins"), shop_->GetShopItem("coins"));
    // There is no expectation here; the test fails if checking the factory against the filled
    // container throws.
    CustomConditionalOfferFactory(container_).Validate();
}

}  // namespace
}  // namespace kq::lib::shop

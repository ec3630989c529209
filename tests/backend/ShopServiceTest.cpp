/*
 * Runs ShopService through start-up loading, store reloads and purchase recording, then checks the
 * shop's item, history and custom data types alone. The fixture feeds the shop from its own
 * members through callbacks, and holds store requests in held_ until a test answers them, so each
 * test picks the order of replies. Signals land in seen_ as short strings, which makes their order
 * comparable. A typical test calls Start, then InitialiseModule and one Answer for each active
 * store; only after that is loading done and a purchase can trigger a reload.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "backend/shop/ShopService.hpp"
#include "foundation/backend/UpdateInventorySignal.hpp"
#include "platform/engine/Log.hpp"
#include "tests/backend/StoreDoubles.hpp"

namespace kq::lib::shop {
namespace {
using engine::LogLevel;
using qb::playfab::ReceiptValidationResult;
using timeprovider::UtcFromUnixMillis;

// Time stands still until a test assigns now, so recorded purchase times can be compared exactly.
class FixedClock final : public timeprovider::IServerClock {
public:
    timeprovider::UtcTime ServerTimeUtc() const override { return now; }
    timeprovider::UtcTime now = UtcFromUnixMillis(1704067200000);  // 01.01.2024 00:00:00
};

backend::CatalogItem Item(const std::string& id, const std::string& itemClass, const std::string& customData,
                          std::vector<std::string> tags = {}) {
    backend::CatalogItem item;
    item.ItemId = id;
    item.ItemClass = itemClass;
    item.CustomData = customData;
    item.Tags = std::move(tags);
    return item;
}

// Complete custom data for an item that can be sold. Tests that need an item dropped for lack of
// data pass an empty string instead.
constexpr const char* kData = R"({"productType":"Consumable","badgeColor":"Blue","titleLocaKey":"t"})";

class ShopServiceTest : public ::testing::Test {
protected:
    // Runs after all members are built, so shop_ already exists while catalog_ and activeStores
    // are still being filled. That works because the sources look at these members when called.
    ShopServiceTest() {
        bus_.Subscribe<PurchaseHistoryUpdateSignal>(this, [this](const PurchaseHistoryUpdateSignal& s) {
            seen_.push_back("History:" + s.ItemId);
        });
        // The ":finish" suffix marks the signal that closes a reload, so a test can see which
        // store's answer ended it.
        bus_.Subscribe<StoreReloadedSignal>(this, [this](const StoreReloadedSignal& s) {
            seen_.push_back("Reloaded:" + s.StoreId + (s.ReloadFinish ? ":finish" : ""));
        });
        bus_.Subscribe<backend::UpdateInventorySignal>(this, [this] { seen_.push_back("UpdateInventory"); });
        // Two active stores mean two held requests per load. Together with the purchasing module
        // they make the three parts of loading progress.
        configuration_->activeStores = {{"Coins", "", "", 0.0f}, {"Bundles", "", "", 0.0f}};
        // Only coins is sellable here; gems has the class Currency and must be filtered out, which
        // leaves one shop item by default.
        catalog_ = ShopService::CatalogMap{{"coins", Item("coins", "InAppPurchase", kData)},
                                           {"gems", Item("gems", "Currency", kData)}};
    }

    // Each callback captures this and reads the member at call time. Tests can therefore change
    // catalog_, history_ or scene_ after shop_ was constructed, as long as they do so before the
    // step that reads them.
    ShopService::Sources Sources() {
        ShopService::Sources sources;
        // The explicit return type keeps this a reference to catalog_. Without it the lambda would
        // return a copy, and the reference passed on would point to a destroyed temporary.
        sources.catalog = [this]() -> const std::optional<ShopService::CatalogMap>& { return catalog_; };
        // Nothing is answered here: the callback is stored with its store id, and the request
        // stays open until Answer is called for that id.
        sources.storeItems = [this](const std::string& id, ShopService::StoreAnswer answer) {
            held_.emplace_back(id, std::move(answer));
        };
        sources.shopConfiguration = [this] { return configuration_; };
        sources.purchaseHistory = [this] { return history_; };
        sources.activeSceneName = [this] { return scene_; };
        return sources;
    }
    // Answers the held request of the store (with one item named after it, or none).
    void Answer(const std::string& storeId, bool ok = true) {
        for (auto it = held_.begin(); it != held_.end(); ++it) {
            if (it->first != storeId) continue;
            // The callback is moved out and its entry erased before the call, because an answer
            // may lead to new requests. Those would append to held_ and invalidate the iterator.
            auto answer = std::move(it->second);
            held_.erase(it);
            // A good answer for "Coins" carries one item with the id "Coins_item"; a failed one
            // carries no list at all, which is different from an empty list.
            answer(ok ? std::optional<ShopService::StoreItems>({backend::StoreItem{storeId + "_item", {}, "", 0}}) : std::nullopt);
            return;
        }
        // Marks the test as failed but lets it run on, so a missing request shows up next to the
        // later expectations.
        ADD_FAILURE() << "no request held for " << storeId;
    }
    void Start() {
        shop_.StartLoading([this] { ++successes_; }, [this](const std::string& message) { failures_.push_back(message); });
    }
    // Needs a Start with at least one product on sale first: RecordingStore sets listener in
    // Initialize, and until then it is null.
    void InitialiseModule() { store_.listener->OnInitialized(store_, store_); }
    // Fires the signal straight on the bus, so no purchase or receipt has to pass through store_
    // or validation_.
    void Validated(const std::string& id, ReceiptValidationResult result) {
        bus_.Fire(InAppPurchaseValidatedSignal(id, std::string("T1"), result));
    }

    engine::CaptureLogSink log_;
    di::SignalBus bus_;
    // Exists for its initialiser. Members are built in declaration order, so the signals are
    // declared before iap_ and shop_ receive the bus and before the constructor body subscribes.
    // Keep it directly after bus_.
    di::SignalBus& declared_ = WithShopSignals(bus_);
    RecordingStore store_;
    HeldValidation validation_;
    InAppPurchaseService iap_{bus_, validation_, &store_};
    FixedClock clock_;
    std::shared_ptr<ShopConfiguration> configuration_ = std::make_shared<ShopConfiguration>();
    std::optional<ShopService::CatalogMap> catalog_;
    std::string history_;
    // The start-up scene, in which a validated purchase also asks for an inventory reload. Tests
    // switch to "metagame" to leave it.
    std::string scene_ = "bootstrap";
    std::vector<std::pair<std::string, ShopService::StoreAnswer>> held_;
    ShopService shop_{bus_, iap_, Sources(), clock_};
    int successes_ = 0;
    std::vector<std::string> failures_;
    std::vector<std::string> seen_;
};

TEST_F(ShopServiceTest, TheStepCompletesAfterEveryAnswerInAnyOrder) {
    const std::vector<std::vector<std::string>> orders = {
        {"module", "Coins", "Bundles"}, {"Coins", "module", "Bundles"}, {"Bundles", "Coins", "module"}};
    for (const auto& order : orders) {
        // Each order gets a fresh store, purchase service and shop, so progress starts at zero.
        // held_ is shared with the fixture, but every order answers both of its requests and
        // leaves it empty for the next.
        RecordingStore store;
        InAppPurchaseService iap(bus_, validation_, &store);
        ShopService shop(bus_, iap, Sources(), clock_);
        int done = 0;
        shop.StartLoading([&] { ++done; }, [](const std::string&) {});
        EXPECT_FLOAT_EQ(shop.LoadingProgress(), 0.0f);
        std::vector<float> progress;
        for (const auto& answer : order) {
            // Checked before each answer, so completing after one or two of the three parts would
            // fail here.
            EXPECT_EQ(done, 0) << answer;
            if (answer == "module") {
                store.listener->OnInitialized(store, store);
            } else {
                Answer(answer);
            }
            progress.push_back(shop.LoadingProgress());
        }
        EXPECT_EQ(done, 1) << order[0];
        // Three parts are awaited, the module and two stores, and each counts the same whatever
        // its place: 1/3 after the first answer, 2/3 after the second, 1 after the third.
        EXPECT_NEAR(progress[0], 1.0f / 3, 1e-6);
        EXPECT_NEAR(progress[1], 2.0f / 3, 1e-6);
        EXPECT_FLOAT_EQ(progress[2], 1.0f);
    }
}

TEST_F(ShopServiceTest, OnlyAvailableInAppPurchaseItemsWithCustomDataBecomeShopItemsAndProducts) {
    // One entry per rule. other_class fails on its class and no_data on its empty custom data.
    // starter_bought is dropped because it is tagged OneTimeBuy and has a purchase record, while
    // starter_new has the tag but no record. coins_bought has a record but not that tag, so it
    // stays.
    catalog_ = ShopService::CatalogMap{
        {"coins", Item("coins", "InAppPurchase", kData)},
        {"other_class", Item("other_class", "Bundle", kData)},
        {"no_data", Item("no_data", "InAppPurchase", "")},
        {"starter_bought", Item("starter_bought", "InAppPurchase", kData, {"OneTimeBuy"})},
        {"starter_new", Item("starter_new", "InAppPurchase", kData, {"OneTimeBuy"})},
        {"coins_bought", Item("coins_bought", "InAppPurchase", kData, {"IAPBundle"})},
    };
    // Must be set before Start, since the filter needs the records while it builds the items.
    history_ = R"({"playerPurchaseRecords":[{"time":1700000000,"itemId":"starter_bought"},{"time":1700000000,"itemId":"coins_bought"}]})";
    Start();
    std::vector<std::string> items;
    for (const auto& [id, item] : shop_.AllShopItems()) items.push_back(id);
    EXPECT_EQ(items, (std::vector<std::string>{"coins", "coins_bought", "starter_new"}));
    std::vector<std::string> products;
    for (const auto& [id, product] : store_.products) products.push_back(id);
    // store_.products is filled inside Initialize, so equality shows that Start already passed
    // exactly the shop items to the module. Both lists come out sorted by id.
    EXPECT_EQ(products, items);
    // Bought during the run: still a shop item, no longer on sale.
    shop_.AddPurchaseInfo("starter_new");
    ASSERT_NE(shop_.GetShopItem("starter_new"), nullptr);
    EXPECT_FALSE(shop_.GetShopItem("starter_new")->IsAvailable());
    // A purchase record alone does not take an item off sale; without the OneTimeBuy tag it can be
    // bought again.
    EXPECT_TRUE(shop_.GetShopItem("coins_bought")->IsAvailable());
}

TEST_F(ShopServiceTest, WithNothingToSellTheStepDoesNotWaitForTheModule) {
    // A Currency item yields no product, so the module is not initialised and store_.listener
    // stays null. Progress then depends on the two store answers alone.
    catalog_ = ShopService::CatalogMap{{"gems", Item("gems", "Currency", kData)}};
    Start();
    EXPECT_EQ(store_.initializations, 0);
    Answer("Coins");
    Answer("Bundles");
    EXPECT_EQ(successes_, 1);
    EXPECT_FLOAT_EQ(shop_.LoadingProgress(), 1.0f);
}

TEST_F(ShopServiceTest, FailingStoresAtStartUpFailTheStepOnce) {
    Start();
    // With the module done, the store answers are all that is left, so the failure can only come
    // from them.
    InitialiseModule();
    Answer("Coins", false);
    Answer("Bundles", false);
    // Two stores fail, yet the list holds a single message: the step reports failure once, not
    // once per store.
    EXPECT_EQ(failures_, std::vector<std::string>{"Error while loading store items"});
    EXPECT_EQ(successes_, 0);
}

TEST_F(ShopServiceTest, MetadataArrivesWithTheModuleAndStoreItemsOnlyOnceInitialised) {
    Start();
    Answer("Coins");
    Answer("Bundles");
    // Both answers have arrived, but store items stay hidden until the module is initialised. The
    // shop item itself exists from Start on, just without metadata.
    EXPECT_EQ(shop_.GetStoreItems("Coins"), nullptr);
    EXPECT_FALSE(shop_.GetShopItem("coins")->ProductMetadata());
    InitialiseModule();
    ASSERT_NE(shop_.GetStoreItems("Coins"), nullptr);
    EXPECT_EQ(shop_.GetStoreItems("Coins")->front().ItemId, "Coins_item");
    EXPECT_EQ(shop_.GetStoreItems("Nowhere"), nullptr);
    ASSERT_TRUE(shop_.GetShopItem("coins")->ProductMetadata());
    // The price comes from RecordingStore, which gives every product the same metadata.
    EXPECT_EQ(shop_.GetShopItem("coins")->ProductMetadata()->localizedPriceString, "€0.99");
    EXPECT_EQ(successes_, 1);

    // A failed module leaves the items without metadata and still completes the step.
    ShopService shop(bus_, iap_, Sources(), clock_);
    // This second shop shares iap_ and store_ with shop_. The earlier requests were all answered,
    // so the Answer calls below reach the ones this shop made.
    int done = 0;
    shop.StartLoading([&] { ++done; }, [](const std::string&) {});
    store_.listener->OnInitializeFailed(iap::InitializationFailureReason::PurchasingUnavailable);
    Answer("Coins");
    Answer("Bundles");
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(log_.Contains("Error while initializing the in app purchases!", LogLevel::Warning));
}

TEST_F(ShopServiceTest, OnlyASucceededValidationRecordsThePurchaseAndReloadsTheStores) {
    Start();
    InitialiseModule();
    Answer("Coins");
    Answer("Bundles");
    // Outside the start-up scene no UpdateInventory entry is expected, which keeps seen_ down to
    // history and reload signals.
    scene_ = "metagame";
    for (const auto result : {ReceiptValidationResult::UnknownError, ReceiptValidationResult::NoReceipt,
                              ReceiptValidationResult::InvalidReceipt, ReceiptValidationResult::ReceiptAlreadyUsed,
                              ReceiptValidationResult::ReceiptCancelled}) {
        Validated("coins", result);
    }
    EXPECT_TRUE(seen_.empty());
    // An empty held_ shows that none of these results made the shop request its stores again.
    EXPECT_TRUE(held_.empty());
    EXPECT_FALSE(shop_.HasPurchaseRecords());

    // One minute later than the default clock. The record keeps whole seconds, so 1704067260000
    // milliseconds become 1704067260.
    clock_.now = UtcFromUnixMillis(1704067260000);
    Validated("coins", ReceiptValidationResult::ValidationSuceeded);
    ASSERT_TRUE(shop_.GetLastPurchaseInfo("coins"));
    EXPECT_EQ(shop_.GetLastPurchaseInfo("coins")->time, 1704067260);
    // The history signal is sent at once, while the reload signals wait for the store answers.
    EXPECT_EQ(seen_, std::vector<std::string>{"History:coins"});
    // A second change while the reload counts is refused.
    Validated("coins", ReceiptValidationResult::ValidationSuceeded);
    // Only the second reload is refused. The purchase is still recorded, hence two "History:coins"
    // entries but one set of reload signals in the final list.
    EXPECT_TRUE(log_.Contains("Stores haven't finished reloading", LogLevel::Warning));
    Answer("Bundles");
    Answer("Coins");
    // The finish mark belongs to whichever store answers last, here Coins, and not to a fixed
    // position in the configuration.
    EXPECT_EQ(seen_, (std::vector<std::string>{"History:coins", "History:coins", "Reloaded:Bundles", "Reloaded:Coins:finish"}));
}

TEST_F(ShopServiceTest, TheInventoryIsAskedToReloadOnlyInTheStartUpScene) {
    Start();
    InitialiseModule();
    Answer("Coins");
    Answer("Bundles");
    Validated("coins", ReceiptValidationResult::ValidationSuceeded);
    EXPECT_EQ(seen_, (std::vector<std::string>{"History:coins", "UpdateInventory"}));
    // Closes the running reload first; otherwise the next validation would meet the refusal for an
    // unfinished one.
    Answer("Coins");
    Answer("Bundles");
    seen_.clear();
    scene_ = "metagame";
    Validated("coins", ReceiptValidationResult::ValidationSuceeded);
    EXPECT_EQ(seen_, std::vector<std::string>{"History:coins"});
}

TEST_F(ShopServiceTest, AReloadWithAFailingStoreKeepsItsListAndStillFinishes) {
    Start();
    InitialiseModule();
    Answer("Coins");
    Answer("Bundles");
    shop_.AddPurchaseInfo("coins");
    // At start-up a failing store fails the step, but during a reload it counts as answered. Coins
    // still gets its signal, and the list loaded earlier stays in place.
    Answer("Coins", false);
    Answer("Bundles");
    EXPECT_EQ(seen_, (std::vector<std::string>{"History:coins", "Reloaded:Coins", "Reloaded:Bundles:finish"}));
    ASSERT_NE(shop_.GetStoreItems("Coins"), nullptr);
    EXPECT_EQ(shop_.GetStoreItems("Coins")->front().ItemId, "Coins_item");
    // The next change reloads again.
    seen_.clear();
    shop_.AddPurchaseInfo("coins");
    // Two new requests and no warning show that the failed answer did not leave the reload counter
    // open.
    EXPECT_EQ(held_.size(), 2u);
    EXPECT_FALSE(log_.Contains("Stores haven't finished reloading"));
}

TEST_F(ShopServiceTest, ReplacingAnItemNotInTheShopAddsNothing) {
    Start();
    // Replacement works by id and only for an id already in the shop, so "ghost" is ignored
    // instead of being added.
    shop_.ReplaceShopItem(std::make_shared<ShopItem>(kData, Item("ghost", "InAppPurchase", kData), shop_));
    EXPECT_EQ(shop_.GetShopItem("ghost"), nullptr);
    auto replacement = std::make_shared<ShopItem>(kData, Item("coins", "InAppPurchase", kData), shop_);
    shop_.ReplaceShopItem(replacement);
    // Compares pointers: the shop must hold the very object passed in, not an equal copy.
    EXPECT_EQ(shop_.GetShopItem("coins"), replacement);
    EXPECT_EQ(shop_.AllShopItems().size(), 1u);
}

TEST(ShopItemCustomDataTest, NamesAndNumbersReadExactlyAndAnythingElseGivesTheDefaults) {
    struct Case {
        const char* data;
        iap::ProductType type;
        ShopBadgeColor color;
    };
    // An unknown name or wrong letter case falls back to the default for that field, Consumable or
    // Red. Numbers in quotes are read as enum values, so "5" gives Purple and "2" gives
    // Subscription. Text that is not JSON gives both defaults rather than an error.
    const Case cases[] = {
        {R"({"badgeColor":"Violet"})", iap::ProductType::Consumable, ShopBadgeColor::Red},
        {R"({"badgeColor":"blue","productType":"consumable"})", iap::ProductType::Consumable, ShopBadgeColor::Red},
        {R"({"badgeColor":"Blue","productType":"NonConsumable"})", iap::ProductType::NonConsumable, ShopBadgeColor::Blue},
        {R"({"badgeColor":"5","productType":"2"})", iap::ProductType::Subscription, ShopBadgeColor::Purple},
        {"not json", iap::ProductType::Consumable, ShopBadgeColor::Red},
    };
    for (const auto& c : cases) {
        const auto data = ShopItemPlayFabCustomData::Parse(c.data);
        EXPECT_EQ(data.ProductType, c.type) << c.data;
        EXPECT_EQ(data.BadgeColor, c.color) << c.data;
    }
}

// Item "a" appears twice, with 100 and then 200; the second entry replaces the first, and the
// entry for "b" between them has no effect on it.
TEST(PlayerPurchaseHistoryTest, ALaterEntryForAnItemWins) {
    PlayerPurchaseHistory history(
        R"({"playerPurchaseRecords":[{"time":100,"itemId":"a"},{"time":300,"itemId":"b"},{"time":200,"itemId":"a"}]})");
    ASSERT_TRUE(history.GetLastPurchaseRecord("a"));
    EXPECT_EQ(history.GetLastPurchaseRecord("a")->time, 200);
    // Records hold seconds while the clock type is built from milliseconds, so 200 becomes 200000.
    EXPECT_EQ(history.GetLastPurchaseRecord("a")->Time(), UtcFromUnixMillis(200000));
    PlayerPurchaseRecord record;
    EXPECT_FALSE(history.GetLastPurchaseRecord("c", record));
    EXPECT_TRUE(history.GetLastPurchaseRecord("b", record));
    EXPECT_EQ(record.time, 300);
    // Empty or malformed history text gives a history without records instead of throwing.
    EXPECT_FALSE(PlayerPurchaseHistory("").HasPurchaseRecords());
    EXPECT_FALSE(PlayerPurchaseHistory("{oops").HasPurchaseRecords());
    // Adding replaces the record read from the text, and 999000 milliseconds are stored as 999
    // seconds.
    history.AddPurchaseRecord("a", UtcFromUnixMillis(999000));
    EXPECT_EQ(history.GetLastPurchaseRecord("a")->time, 999);
}

TEST(StoreCustomDataTest, SpacingAndTimeLeftFollowTheirRules) {
    engine::CaptureLogSink log;
    // Spacing is kept as text and parsed on request: 12 is stored as "12" and read back as 12.
    EXPECT_EQ(StorePlayFabCustomData("t", "p", 12).spacing, "12");
    EXPECT_EQ(StorePlayFabCustomData("t", "p", 12).Spacing(), 12);
    EXPECT_EQ(StorePlayFabCustomData().Spacing(), 0);
    // Must come before the "wide" case, which logs a warning. It shows that default data gives 0
    // silently, while unreadable text gives 0 with a warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    StorePlayFabCustomData wide;
    wide.spacing = "wide";
    EXPECT_EQ(wide.Spacing(), 0);
    EXPECT_TRUE(log.Contains("Store title spacing is not set or has incorrect values: ", LogLevel::Warning));

    const auto now = UtcFromUnixMillis(1704067200000);  // 01.01.2024 00:00:00
    const auto created = now - std::chrono::hours(1);
    using std::chrono::hours;
    using std::chrono::milliseconds;
    // The duration is in hours and counts from the creation time: 3 hours minus the 1 already
    // passed leaves 2. Without a creation time there is nothing to count from, so the next line
    // expects no value.
    EXPECT_EQ(StoreItemPlayFabCustomData(R"({"duration":"3"})", created, now).TimeLeft, milliseconds(hours(2)));
    EXPECT_FALSE(StoreItemPlayFabCustomData(R"({"duration":"3"})", std::nullopt, now).TimeLeft);
    // Dates are written day first. The window opened a day ago and ends at 06:00, so at midnight 6
    // hours are left; no creation time is needed.
    EXPECT_EQ(StoreItemPlayFabCustomData(R"({"startDateUtc":"31.12.2023 00:00:00","endDateUtc":"01.01.2024 06:00:00"})",
                                         std::nullopt, now)
                  .TimeLeft,
              milliseconds(hours(6)));
    // At the start instant the window is not yet open (both bounds strict).
    EXPECT_EQ(StoreItemPlayFabCustomData(R"({"startDateUtc":"01.01.2024 00:00:00","endDateUtc":"02.01.2024 00:00:00"})",
                                         std::nullopt, now)
                  .TimeLeft,
              milliseconds(0));
    // Without a duration or dates there is no limit, so TimeLeft is absent. A window that is not
    // open gives zero instead, and callers must keep the two apart.
    EXPECT_FALSE(StoreItemPlayFabCustomData("{}", created, now).TimeLeft);
}

TEST(ShopItemTextTest, TheLogFormNamesIdTypePriceAndImage) {
    // Satisfies the provider that ShopItem's constructor asks for and answers every lookup with
    // nothing, so the text depends on the item alone.
    struct NoRecords final : IShopItemProvider {
        std::shared_ptr<IShopItem> GetShopItem(const std::string&) const override { return nullptr; }
        const std::vector<backend::StoreItem>* GetStoreItems(const std::string&) const override { return nullptr; }
        std::vector<StoreConfiguration> GetAllStores() const override { return {}; }
        std::optional<PlayerPurchaseRecord> GetLastPurchaseInfo(const std::string&) const override { return std::nullopt; }
        void AddPurchaseInfo(const std::string&) override {}
        void ReplaceShopItem(std::shared_ptr<IShopItem>) override {}
    } provider;
    auto catalogItem = Item("coins", "InAppPurchase", R"({"productType":"NonConsumable"})", {"IAPBundle"});
    catalogItem.ItemImageUrl = "http://img/coins.png";
    ShopItem item(catalogItem.CustomData, catalogItem, provider);
    // The price part is empty until metadata is set, but its separators stay, which leaves two
    // spaces between the dashes.
    EXPECT_EQ(item.ToString(), "coins: NonConsumable -  - http://img/coins.png");
    item.SetProductMetadata(iap::ProductMetadata{"€0.99", {99, 2}, "EUR", "", ""});
    EXPECT_EQ(item.ToString(), "coins: NonConsumable - €0.99 - http://img/coins.png");
    EXPECT_TRUE(item.HasTag(CatalogItemTag::IAPBundle));
    EXPECT_FALSE(item.HasTag(CatalogItemTag::powerup));
    EXPECT_EQ(item.UniqueID(), "coins");
    // An undecorated item asked for its own type returns itself.
    EXPECT_EQ(item.GetDecorator<ShopItem>(), &item);
}

}  // namespace
}  // namespace kq::lib::shop

// The inventory on the client: catalogue and held results, currency balances, consumables, item
// purchases and the catalogue helpers, over the scripted transport.
#include <gtest/gtest.h>

#include <functional>

#include "backend/inventory/ItemIds.hpp"
#include "foundation/text/Duration.hpp"
#include "backend/inventory/PlayFabExtensions.hpp"
#include "tests/backend/ClientStateFixture.hpp"

namespace client_state_test {
namespace {

using lb::ConsumableItem;
using lb::Currency;
using kq::lib::playfab::Extensions;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class InventoryTest : public ClientStateFixture {};

// A spinner that records its calls.
struct RecordingSpinner final : kq::lib::spinner::ISpinner {
    void ShowSpinner() override { calls.push_back("show"); }
    void HideSpinner() override { calls.push_back("hide"); }
    // Kept as one list and not as two counters, so that the order of show and hide can be checked
    // too.
    std::vector<std::string> calls;
};

// A result always sets GE, LV and ST, in this order. A currency that is absent from it becomes 0,
// and a code that is not known, such as XX, is left out.
TEST_F(InventoryTest, EveryAppliedResultSetsAllThreeBalancesAndFiresThreeSignalsInOrder) {
    // The rows build on each other, because each change is measured against the row before: GE
    // goes from 120 to 100, a change of -20, and then to 0, a change of -100. They cannot be
    // reordered.
    const struct {
        const char* name;
        Json currencies;
        std::vector<Balance> expected;
    } cases[] = {
        // The first applied result is the first known state: no change reported.
        {"first result", {{"GE", 120}}, {{Currency::GE, 120, 0}, {Currency::LV, 0, 0}, {Currency::ST, 0, 0}}},
        {"second result", {{"GE", 100}, {"ST", 7}, {"XX", 3}},
         {{Currency::GE, 100, -20}, {Currency::LV, 0, 0}, {Currency::ST, 7, 7}}},
        {"no currencies", Json::object(), {{Currency::GE, 0, -100}, {Currency::LV, 0, 0}, {Currency::ST, 0, -7}}},
    };
    for (const auto& c : cases) {
        balances.clear();
        bus_.Fire(lb::UpdateInventorySignal(InventoryOf(InventoryAnswer(Json::array(), c.currencies))));
        // The catalogue is not loaded: the result is held, nothing applied yet.
        EXPECT_TRUE(balances.empty()) << c.name;
        // An empty catalogue counts as loaded. Setting it does not apply the held result by
        // itself; if it did, balances would hold six entries and not three.
        inventory->SetCatalog(InventoryService::CatalogMap{});
        bus_.Fire(lb::UpdateInventorySignal(InventoryOf(InventoryAnswer(Json::array(), c.currencies))));
        EXPECT_EQ(balances, c.expected) << c.name;
        // Takes the catalogue away again, so the next row also starts in the state where results
        // are only held.
        inventory->SetCatalog(std::nullopt);
    }
}

// A local set reports its change from the starting zero, here 5. That is different from the first
// applied result in the test above, which reports a change of 0.
TEST_F(InventoryTest, BalancesStartAtZeroSoALocalSetAnnouncesItsChangeFromZero) {
    for (const auto currency : {Currency::GE, Currency::LV, Currency::ST}) {
        EXPECT_EQ(currencies->GetCurrencyBalance(currency), 0);
    }
    currencies->SetCurrencyBalance(Currency::ST, 5);
    EXPECT_EQ(balances, (std::vector<Balance>{{Currency::ST, 5, 5}}));
}

// The price is taken off locally from the purchased items alone: 200 - 50 = 150 for GE and 10 - 4
// = 6 for ST.
TEST_F(InventoryTest, APurchasedItemLowersItsCurrencyByTheUnitPriceAndAnUnknownCodeOnlyLogs) {
    LoadInventory(InventoryAnswer(Json::array(), {{"GE", 200}, {"ST", 10}}));
    auto item = [](const char* currency, std::uint32_t price) {
        lb::ItemInstance instance;
        instance.ItemId = "ColorBombItem";
        instance.UnitCurrency = currency;
        instance.UnitPrice = price;
        return instance;
    };
    // Besides the two valid items there is an empty code, an unknown one and a lower-case one.
    // None of these changes a balance, and none stops the items behind it from being processed.
    bus_.Fire(lb::ItemPurchasedSignal({item("GE", 50), item("", 99), item("XX", 30), item("ST", 4), item("ge", 1)}));
    EXPECT_EQ(balances, (std::vector<Balance>{{Currency::GE, 150, -50}, {Currency::ST, 6, -4}}));
    EXPECT_EQ(currencies->GetCurrencyBalance(Currency::GE), 150);
    EXPECT_TRUE(log.Contains("Currency XX isn't valid."));
    EXPECT_TRUE(log.Contains("Currency ge isn't valid.")) << "codes match exactly";
}

// Only one result is held at a time. StartLoading uses it in place of a request of its own once
// the catalogue has arrived.
TEST_F(InventoryTest, AResultBeforeTheCatalogueIsHeldReplacedOrClearedAndAppliedAfterTheCatalogue) {
    const auto first = InventoryOf(InventoryAnswer(Json::array({Instance("ColorBombItem", 1)}), {{"GE", 1}}));
    const auto second = InventoryOf(InventoryAnswer(Json::array({Instance("ColorBombItem", 3)}), {{"GE", 2}}));
    bus_.Fire(lb::UpdateInventorySignal(first));
    bus_.Fire(lb::UpdateInventorySignal(second));
    EXPECT_EQ(inventory->HeldInventoryResult(), second) << "a later result replaces the held one";
    bus_.Fire(lb::UpdateInventorySignal());
    EXPECT_FALSE(inventory->HeldInventoryResult()) << "a signal without result clears it";
    // Held once more after the clearing, so that start-up finds a result to apply.
    bus_.Fire(lb::UpdateInventorySignal(second));

    transport_.Script("GetCatalogItems", ScriptedStep::Answer(CatalogAnswer()));
    // Cleared here so that the list checked below holds only the signals that start-up fires.
    events.clear();
    bool loaded = false;
    inventory->StartLoading([&] { loaded = true; }, [](const std::string& m) { ADD_FAILURE() << m; });
    Frames(3);
    EXPECT_TRUE(loaded);
    // The held result replaces the request for the inventory; only the catalogue is fetched.
    EXPECT_EQ(CallsOf("GetUserInventory"), 0u);
    // The 3 uses and the 2 GE come from the second result. The first one, with 1 and 1, has left
    // no trace.
    EXPECT_EQ(consumables->GetItemAmount(ConsumableItem::ColorBombItem), 3);
    EXPECT_EQ(currencies->GetCurrencyBalance(Currency::GE), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"InventoryUpdated"}));
    EXPECT_FALSE(inventory->HeldInventoryResult());
    EXPECT_TRUE(inventory->HasItem("ColorBombItem"));
    // Item ids are matched with exact case.
    EXPECT_FALSE(inventory->HasItem("colorbombitem"));
    ASSERT_NE(inventory->GetCatalogItem("ColorBombItem"), nullptr);
    EXPECT_EQ(inventory->GetCatalogItem("Nothing"), nullptr);
}

// A subscriber may read the balances and amounts from inside its handler, so both have to be set
// before the signal goes out. Firing first would make this handler see 0 and 0, not 9 and 4.
TEST_F(InventoryTest, TheViewsAreUpdatedBeforeTheSignalFires) {
    LoadInventory(InventoryAnswer(Json::array(), Json::object()));
    std::vector<int> seen;
    bus_.Subscribe<lb::InventoryUpdatedSignal>(&seen, [&] {
        seen.push_back(currencies->GetCurrencyBalance(Currency::GE));
        seen.push_back(consumables->GetItemAmount(ConsumableItem::ColorRemoverItem));
    });
    bus_.Fire(lb::UpdateInventorySignal(InventoryOf(InventoryAnswer(Json::array({Instance("ColorRemoverItem", 4)}),
                                                                    {{"GE", 9}}))));
    EXPECT_EQ(seen, (std::vector<int>{9, 4}));
}

// Start-up asks for the catalogue first and for the inventory second, and each step has its own
// failure message. The second half relies on the catalogue that the inventory row has loaded.
TEST_F(InventoryTest, StartUpFailuresAndReloads) {
    const struct {
        const char* name;
        std::optional<BackendError> catalogFailure;
        std::optional<BackendError> inventoryFailure;
        const char* message;
    } cases[] = {
        {"catalogue", HttpError(400, BackendErrorCode::InvalidParams), std::nullopt, "Items catalog load error."},
        {"inventory", std::nullopt, HttpError(400, BackendErrorCode::InvalidParams), "Inventory load error."},
    };
    for (const auto& c : cases) {
        transport_.Script("GetCatalogItems", c.catalogFailure ? ScriptedStep::Failure(*c.catalogFailure)
                                                              : ScriptedStep::Answer(CatalogAnswer()));
        // The catalogue row scripts nothing here, because start-up ends before it asks for the
        // inventory.
        if (c.inventoryFailure) transport_.Script("GetUserInventory", ScriptedStep::Failure(*c.inventoryFailure));
        std::string failure;
        bool succeeded = false;
        inventory->StartLoading([&] { succeeded = true; }, [&](const std::string& m) { failure = m; });
        // Each answer comes in the frame after its call, so three frames cover the two requests in
        // a row.
        Frames(3);
        EXPECT_FALSE(succeeded) << c.name;
        EXPECT_EQ(failure, c.message) << c.name;
    }
    // With the catalogue there, a signal without result reloads; a failed reload changes nothing.
    events.clear();
    transport_.Script("GetUserInventory", ScriptedStep::Failure(HttpError(400, BackendErrorCode::InvalidParams)));
    bus_.Fire(lb::UpdateInventorySignal());
    Frames(2);
    EXPECT_EQ(Count("InventoryUpdated"), 0);
    // One request comes from the inventory row and one from this signal; the catalogue row never
    // got that far.
    EXPECT_EQ(CallsOf("GetUserInventory"), 2u) << "the signal without result asked for a reload";
    transport_.Script("GetUserInventory", ScriptedStep::Answer(InventoryAnswer(Json::array(), {{"GE", 4}})));
    bus_.Fire(lb::UpdateInventorySignal());
    Frames(2);
    EXPECT_EQ(currencies->GetCurrencyBalance(Currency::GE), 4);
    EXPECT_EQ(Count("InventoryUpdated"), 1);
}

// Reset clears what is held but leaves the catalogue loaded, so a result that arrives before the
// restart is applied at once and not held.
TEST_F(InventoryTest, ResetForgetsTheHeldResultAndARestartAppliesANewOneAtOnceThenReloads) {
    LoadInventory(InventoryAnswer(Json::array(), {{"GE", 1}}));
    bool reset = false;
    inventory->Reset([&] { reset = true; }, {});
    EXPECT_TRUE(reset);
    // The catalogue from the first start is there: the initialisation's result applies at once.
    bus_.Fire(lb::UpdateInventorySignal(InventoryOf(InventoryAnswer(Json::array(), {{"GE", 2}}))));
    EXPECT_EQ(currencies->GetCurrencyBalance(Currency::GE), 2);
    transport_.Script("GetCatalogItems", ScriptedStep::Answer(CatalogAnswer()));
    transport_.Script("GetUserInventory", ScriptedStep::Answer(InventoryAnswer(Json::array(), {{"GE", 3}})));
    bool loaded = false;
    inventory->StartLoading([&] { loaded = true; }, {});
    Frames(4);
    EXPECT_TRUE(loaded);
    // One request belongs to the first load and one to the restart. The signal that carried a
    // result asked for nothing.
    EXPECT_EQ(CallsOf("GetUserInventory"), 2u);
    // The restart's own answer, 3, replaces the 2 that was applied in between.
    EXPECT_EQ(currencies->GetCurrencyBalance(Currency::GE), 3);
}

// The client checks the item, the price in the wanted currency and the balance before it asks the
// server, and each refusal leaves the balance as it was.
TEST_F(InventoryTest, PurchaseBoundariesDecideWhetherTheServerIsAsked) {
    // The item costs 50 GE. A balance of 50 is enough and 49 is not, so the limit itself counts as
    // affordable. In the last row 500 ST do not help, since the item has no ST price.
    const struct {
        const char* name;
        int coins;
        const char* itemId;
        Currency currency;
        PurchaseItemResultType expected;
        size_t purchaseCalls;
        const char* logLine;
    } cases[] = {
        {"equal balance", 50, "buypowerupitems_ColorBomb", Currency::GE, PurchaseItemResultType::Succeeded, 1, ""},
        {"one coin less", 49, "buypowerupitems_ColorBomb", Currency::GE, PurchaseItemResultType::InsufficientCurrency,
         0, "Player has insufficient currency: 49 < 50"},
        {"missing item", 500, "nothing", Currency::GE, PurchaseItemResultType::Error, 0,
         "Item is null or does not exist in catalog"},
        {"no price in the currency", 500, "buypowerupitems_ColorBomb", Currency::ST, PurchaseItemResultType::Error, 0,
         "Currency ST is not valid"},
    };
    for (const auto& c : cases) {
        LoadInventory(InventoryAnswer(Json::array(), {{"GE", c.coins}, {"ST", 500}}));
        log.Clear();
        // The transport keeps its calls over all rows, so each row compares the difference and not
        // the total.
        const size_t before = CallsOf("PurchaseItem");
        // An answer is scripted only for the row that reaches the server. The UnitPrice in it is
        // what lowers the balance afterwards.
        if (c.purchaseCalls == 1) transport_.Script("PurchaseItem", ScriptedStep::Answer(Json{
                                              {"Items", Json::array({Json{{"ItemId", c.itemId},
                                                                          {"ItemInstanceId", "b1"},
                                                                          {"UnitCurrency", "GE"},
                                                                          {"UnitPrice", 50}}})}}));
        std::vector<PurchaseItemResultType> results;
        purchases->PurchaseItem(c.itemId, [&](PurchaseItemResultType r) { results.push_back(r); }, c.currency);
        Frames(2);
        EXPECT_EQ(results, std::vector<PurchaseItemResultType>{c.expected}) << c.name;
        EXPECT_EQ(CallsOf("PurchaseItem") - before, c.purchaseCalls) << c.name;
        // An empty text in the table means that no log line is expected for the row.
        if (*c.logLine) { EXPECT_TRUE(log.Contains(c.logLine)) << c.name; }
        if (c.expected == PurchaseItemResultType::Succeeded) {
            // 50 coins less the unit price of 50 gives 0, without another inventory request.
            EXPECT_EQ(currencies->GetCurrencyBalance(Currency::GE), 0) << "the price is paid locally at once";
            const auto& sent = transport_.Calls().back().Request;
            EXPECT_EQ(sent["ItemId"], "buypowerupitems_ColorBomb");
            EXPECT_EQ(sent["Price"], 50);
            EXPECT_EQ(sent["VirtualCurrency"], "GE");
        } else {
            EXPECT_EQ(currencies->GetCurrencyBalance(Currency::GE), c.coins) << c.name;
        }
    }
}

// The local check passes, as 80 covers the price of 50, and then the server refuses. The caller
// receives Error even for InsufficientFunds; InsufficientCurrency is kept for the client's own
// check.
TEST_F(InventoryTest, ANotAnsweredPurchaseIsAnErrorAndChargesNothing) {
    LoadInventory(InventoryAnswer(Json::array(), {{"GE", 80}}));
    transport_.Script("PurchaseItem", ScriptedStep::Failure(HttpError(400, BackendErrorCode::InsufficientFunds)));
    std::vector<PurchaseItemResultType> results;
    purchases->PurchaseItem("buypowerupitems_ColorBomb", [&](PurchaseItemResultType r) { results.push_back(r); },
                            Currency::GE);
    Frames(2);
    EXPECT_EQ(results, std::vector<PurchaseItemResultType>{PurchaseItemResultType::Error});
    EXPECT_EQ(currencies->GetCurrencyBalance(Currency::GE), 80);
}

// With a price of 50, the row with 10 coins is refused on the client and the other two reach the
// server. Each of the three ways out must call exactly one of the callbacks and hide the spinner.
TEST_F(InventoryTest, BuyItemShowsTheSpinnerAndHidesItOnTheAnswer) {
    const struct {
        const char* name;
        int coins;
        bool answered;
        const char* outcome;
    } cases[] = {{"bought", 60, true, "success"},
                 {"too few coins", 10, false, "insufficient"},
                 {"server error", 60, false, "error"}};
    for (const auto& c : cases) {
        LoadInventory(InventoryAnswer(Json::array(), {{"GE", c.coins}}));
        // An answer with an empty item list still counts as a success.
        transport_.Script("PurchaseItem", c.answered ? ScriptedStep::Answer(Json{{"Items", Json::array()}})
                                                     : ScriptedStep::Failure(HttpError(400, BackendErrorCode::InvalidParams)));
        RecordingSpinner spinner;
        std::vector<std::string> outcomes;
        Extensions::BuyItem(*inventory->GetCatalogItem("buypowerupitems_ColorBomb"), *purchases, spinner,
                            [&] { outcomes.push_back("success"); }, [&] { outcomes.push_back("insufficient"); },
                            [&] { outcomes.push_back("error"); });
        // Checked before any frame runs: the spinner is shown during the call itself and not only
        // once an answer arrives.
        EXPECT_EQ(spinner.calls.front(), "show") << c.name;
        Frames(2);
        // Exactly one hide for one show, also where no request was sent; a missing hide would
        // leave the spinner on the screen.
        EXPECT_EQ(spinner.calls, (std::vector<std::string>{"show", "hide"})) << c.name;
        EXPECT_EQ(outcomes, std::vector<std::string>{c.outcome}) << c.name;
    }
}

// A change that would take the amount below zero is refused as a whole and fires nothing. Any
// accepted change fires one signal, even a change of zero.
TEST_F(InventoryTest, ChangeItemAmountRules) {
    // Tracing some rows: 1 - 1 reaches 0 and drops the item; 2 - 3 would be -1, so the answer is
    // false and 2 remain; an item not held with a change of 0 is created with an amount of 0. An
    // instance whose uses are not set accepts even -5 and still reads as 0.
    const struct {
        const char* name;
        std::optional<int> held;  // none: not held
        bool heldWithoutUses;
        ConsumableItem item;
        int change;
        bool answer;
        std::optional<int> after;  // none: not held afterwards
        int signals;
    } cases[] = {
        {"last use", 1, false, ConsumableItem::ColorBombItem, -1, true, std::nullopt, 1},
        {"not held, negative", std::nullopt, false, ConsumableItem::ColorBombItem, -1, false, std::nullopt, 0},
        {"not held, zero", std::nullopt, false, ConsumableItem::LifeSticker, 0, true, 0, 1},
        {"not held, positive", std::nullopt, false, ConsumableItem::LifeSticker, 3, true, 3, 1},
        {"too large a negative", 2, false, ConsumableItem::ColorBombItem, -3, false, 2, 0},
        {"held, add", 2, false, ConsumableItem::ColorBombItem, 2, true, 4, 1},
        {"held, zero change", 2, false, ConsumableItem::ColorBombItem, 0, true, 2, 1},
        {"unset uses stay unset", std::nullopt, true, ConsumableItem::ColorBombItem, -5, true, 0, 1},
    };
    for (const auto& c : cases) {
        Json items = Json::array();
        if (c.held) items.push_back(Instance("ColorBombItem", *c.held));
        if (c.heldWithoutUses) items.push_back(Instance("ColorBombItem", std::nullopt));
        // Loading also starts the row afresh, so the signal count below contains only what the
        // change itself has fired.
        LoadInventory(InventoryAnswer(items, Json::object()));
        EXPECT_EQ(consumables->ChangeItemAmount(c.item, c.change), c.answer) << c.name;
        EXPECT_EQ(Count("InventoryUpdated"), c.signals) << c.name;
        // Presence is checked apart from the amount, because an amount of 0 can belong to an item
        // that is held, as after the zero change or with unset uses.
        const auto* held = consumables->HeldItem(c.item);
        EXPECT_EQ(held != nullptr, c.after.has_value() || c.heldWithoutUses) << c.name;
        if (c.after) { EXPECT_EQ(consumables->GetItemAmount(c.item), *c.after) << c.name; }
    }
}

// Consuming needs enough uses on the client before the server is asked, and afterwards the
// server's RemainingUses is taken over as it is.
TEST_F(InventoryTest, ConsumeItemPreChecksAndAnswers) {
    const struct {
        const char* name;
        std::optional<int> held;
        int consume;
        std::optional<int> serverRemaining;  // none: no backend call expected
        bool answer;
        std::optional<int> after;
    } cases[] = {
        {"not held", std::nullopt, 1, std::nullopt, false, std::nullopt},
        {"two of one left", 1, 2, std::nullopt, false, 1},
        {"one of three", 3, 1, 2, true, 2},
        {"answer of zero drops it", 1, 1, 0, true, std::nullopt},
        {"the server's count wins", 3, 1, 7, true, 7},
    };
    for (const auto& c : cases) {
        Json items = Json::array();
        // The instance id is set to something unlike the item's name, so the check on the request
        // shows that the instance is what is sent.
        if (c.held) items.push_back(Instance("ColorBombItem", *c.held, "bomb-7"));
        LoadInventory(InventoryAnswer(items, Json::object()));
        const size_t before = CallsOf("ConsumeItem");
        // Rows without a remaining count script no answer, as the client has to settle them by
        // itself.
        if (c.serverRemaining) {
            transport_.Script("ConsumeItem",
                              ScriptedStep::Answer(Json{{"ItemInstanceId", "bomb-7"}, {"RemainingUses", *c.serverRemaining}}));
        }
        std::vector<bool> answers;
        consumables->ConsumeItem(ConsumableItem::ColorBombItem, c.consume, [&](bool ok) { answers.push_back(ok); });
        Frames(2);
        EXPECT_EQ(answers, std::vector<bool>{c.answer}) << c.name;
        EXPECT_EQ(CallsOf("ConsumeItem") - before, c.serverRemaining ? 1u : 0u) << c.name;
        if (c.serverRemaining) {
            EXPECT_EQ(transport_.Calls().back().Request["ItemInstanceId"], "bomb-7") << c.name;
            EXPECT_EQ(transport_.Calls().back().Request["ConsumeCount"], c.consume) << c.name;
        }
        EXPECT_EQ(consumables->HeldItem(ConsumableItem::ColorBombItem) != nullptr, c.after.has_value()) << c.name;
        if (c.after) { EXPECT_EQ(consumables->GetItemAmount(ConsumableItem::ColorBombItem), *c.after) << c.name; }
        EXPECT_EQ(Count("InventoryUpdated"), 0) << c.name << ": a consumption answer fires nothing";
    }
}

// The item disappears while the request is under way. The consumption did happen on the server, so
// the caller still hears true, but the late count must not create the item again.
TEST_F(InventoryTest, AConsumptionAnswerForADroppedItemIsIgnoredAndAnsweredTrue) {
    LoadInventory(InventoryAnswer(Json::array({Instance("ColorBombItem", 2)}), Json::object()));
    transport_.Script("ConsumeItem", ScriptedStep::Answer(Json{{"ItemInstanceId", "ColorBombItem-1"}, {"RemainingUses", 1}}));
    std::vector<bool> answers;
    consumables->ConsumeItem(ConsumableItem::ColorBombItem, 1, [&](bool ok) { answers.push_back(ok); });
    // Removed before any frame has run, and therefore before the answer can arrive.
    consumables->RemoveItem(ConsumableItem::ColorBombItem);
    Frames(2);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(consumables->HeldItem(ConsumableItem::ColorBombItem), nullptr) << "the answer does not bring it back";
}

// Of the five instances two kinds remain. The lower-case id and Hat match no consumable, and of
// the two ColorBombItem instances the later one, d, replaces a.
TEST_F(InventoryTest, ResultsHoldOnlyConsumablesByExactNameAndTheLaterOfTwoInstances) {
    LoadInventory(InventoryAnswer(Json::array({Instance("ColorBombItem", 2, "a"), Instance("colorbombitem", 9, "b"),
                                               Instance("Hat", std::nullopt, "c"), Instance("ColorBombItem", 5, "d"),
                                               Instance("LifeSticker", std::nullopt, "e")}),
                                  Json::object()));
    // The two instances are not added up: the amount is 5 and not 2 + 5 = 7.
    EXPECT_EQ(consumables->GetItemAmount(ConsumableItem::ColorBombItem), 5);
    EXPECT_EQ(consumables->HeldItem(ConsumableItem::ColorBombItem)->ItemInstanceId, "d");
    EXPECT_TRUE(log.Contains("two instances of ColorBombItem", engine::LogLevel::Warning));
    EXPECT_NE(consumables->HeldItem(ConsumableItem::LifeSticker), nullptr);
    EXPECT_EQ(consumables->GetItemAmount(ConsumableItem::LifeSticker), 0) << "unset uses count as 0";
}

// The catalogue decides the form of the label: an item with a count gets an x, an unlimited-lives
// item gets its duration, and anything that cannot be looked up properly falls back to the bare
// amount.
TEST_F(InventoryTest, RewardLabels) {
    LoadInventory(InventoryAnswer(Json::array(), Json::object()));
    // The formats are static, so they are set back to the built-in ones in case another test has
    // changed them.
    kq::lib::Duration::ResetFormats();
    // For the short item 7200 s / 3600 = 2 whole hours, hence "2h". The long one has no usable
    // duration in the catalogue, so its amount 4 is shown and a warning is logged.
    const struct {
        const char* itemId;
        int amount;
        std::string label;
    } cases[] = {
        {"ColorBombItem", 3, "x3"},
        {"missing_item", 5, "5"},
        {"unlimitedLives_short", 1, "2h"},  // 7200 s in whole hours, the built-in pattern
        {"unlimitedLives_long", 4, "4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(inventory->GetRewardItemLabel(lb::GachaItem(c.itemId, c.amount)), c.label) << c.itemId;
    }
    EXPECT_TRUE(log.Contains("unlimitedLives_long has no correct unlimited lives data in PlayFab catalog.",
                             engine::LogLevel::Warning));
}

// Builds an item that has nothing but an id and a bundle, so prices and consumable data stay
// unset.
lb::CatalogItem BundleItem(std::vector<std::string> items, std::map<std::string, std::uint32_t> currencies) {
    lb::CatalogItem item;
    item.ItemId = "bundle";
    item.Bundle = lb::CatalogItemBundleInfo{std::move(items), std::move(currencies)};
    return item;
}

// Unknown currencies and unknown items are left out of the rewards, while the entries around them
// are kept.
TEST(PlayFabExtensions, GetRewardsListsCurrenciesThenItemsCountedInFirstSeenOrder) {
    engine::CaptureLogSink log;
    // The currencies sit in a std::map, so GE comes before ST although ST is written first.
    // ColorBomb appears twice and becomes one reward of 2 at the place where it was first seen;
    // the lower-case spelling does not count towards it.
    const auto rewards = Extensions::GetRewards(
        BundleItem({"ColorBomb", "LifeSticker", "Mystery", "ColorBomb", "colorbomb"}, {{"ST", 4}, {"XX", 9}, {"GE", 10}}));
    ASSERT_TRUE(rewards);
    std::vector<std::pair<std::string, int>> seen;
    for (const auto& reward : *rewards) seen.emplace_back(reward->ItemId(), reward->Amount());
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"GE", 10}, {"ST", 4}, {"ColorBomb", 2}, {"LifeSticker", 1}}));
    // Index 2 is the first item behind the two currencies, so these two lines also check that each
    // group has its own reward type.
    EXPECT_NE(dynamic_cast<const lb::GachaConsumableItem*>((*rewards)[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<const lb::GachaCurrencyItem*>((*rewards)[0].get()), nullptr);
    EXPECT_TRUE(log.Contains("Item Mystery not yet supported!", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("Item colorbomb not yet supported!", engine::LogLevel::Warning));
    EXPECT_FALSE(Extensions::GetRewards(lb::CatalogItem{})) << "no bundle gives none";
}

// Covers the form that takes a Currency and the form that takes its code as text, for prices as
// well as for bundle rewards.
TEST(PlayFabExtensions, PricesAndRewardsGiveMinusOneAndFalseWhenAbsent) {
    lb::CatalogItem item = BundleItem({}, {{"GE", 25}});
    // The price of 50 differs from the reward of 25, so a lookup that read the wrong table would
    // be noticed.
    item.VirtualCurrencyPrices = {{"GE", 50}};
    // Has neither prices nor a bundle, which checks that a missing table is handled like a missing
    // entry.
    const lb::CatalogItem bare;
    using Lookup = std::function<bool(int&)>;
    const struct {
        const char* name;
        Lookup lookup;
        bool found;
        int amount;
    } cases[] = {
        {"price GE", [&](int& v) { return Extensions::TryGetCurrencyPrice(item, Currency::GE, v); }, true, 50},
        {"price ST", [&](int& v) { return Extensions::TryGetCurrencyPrice(item, "ST", v); }, false, -1},
        {"no price table", [&](int& v) { return Extensions::TryGetCurrencyPrice(bare, Currency::GE, v); }, false, -1},
        {"reward GE", [&](int& v) { return Extensions::TryGetCurrencyReward(item, Currency::GE, v); }, true, 25},
        {"reward LV", [&](int& v) { return Extensions::TryGetCurrencyReward(item, "LV", v); }, false, -1},
        {"no bundle", [&](int& v) { return Extensions::TryGetCurrencyReward(bare, "GE", v); }, false, -1},
    };
    for (const auto& c : cases) {
        // Starts from a value that no lookup returns, so a -1 afterwards proves that the output is
        // written on failure too.
        int amount = 12345;
        EXPECT_EQ(c.lookup(amount), c.found) << c.name;
        EXPECT_EQ(amount, c.amount) << c.name;
    }
}

// An item is durable only while its consumable data has no count, no period and no group; any one
// of them is enough to make it non-durable.
TEST(PlayFabExtensions, DurabilityComparersAndPowerUpPurchases) {
    lb::CatalogItem item;
    item.Consumable = lb::CatalogItemConsumableInfo{std::nullopt, std::nullopt, ""};
    EXPECT_TRUE(kq::lib::playfab::inventory::Extensions::IsDurable(item));
    item.Consumable->UsageCount = 1;
    EXPECT_FALSE(kq::lib::playfab::inventory::Extensions::IsDurable(item));
    // The whole structure is replaced and not just one field, so the usage count from the step
    // before is gone and the period is tested alone.
    item.Consumable = lb::CatalogItemConsumableInfo{std::nullopt, 3600, ""};
    EXPECT_FALSE(kq::lib::playfab::inventory::Extensions::IsDurable(item));
    item.Consumable = lb::CatalogItemConsumableInfo{std::nullopt, std::nullopt, "weekly"};
    EXPECT_FALSE(kq::lib::playfab::inventory::Extensions::IsDurable(item));

    // Called with two values the comparer tests equality, and with one value it gives a hash,
    // which is the number of the enum value: 2 for ST, and 12 for LifeSticker in the other
    // comparer.
    kq::lib::playfab::CurrencyComparer currency;
    EXPECT_TRUE(currency(Currency::LV, Currency::LV));
    EXPECT_FALSE(currency(Currency::LV, Currency::ST));
    EXPECT_EQ(currency(Currency::ST), 2u);
    kq::lib::playfab::ConsumableItemComparer consumable;
    EXPECT_EQ(consumable(ConsumableItem::LifeSticker), 12u);

    const auto& purchases = kq::qb::playfab::ItemIds::PowerupPurchases();
    EXPECT_EQ(purchases.size(), 4u);
    EXPECT_EQ(purchases.at(PowerUpType::ClearVisibleRack), "buypowerupitems_ClearVisibleRack");
    EXPECT_EQ(purchases.at(PowerUpType::ColorBomb), "buypowerupitems_ColorBomb");
    // None has no purchase item, so code that may hold None has to ask contains() before it uses
    // at().
    EXPECT_FALSE(purchases.contains(PowerUpType::None));
}

}  // namespace
}  // namespace client_state_test

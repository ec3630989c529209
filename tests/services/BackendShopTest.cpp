/*
 * Runs shop calls against a local backend and checks the answers together with the state they
 * leave behind. Player signs a player in, starts the account and wins stars; the tests then buy or
 * consume and read the result back through InventoryOf and LivesOf, so the checks cover what was
 * stored and not just what was answered. Where a test needs several players, they get separate
 * CustomId numbers. The expected totals rest on the fixture's catalogue and grants, so a change
 * there moves the numbers here.
 */
#include <gtest/gtest.h>

#include "tests/services/LocalBackendFixture.hpp"

namespace kq::qb::services {
namespace {

class BackendShopTest : public LocalBackendFixture {
protected:
    // A signed-in player with the starting grants (100 coins, two bombs) and `stars` stars won.
    std::string Player(const std::string& customId, int stars = 0) {
        const std::string ticket = SignIn(customId);
        EXPECT_TRUE(ResultOf(Function(ticket, "InitializePlayer", {{"clientVersion", 1700000}}))["dataProcessed"].get<bool>());
        // A level gives at most three stars, so the total is split: 7 stars become wins of 3, 3
        // and 1 on L1, L2 and L3. With `stars` at 0 no level is played.
        for (int level = 0; stars > 0; ++level) {
            const int won = std::min(stars, 3);
            // The level ids cycle while the operationUid carries the running number, so two wins
            // of one player never share a uid. From the fourth win on a level id comes round
            // again, so totals above 9 would depend on replays adding stars.
            const std::string id = "L" + std::to_string(level % 3 + 1);
            EXPECT_TRUE(ResultOf(Function(ticket, "LevelCompleted",
                                          {{"levelId", id}, {"starsEarned", won}, {"operationUid", "levelCompleted_" + std::to_string(level)}}))
                            ["actionResult"].get<bool>());
            stars -= won;
        }
        return ticket;
    }
    Json InventoryOf(const std::string& ticket) {
        const auto answer = Call("GetUserInventory", "{}", ticket);
        // A failed call gives a null Json, so the caller sees a missing inventory and not the
        // error code.
        return answer.Succeeded() ? *answer.Data : Json();
    }
    // Price and currency are sent as the client's claim, which the backend compares with its own,
    // so tests can pass wrong ones on purpose. The request id matters only to tests about repeated
    // requests.
    BackendResult Buy(const std::string& ticket, const std::string& item, int price, const std::string& currency,
                      const std::string& requestId = {}) {
        return Call("PurchaseItem", Json{{"ItemId", item}, {"Price", price}, {"VirtualCurrency", currency}}.dump(), ticket,
                    requestId);
    }
    // Sums over all instances of the item, so it does not matter how the uses are spread. A null
    // RemainingUses counts as 1, and an item that is not held gives 0.
    static int UsesOf(const Json& inventory, const std::string& item) {
        int uses = 0;
        for (const auto& instance : inventory["Inventory"]) {
            if (instance["ItemId"] == item) uses += instance["RemainingUses"].is_null() ? 1 : instance["RemainingUses"].get<int>();
        }
        return uses;
    }
    Json LivesOf(const std::string& ticket) { return ResultOf(Function(ticket, "GetLivesData", Json())); }
};

std::string CustomId(int n) {
    // The pattern gives 36 characters (8, 4, 4, 4 and 12 digits with four dashes), and the 37th
    // place is for the closing null.
    char id[37];
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", n);
    return id;
}

TEST_F(BackendShopTest, TheGrantRoutineDeliversEachKindOfItemAsItsRuleSays) {
    struct Case {
        const char* item;
        int price;
        const char* currency;
        std::vector<std::string> delivered;  // ids in the answer; only the first carries the price
        int coins, stars;                    // after the purchase (each player starts with 100 and 6)
        // Items left out of the map are not checked; an entry of 0 asserts that none is held.
        std::map<std::string, int> uses;     // uses held after the purchase
        // The defaults describe a purchase that leaves the lives alone, so only the life items
        // spell out these last three values.
        int lives = 5;
        int unlimitedSeconds = 0;
        int livesTakenBefore = 0;
    };
    // The totals follow from 100 coins, 6 stars and two bombs. For bombs_pack: 100 - 50 = 50
    // coins, 6 + 2 = 8 stars from the currency inside the bundle, and 2 + 2 = 4 bombs, because the
    // bomb id is bundled twice although the answer names it once. The pack itself is not kept,
    // hence its 0 uses.
    const std::vector<Case> cases = {
        {"ColorBombItem", 30, "GE", {"ColorBombItem"}, 70, 6, {{"ColorBombItem", 3}}},
        // Currencies first, then the contents; a repeated id counts twice; only the bundle is stamped.
        {"bombs_pack", 50, "GE", {"bombs_pack", "ColorBombItem", "ColorBomb"}, 50, 8,
         {{"ColorBombItem", 4}, {"ColorBomb", 1}, {"bombs_pack", 0}}},
        {"unlimitedLives_short", 40, "GE", {"unlimitedLives_short"}, 60, 6, {{"unlimitedLives_short", 0}}, 5, 3600},
        {"outoflives_ExtraLives", 20, "GE", {"outoflives_ExtraLives"}, 80, 6, {{"outoflives_ExtraLives", 0}}, 5, 0, 4},
        {"outoflives_ExtraLives", 2, "ST", {"outoflives_ExtraLives"}, 100, 4, {}, 5, 0, 2},
        {"continue_bubbles_1", 25, "GE", {"continue_bubbles_1"}, 75, 6, {{"continue_bubbles_1", 0}}},
        {"Hat", 5, "ST", {"Hat"}, 100, 1, {{"Hat", 1}, {"ColorBombItem", 2}}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " for " + c.currency);
        // A new player for each row, so that coins, stars and items do not carry over from the row
        // before.
        const std::string ticket = Player(CustomId(++n), 6);
        if (c.livesTakenBefore > 0) {
            ASSERT_TRUE(ResultOf(Function(ticket, "ConsumeLives", {{"amount", c.livesTakenBefore}, {"operationUid", "c"}}))
                            ["actionResult"].get<bool>());
        }
        const auto bought = Buy(ticket, c.item, c.price, c.currency);
        ASSERT_TRUE(bought.Succeeded()) << bought.Error->ErrorMessage;
        const Json& items = (*bought.Data)["Items"];
        // Has to stop the test on a mismatch, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(items.size(), c.delivered.size());
        std::int64_t charged = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]["ItemId"], c.delivered[i]);
            EXPECT_FALSE(items[i]["ItemInstanceId"].get<std::string>().empty());
            // Adds up the stamps as a client would. If a content row of the 50-coin bombs_pack
            // also carried a coin price, the sum would pass 50 and show a double charge.
            if (items[i]["UnitCurrency"] == c.currency) charged += items[i]["UnitPrice"].get<std::int64_t>();
        }
        EXPECT_EQ(items[0]["UnitCurrency"], c.currency);
        EXPECT_EQ(charged, c.price) << "a client that subtracts every stamped price pays once";

        const Json inventory = InventoryOf(ticket);
        EXPECT_EQ(inventory["VirtualCurrency"]["GE"], c.coins);
        EXPECT_EQ(inventory["VirtualCurrency"]["ST"], c.stars);
        for (const auto& [item, uses] : c.uses) EXPECT_EQ(UsesOf(inventory, item), uses) << item;
        // Taking 4 lives leaves 1 and taking 2 leaves 3; the same refill item brings both back to
        // 5.
        const Json lives = LivesOf(ticket);
        EXPECT_EQ(lives["amount"], c.lives);
        EXPECT_EQ(lives["unlimitedLivesDuration"], c.unlimitedSeconds);
    }
}

TEST_F(BackendShopTest, StickersBecomeAPowerUpOrALifeAtTheServedCount) {
    // Served title data: four bomb stickers make a bomb, three life stickers a life.
    content_.rules.startingGrants.items = {{"ColorBomb", 9}, {"LifeSticker", 7}};
    // Opening again puts the changed grants into use, so it comes after the edit of content_ and
    // before the player signs in.
    Open(":memory:");
    const std::string ticket = Player(kGuid);
    ASSERT_TRUE(ResultOf(Function(ticket, "ConsumeLives", {{"amount", 3}, {"operationUid", "c"}}))["actionResult"].get<bool>());
    const Json inventory = InventoryOf(ticket);
    EXPECT_EQ(UsesOf(inventory, "ColorBomb"), 1) << "9 stickers: two bombs made, one left";
    // The replaced grant list holds no finished bombs, so these two come from the stickers alone:
    // 9 / 4 = 2 with 1 left over.
    EXPECT_EQ(UsesOf(inventory, "ColorBombItem"), 2);
    EXPECT_EQ(UsesOf(inventory, "LifeSticker"), 1) << "7 stickers: two lives made, one left";
    EXPECT_EQ(LivesOf(ticket)["amount"], 5 + 2 - 3);

    content_.rules.startingGrants.items = {{"ColorBomb", 8}};
    Open(":memory:");
    // The same id as before, yet the counts below fit only a player who starts from nothing, so
    // they rely on the store having been opened anew.
    const Json exact = InventoryOf(Player(kGuid));
    EXPECT_EQ(UsesOf(exact, "ColorBomb"), 0) << "no sticker instance with nothing left";
    // UsesOf gives 0 both for a missing instance and for one with no uses left, so the size check
    // is what proves that the used-up sticker entry is gone.
    EXPECT_EQ(exact["Inventory"].size(), 1u);
    EXPECT_EQ(UsesOf(exact, "ColorBombItem"), 2);
}

TEST_F(BackendShopTest, RefusedPurchasesAndConsumptionsAnswerTheirCodeAndChangeNothing) {
    const std::string ticket = Player(CustomId(1), 3);
    const std::string other = Player(CustomId(2));
    const std::string othersBomb = InventoryOf(other)["Inventory"][0]["ItemInstanceId"].get<std::string>();
    // Index 0 is the granted stack of two bombs, the one instance this player holds. The consume
    // counts further down depend on it: 3 is too many, and 1 and then 1 use it up.
    const std::string ownBomb = InventoryOf(ticket)["Inventory"][0]["ItemInstanceId"].get<std::string>();
    ASSERT_TRUE(Buy(ticket, "Hat", 5, "ST").Succeeded() == false) << "3 stars do not buy a 5-star hat";
    // Both snapshots are compared as a whole after the refusals, so a changed balance, instance or
    // use count in either player's inventory shows up.
    const Json before = InventoryOf(ticket);
    const Json othersBefore = InventoryOf(other);

    struct Case {
        const char* name;
        // Held as a function so that the call runs inside its own trace and after the snapshots,
        // not while the table is being built.
        std::function<BackendResult()> call;
        BackendErrorCode code;
    };
    const auto consume = [&](const std::string& instance, int count) {
        return Call("ConsumeItem", Json{{"ItemInstanceId", instance}, {"ConsumeCount", count}}.dump(), ticket);
    };
    // The Hat row gets as far as the balance check because its price and currency are right; a
    // wrong price or currency answers WrongPrice instead. The mistyped price is written as raw
    // JSON, since Buy takes an int and cannot send a string.
    const std::vector<Case> refused = {
        {"a lower price", [&] { return Buy(ticket, "ColorBombItem", 29, "GE"); }, BackendErrorCode::WrongPrice},
        {"a higher price", [&] { return Buy(ticket, "ColorBombItem", 31, "GE"); }, BackendErrorCode::WrongPrice},
        {"a currency it is not sold for", [&] { return Buy(ticket, "ColorBombItem", 30, "ST"); }, BackendErrorCode::WrongPrice},
        {"more than the balance", [&] { return Buy(ticket, "Hat", 5, "ST"); }, BackendErrorCode::InsufficientFunds},
        {"an unknown item", [&] { return Buy(ticket, "Crown", 1, "GE"); }, BackendErrorCode::ItemNotFound},
        {"a mistyped price", [&] { return Call("PurchaseItem", R"({"ItemId":"Hat","Price":"5","VirtualCurrency":"ST"})", ticket); },
         BackendErrorCode::InvalidParams},
        {"another's instance", [&] { return consume(othersBomb, 1); }, BackendErrorCode::ItemNotFound},
        {"too many uses", [&] { return consume(ownBomb, 3); }, BackendErrorCode::InvalidParams},
        {"no uses", [&] { return consume(ownBomb, 0); }, BackendErrorCode::InvalidParams},
        {"an unknown store", [&] { return Call("GetStoreItems", R"({"StoreId":"Nope"})", ticket); }, BackendErrorCode::ItemNotFound},
        {"another catalogue", [&] { return Call("GetCatalogItems", R"({"CatalogVersion":"2"})", ticket); },
         BackendErrorCode::InvalidParams},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const auto answer = c.call();
        ASSERT_FALSE(answer.Succeeded());
        EXPECT_EQ(answer.Error->HttpCode, 400);
        EXPECT_EQ(answer.Error->Error, c.code);
    }
    EXPECT_EQ(InventoryOf(ticket), before);
    EXPECT_EQ(InventoryOf(other), othersBefore);

    // Consuming what is owned: the uses go down, and the instance goes at 0.
    const auto once = consume(ownBomb, 1);
    ASSERT_TRUE(once.Succeeded());
    EXPECT_EQ((*once.Data)["RemainingUses"], 1);
    const auto last = consume(ownBomb, 1);
    ASSERT_TRUE(last.Succeeded());
    EXPECT_EQ((*last.Data)["RemainingUses"], 0);
    // The bomb stack was the only instance, so its second use empties the whole list. A further
    // consume then answers as it does for an instance the player does not own.
    EXPECT_TRUE(InventoryOf(ticket)["Inventory"].empty());
    EXPECT_EQ(consume(ownBomb, 1).Error->Error, BackendErrorCode::ItemNotFound);
}

TEST_F(BackendShopTest, APurchaseIsAnsweredOncePerRequestIdAndARefusalIsNotKept) {
    const std::string ticket = Player(kGuid);
    const auto first = Buy(ticket, "ColorBombItem", 30, "GE", "buy-1");
    ASSERT_TRUE(first.Succeeded());
    EXPECT_EQ(*Buy(ticket, "ColorBombItem", 30, "GE", "buy-1").Data, *first.Data) << "the retry gets the first answer";
    // The request id alone picks the stored answer: the pack is neither delivered nor charged, and
    // the different body only leaves a warning in the log.
    EXPECT_EQ(*Buy(ticket, "bombs_pack", 50, "GE", "buy-1").Data, *first.Data) << "another body: still the first answer";
    EXPECT_TRUE(log_.Contains("another body", engine::LogLevel::Warning));
    EXPECT_EQ(InventoryOf(ticket)["VirtualCurrency"]["GE"], 70) << "charged once";

    // If this refusal were stored under buy-2, the valid request after it would get WrongPrice
    // back. The two paid purchases add up to 100 - 30 - 30 = 40 coins and 2 + 1 + 1 = 4 bombs.
    EXPECT_EQ(Buy(ticket, "ColorBombItem", 1, "GE", "buy-2").Error->Error, BackendErrorCode::WrongPrice);
    ASSERT_TRUE(Buy(ticket, "ColorBombItem", 30, "GE", "buy-2").Succeeded()) << "the refused id serves a valid request";
    EXPECT_EQ(InventoryOf(ticket)["VirtualCurrency"]["GE"], 40);
    EXPECT_EQ(UsesOf(InventoryOf(ticket), "ColorBombItem"), 4);
}

TEST_F(BackendShopTest, TheCatalogueAndTheStoresAreServedByVersion) {
    const std::string ticket = SignIn();
    for (const char* version : {"", "1"}) {
        SCOPED_TRACE(version);
        const auto catalog = Call("GetCatalogItems", Json{{"CatalogVersion", version}}.dump(), ticket);
        ASSERT_TRUE(catalog.Succeeded());
        ASSERT_EQ((*catalog.Data)["Catalog"].size(), content_.catalog.size());
        // Index 3 ties this check to the order of the fixture's catalogue: that entry has to stay
        // a bundle with three ids.
        EXPECT_EQ((*catalog.Data)["Catalog"][3]["Bundle"]["BundledItems"].size(), 3u);
    }
    const auto store = Call("GetStoreItems", Json{{"StoreId", "Shop"}, {"CatalogVersion", "1"}}.dump(), ticket);
    ASSERT_TRUE(store.Succeeded());
    EXPECT_EQ((*store.Data)["StoreId"], "Shop");
    EXPECT_EQ((*store.Data)["CatalogVersion"], "1");
    ASSERT_EQ((*store.Data)["Store"].size(), 1u);
    EXPECT_EQ((*store.Data)["Store"][0]["VirtualCurrencyPrices"]["GE"], 45);
}

}  // namespace
}  // namespace kq::qb::services

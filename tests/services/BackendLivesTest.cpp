/*
 * Checks player lives, ad rewards, player initialisation, the data a login returns and the loading
 * of the backend's content. The first tests drive PlayerLives directly with explicit times; the
 * BackendLivesTest ones send calls to the local backend and move the fixture's clock now_, so
 * recharges and day changes need no waiting. State builds up within a test, so its steps depend on
 * their order. The content tests spoil a copy of the shipped content and expect an error text that
 * names the cause.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backend/protocol/ServerFunctionResults.hpp"
#include "services/backend/PlayerLives.hpp"
#include "tests/services/LocalBackendFixture.hpp"

namespace kq::qb::services {
namespace {

constexpr std::int64_t kT0 = 1700000000000;  // 22:13:20 UTC
constexpr std::int64_t kLifeMs = 1800 * 1000;

// Each step regenerates first and takes afterwards, and the steps share one PlayerLives, so a
// row's expected numbers follow from the rows above it.
TEST(PlayerLivesTest, LivesComeBackOnePerPeriodFromTheMomentTheyLeftTheCap) {
    const LivesRules rules;  // 5 lives, 1800 s each
    struct Step {
        std::int64_t atMs;
        int take;  // lives taken at that moment (0: only read)
        bool taken;
        int amount, toNext, toFull;
    };
    // Time to full is the rest of the running period plus one whole period for each further
    // missing life. At +600 s, with 2 of 5 lives, that is 1200 + 2 * 1800 = 4800.
    const std::vector<Step> steps = {
        {kT0, 2, true, 3, 1800, 3600},                   // leaving the cap starts the recharge
        {kT0 + 1000, 0, true, 3, 1799, 3599},
        {kT0 + 600 * 1000, 1, true, 2, 1200, 4800},       // a later take keeps the running recharge
        {kT0 + kLifeMs - 1, 0, true, 2, 1, 3601},         // rounded up: never 0 before the life is there
        {kT0 + kLifeMs, 0, true, 3, 1800, 3600},
        {kT0 + kLifeMs + 5000, 4, false, 3, 1795, 3595},  // too many: nothing changes
        {kT0 + 10 * kLifeMs, 0, true, 5, 0, 0},           // capped, whatever the time passed
        {kT0 + 10 * kLifeMs, 5, true, 0, 1800, 9000},
    };
    PlayerLives lives = PlayerLives::Full(rules, kT0);
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "at +" << (step.atMs - kT0) / 1000 << " s");
        lives.Regenerate(rules, step.atMs);
        if (step.take > 0) {
            EXPECT_EQ(lives.Take(step.take, rules, step.atMs), step.taken);
        }
        const auto data = lives.Data(rules, step.atMs);
        EXPECT_EQ(data.amount, step.amount);
        EXPECT_EQ(data.maxLives, 5);
        EXPECT_EQ(data.secondsToNextLife, step.toNext);
        EXPECT_EQ(data.secondsToFullLives, step.toFull);
        EXPECT_EQ(data.unlimitedLivesDuration, 0);
    }
}

TEST(PlayerLivesTest, UnlimitedPeriodsExtendFromTheirEndAndAdsCountPerUtcDay) {
    PlayerLives lives = PlayerLives::Full(LivesRules{}, kT0);
    lives.ExtendUnlimited(3600, kT0);
    // The first period ends at +3600 s. Extending it at +1 s adds to that end, not to the present,
    // giving +4200 s, so 4199 s remain.
    lives.ExtendUnlimited(600, kT0 + 1000);
    EXPECT_EQ(lives.Data(LivesRules{}, kT0 + 1000).unlimitedLivesDuration, 4199);
    // The end itself is outside the period: at 4199 s lives are still unlimited, at 4200 s they
    // are not.
    EXPECT_TRUE(lives.IsUnlimited(kT0 + 4199 * 1000));
    EXPECT_FALSE(lives.IsUnlimited(kT0 + 4200 * 1000));
    lives.ExtendUnlimited(60, kT0 + 5000 * 1000);  // after the end: from now
    EXPECT_EQ(lives.Data(LivesRules{}, kT0 + 5000 * 1000).unlimitedLivesDuration, 60);

    const std::int64_t day = 24LL * 60 * 60 * 1000;
    // The integer division drops the time of day; one day more is the next UTC midnight, 6400 s
    // after kT0.
    const std::int64_t midnight = (kT0 / day + 1) * day;
    lives.CountAd(midnight - 1);
    lives.CountAd(midnight - 1);
    EXPECT_EQ(lives.AdsOn(midnight - 1), 2);
    EXPECT_EQ(lives.AdsOn(midnight), 0) << "a new UTC day starts a new count";
    lives.CountAd(midnight);
    EXPECT_EQ(lives.AdsOn(midnight), 1);
}

class BackendLivesTest : public LocalBackendFixture {
protected:
    BackendLivesTest() { now_ = kT0; }

    Json Lives(const std::string& ticket) { return ResultOf(Function(ticket, "GetLivesData", Json())); }
    // The operation id stands for one attempt: repeating it after a success returns the first
    // answer, so a further consumption needs a new id.
    Json Consume(const std::string& ticket, Json amount, const std::string& operation) {
        return ResultOf(Function(ticket, "ConsumeLives", {{"amount", amount}, {"operationUid", operation}}));
    }
    Json Ad(const std::string& ticket, const std::string& placement, const std::string& operation) {
        return ResultOf(Function(ticket, "AdVideoWatchedAddLives", {{"adPlacement", placement}, {"operationUid", operation}}));
    }
    Json InventoryOf(const std::string& ticket) {
        const auto answer = Call("GetUserInventory", "{}", ticket);
        return answer.Succeeded() ? *answer.Data : Json();
    }
};

TEST_F(BackendLivesTest, ConsumingLivesIsAnsweredOnceAndRefusalsAreNotKept) {
    const std::string ticket = SignIn();
    EXPECT_EQ(Lives(ticket)["amount"], 5) << "a new player has full lives";

    // Refusals: nothing taken, nothing kept, so the same id later serves a valid request.
    for (const Json& amount : {Json(0), Json(-1), Json(6)}) {
        // 0 and -1 are not amounts to take, and 6 is more than the 5 lives held. They are answered
        // with actionResult false and the unchanged lives, not with an error.
        SCOPED_TRACE(amount.dump());
        const Json refused = Consume(ticket, amount, "ConsumeLives_a");
        EXPECT_FALSE(refused["actionResult"].get<bool>());
        EXPECT_EQ(refused["livesData"]["amount"], 5);
    }
    // An amount of the wrong type is an error with code 400 rather than a refused result, so the
    // Error is read here instead of the function's answer.
    EXPECT_EQ(Function(ticket, "ConsumeLives", {{"amount", "one"}, {"operationUid", "ConsumeLives_a"}}).Error->HttpCode, 400);

    const Json taken = Consume(ticket, 1, "ConsumeLives_a");
    EXPECT_TRUE(taken["actionResult"].get<bool>());
    EXPECT_EQ(taken["livesData"]["amount"], 4);
    EXPECT_EQ(taken["livesData"]["secondsToNextLife"], 1800);

    // The retry gets the first answer and takes nothing more.
    now_ += 10 * 1000;
    // The first answer is repeated whole, with its 1800 s to the next life, although a fresh read
    // 10 s later gives 1790.
    EXPECT_EQ(Consume(ticket, 1, "ConsumeLives_a"), taken);
    EXPECT_EQ(Lives(ticket)["amount"], 4);
    EXPECT_EQ(Lives(ticket)["secondsToNextLife"], 1790);

    // Lives regenerate up to now on every read, and a win's answer tells the same.
    EXPECT_TRUE(Consume(ticket, 4, "ConsumeLives_b")["actionResult"].get<bool>());
    EXPECT_FALSE(Consume(ticket, 1, "ConsumeLives_c")["actionResult"].get<bool>()) << "no lives left";
    // The recharge began at kT0, and the later take did not restart it. After 1810 s one of five
    // lives is back and four are missing, so full lives are 1790 + 3 * 1800 = 7190 s away.
    now_ = kT0 + kLifeMs + 10 * 1000;  // one life back, the next one 10 s along
    const Json won = ResultOf(Function(ticket, "LevelCompleted",
                                       {{"levelId", "L1"}, {"starsEarned", 1}, {"operationUid", "levelCompleted_P_L1_0"}}));
    EXPECT_EQ(won["livesData"], Lives(ticket));
    EXPECT_EQ(won["livesData"]["amount"], 1);
    EXPECT_EQ(won["livesData"]["secondsToFullLives"], 4 * 1800 - 10);

    // The inventory's LV and its recharge agree with the lives record.
    const Json inventory = InventoryOf(ticket);
    EXPECT_EQ(inventory["VirtualCurrency"]["LV"], 1);
    EXPECT_EQ(inventory["VirtualCurrencyRechargeTimes"]["LV"]["SecondsToRecharge"], Lives(ticket)["secondsToNextLife"]);
    // An absolute time in milliseconds, unlike SecondsToRecharge: now plus the 1790 s left of the
    // running period.
    EXPECT_EQ(inventory["VirtualCurrencyRechargeTimes"]["LV"]["RechargeTime"], now_ + (1800 - 10) * 1000);
    EXPECT_EQ(inventory["VirtualCurrencyRechargeTimes"]["LV"]["RechargeMax"], 5);
}

// The clock stands still until the day change, so up to there lives come back through ads alone.
TEST_F(BackendLivesTest, AdRewardsNeedTheOutOfLivesPlacementAndStayWithinTheDailyAndLivesCaps) {
    const std::string ticket = SignIn();
    const std::string placement = "Quillaby_Rewarded_OutOfLives";
    EXPECT_EQ(Ad(ticket, placement, "ad_full")["amount"], 5) << "full lives: no reward";
    ASSERT_TRUE(Consume(ticket, 5, "ConsumeLives_all")["actionResult"].get<bool>());
    EXPECT_EQ(Ad(ticket, "Quillaby_Rewarded_Shop", "ad_other")["amount"], 0) << "another placement pays nothing";

    // Refused tries are not kept: the full-lives id pays once lives are missing.
    EXPECT_EQ(Ad(ticket, placement, "ad_full")["amount"], 1);
    EXPECT_EQ(Ad(ticket, placement, "ad_full")["amount"], 1) << "a retry pays nothing more";
    // With ad_full as the first ad, these four bring the day to five paid ads and the lives to 2,
    // 3, 4 and 5.
    for (int ad = 2; ad <= 5; ++ad) EXPECT_EQ(Ad(ticket, placement, "ad_" + std::to_string(ad))["amount"], ad);
    // Emptying the lives again shows that ad_6 is stopped by the daily count and not by full
    // lives.
    ASSERT_TRUE(Consume(ticket, 5, "ConsumeLives_again")["actionResult"].get<bool>());
    EXPECT_EQ(Ad(ticket, placement, "ad_6")["amount"], 0) << "five ads a day";

    // Rounds down to the start of the day, then adds one day and three hours. From 22:13:20 to
    // 03:00 is 17200 s, more than the 9000 s five lives need.
    now_ = (now_ / (24LL * 60 * 60 * 1000) + 1) * (24LL * 60 * 60 * 1000) + 3 * 3600 * 1000;  // 03:00 next day
    const Json nextDay = Ad(ticket, placement, "ad_7");
    EXPECT_EQ(nextDay["amount"], 5) << "the lives regenerated overnight; the cap holds";
    // Makes room for a reward: from 4 lives, ad_8 reaches 5 only if the five ads of the day before
    // no longer count.
    ASSERT_TRUE(Consume(ticket, 1, "ConsumeLives_day2")["actionResult"].get<bool>());
    EXPECT_EQ(Ad(ticket, placement, "ad_8")["amount"], 5) << "a new day, a new count";
}

TEST_F(BackendLivesTest, InitialisationAsksOldClientsToUpgradeAndGrantsTheStartOnce) {
    const std::string ticket = SignIn();
    // Parsing through InitializePlayerResult also checks the field names that record reads. The
    // checks are EXPECT because ASSERT works only in functions returning void; a failed parse
    // gives an empty record.
    const auto read = [&](const Json& argument) {
        const auto answer = Function(ticket, "InitializePlayer", argument);
        EXPECT_TRUE(answer.Succeeded());
        auto record = playfab::InitializePlayerResult::FromJson((*answer.Data)["FunctionResult"].dump());
        EXPECT_TRUE(record) << record.Error;
        return record ? *record.Record : playfab::InitializePlayerResult{};
    };
    // 1600000 and 1700000 lie on either side of the oldest client version the backend accepts.
    const auto old = read({{"clientVersion", 1600000}, {"catalogVersion", "main"}});
    EXPECT_TRUE(old.ClientNeedToBeUpgraded());
    EXPECT_FALSE(old.DataProcessed());
    EXPECT_EQ(InventoryOf(ticket)["VirtualCurrency"]["GE"], 0) << "an old client gets no grants";

    // The second round repeats the call for the same player: the coins must stay at 100 and the
    // stack at 2, not become 200 and 4.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const auto result = read({{"clientVersion", 1700000}, {"catalogVersion", "main"}});
        EXPECT_FALSE(result.ClientNeedToBeUpgraded());
        EXPECT_FALSE(result.MigrationNeeded());
        ASSERT_TRUE(result.DataProcessed());
        EXPECT_EQ(result.InitializationData().SecondsToDailyBonus(), 86400);
        ASSERT_TRUE(result.Inventory() && result.UserData() && result.UserReadOnlyData());
        EXPECT_EQ(result.Inventory()->VirtualCurrency.at("GE"), 100) << "coins granted once";
        EXPECT_EQ(result.Inventory()->VirtualCurrency.at("LV"), 5);
        ASSERT_EQ(result.Inventory()->Inventory.size(), 1u) << "one stacked instance per consumable";
        EXPECT_EQ(result.Inventory()->Inventory[0].ItemId, "ColorBombItem");
        EXPECT_EQ(result.Inventory()->Inventory[0].RemainingUses, 2);
    }

    ASSERT_TRUE(ResultOf(Function(ticket, "SetAgeGroup", {{"ageGroup", "A"}}))["actionResult"].get<bool>());
    const auto migrated = Function(ticket, "MigrateUserData", {{"clientVersion", 1700000}});
    auto migration = playfab::MigrateUserDataResult::FromJson((*migrated.Data)["FunctionResult"].dump());
    ASSERT_TRUE(migration) << migration.Error;
    EXPECT_TRUE(migration.Record->MigrationComplete());
    EXPECT_EQ(migration.Record->UserReadOnlyData()->Data.at("ageGroup").Value, "A");
    EXPECT_EQ(migration.Record->Inventory()->VirtualCurrency.at("GE"), 100);
    EXPECT_EQ(migration.Record->PlayerStatistics().size(), 8u);
}

TEST_F(BackendLivesTest, TheLoginHandsOutTheCombinedInfoAsAsked) {
    const std::string ticket = SignIn();
    // This setup gives the player coins, an item and two read-only values, so that the key filters
    // below have something to leave out.
    ASSERT_TRUE(ResultOf(Function(ticket, "InitializePlayer", {{"clientVersion", 1700000}}))["dataProcessed"].get<bool>());
    ASSERT_TRUE(ResultOf(Function(ticket, "SetAgeGroup", {{"ageGroup", "B"}}))["actionResult"].get<bool>());
    ASSERT_TRUE(ResultOf(Function(ticket, "SetPlayerName", {{"playerName", "Bea"}}))["actionResult"].get<bool>());

    const auto login = [&](const Json& asked) {
        const auto answer = Call("LoginWithCustomID", Json{{"CustomId", kGuid}, {"InfoRequestParameters", asked}}.dump());
        EXPECT_TRUE(answer.Succeeded());
        return answer.Succeeded() ? (*answer.Data)["InfoResultPayload"] : Json();
    };
    const Json nothing = login(Json::object());
    for (const char* part : {"UserInventory", "UserVirtualCurrency", "UserReadOnlyData", "TitleData", "PlayerStatistics",
                             "PlayerProfile", "UserData"}) {
        // A part not asked for is null, while a part asked for but without content is an empty
        // object, as UserData and TitleData show below.
        EXPECT_TRUE(nothing[part].is_null()) << part << " was not asked for";
    }
    const Json all = login({{"GetUserInventory", true}, {"GetUserVirtualCurrency", true}, {"GetUserData", true},
                            {"GetUserReadOnlyData", true}, {"UserReadOnlyDataKeys", {"playerName"}},
                            {"GetPlayerStatistics", true}, {"PlayerStatisticNames", {"TitleLevelNumber"}},
                            {"GetTitleData", true}, {"TitleDataKeys", {"missing"}}});
    EXPECT_EQ(all["UserInventory"].size(), 1u);
    EXPECT_EQ(all["UserVirtualCurrency"]["GE"], 100);
    EXPECT_EQ(all["UserVirtualCurrencyRechargeTimes"]["LV"]["RechargeMax"], 5);
    EXPECT_TRUE(all["UserData"].is_object() && all["UserData"].empty());
    // ageGroup was set as well, so a size of 1 shows that the key list narrows the answer.
    EXPECT_EQ(all["UserReadOnlyData"].size(), 1u) << "only the asked key";
    EXPECT_EQ(all["UserReadOnlyData"]["playerName"]["Value"], "Bea");
    ASSERT_EQ(all["PlayerStatistics"].size(), 1u);
    EXPECT_EQ(all["PlayerStatistics"][0]["StatisticName"], "TitleLevelNumber");
    EXPECT_TRUE(all["TitleData"].is_object() && all["TitleData"].empty());

    const auto readOnly = Call("GetUserReadOnlyData", Json{{"Keys", {"ageGroup"}}}.dump(), ticket);
    ASSERT_TRUE(readOnly.Succeeded());
    EXPECT_EQ((*readOnly.Data)["Data"].size(), 1u);
    EXPECT_EQ((*readOnly.Data)["Data"]["ageGroup"]["Value"], "B");
    const auto another = Call("GetUserReadOnlyData", Json{{"PlayFabId", "0123456789ABCDEF"}}.dump(), ticket);
    ASSERT_FALSE(another.Succeeded());
    EXPECT_EQ(another.Error->HttpCode, 400) << "another player's data is not handed out";
}

// The shipped content reads and cross-checks; each fault in content stops the start, naming it.
TEST(BackendContentTest, TheShippedContentIsSoundAndEachFaultIsNamed) {
    std::string error;
    const auto shipped = LoadBackendContent(std::string(QB_SOURCE_DIR) + "/content", error);
    ASSERT_TRUE(shipped) << error;
    EXPECT_EQ(shipped->rules.lives.maxLives, 5);
    EXPECT_EQ(shipped->rules.ads.adsPerDay, 5);
    EXPECT_FALSE(shipped->standardLevels.empty());

    // name goes into the trace, spoil changes one thing in a copy of the sound content, and named
    // is the text the message must contain.
    struct Case {
        const char* name;
        std::function<void(BackendContent&)> spoil;
        const char* named;
    };
    const std::vector<Case> faults = {
        {"unknown starting item", [](BackendContent& c) { c.rules.startingGrants.items["NoSuchItem"] = 1; }, "NoSuchItem"},
        {"bundle of nothing", [](BackendContent& c) {
             c.catalog.push_back(CatalogEntry("pack", "Bundle", {{"GE", 10}}, std::nullopt));
             c.catalog.back().Bundle = lib::backend::CatalogItemBundleInfo{{"Ghost"}, {}};
         }, "Ghost"},
        {"twice listed", [](BackendContent& c) { c.catalog.push_back(c.catalog.front()); }, "listed twice"},
        {"odd currency", [](BackendContent& c) { c.catalog.front().VirtualCurrencyPrices["XX"] = 1; }, "XX"},
        {"no lives", [](BackendContent& c) { c.rules.lives.maxLives = 0; }, "lives"},
        {"no levels", [](BackendContent& c) { c.standardLevels.clear(); }, "funnel"},
        {"empty name range", [](BackendContent& c) { c.rules.names.maxLength = 1; }, "name"},
        {"a named item missing", [](BackendContent& c) {
             std::erase_if(c.catalog, [](const auto& item) { return item.ItemId == "outoflives_ExtraLives"; });
         }, "outoflives_ExtraLives"},
        {"a store of nothing", [](BackendContent& c) { c.stores.push_back({"Extra", {lib::backend::StoreItem{"Ghost", {}, "", 0}}}); },
         "Ghost"},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        BackendContent content = *shipped;
        fault.spoil(content);
        // The finding comes back as text. The same content then goes to the LocalBackend
        // constructor, which has to throw, so content changed after loading is refused as well.
        const std::string found = CheckBackendContent(content);
        EXPECT_NE(found.find(fault.named), std::string::npos) << found;
        auto store = BackendStore::Open(":memory:", error);
        ASSERT_TRUE(store) << error;
        EXPECT_THROW(LocalBackend(*store, {}, content), std::invalid_argument) << "the backend refuses it too";
    }
}

TEST(BackendContentTest, AMistypedRuleAMissingFileOrAnUnknownNamedItemStopsTheStartNamingIt) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("qb_backend_content_" + std::to_string(::getpid()));
    const std::filesystem::path shipped = std::string(QB_SOURCE_DIR) + "/content";
    // Clears what an aborted run may have left, since copy_file fails when the target file exists.
    std::filesystem::remove_all(folder);
    for (const char* file : {"server/rules.json", "server/catalog.json", "server/stores.json", "commons_levels/main.json",
                             "commons_config/DesperateBuyConfiguration.json"}) {
        std::filesystem::create_directories((folder / file).parent_path());
        std::filesystem::copy_file(shipped / file, folder / file);
    }
    std::string error;
    ASSERT_TRUE(LoadBackendContent(folder.string(), error)) << error;

    // The temporary stream truncates the file and closes it at the end of the statement, so the
    // loader reads the complete new text. maxLife is a misspelt key and is reported with its path
    // inside the rules.
    std::ofstream(folder / "server/rules.json") << R"({"lives": {"maxLife": 9}})";
    EXPECT_FALSE(LoadBackendContent(folder.string(), error));
    EXPECT_NE(error.find("lives.maxLife"), std::string::npos) << error;

    std::ofstream(folder / "server/rules.json") << R"({"lives": {"maxLives": "many"}})";
    EXPECT_FALSE(LoadBackendContent(folder.string(), error));
    EXPECT_NE(error.find("rules.json"), std::string::npos) << error;

    // This also puts sound rules back in place, so the next two failures come from the other
    // files.
    std::ofstream(folder / "server/rules.json") << R"({"lives": {"maxLives": 3}})";
    const auto sound = LoadBackendContent(folder.string(), error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(sound->rules.lives.maxLives, 3);
    EXPECT_EQ(sound->rules.lives.secondsPerLife, 1800) << "an absent rule keeps its authored value";

    // The value lists two ids separated by a comma, and the second has to turn up in the message,
    // so checking the first alone is not enough.
    std::ofstream(folder / "commons_config/DesperateBuyConfiguration.json")
        << R"({"extraBubblesItems": "continue_bubbles_1, continue_bubbles_9", "timeExtenderItems": ""})";
    EXPECT_FALSE(LoadBackendContent(folder.string(), error));
    EXPECT_NE(error.find("continue_bubbles_9"), std::string::npos) << error;

    // The configuration above is still spoiled, yet the message must name the absent store list,
    // so an unknown item does not hide a missing file.
    std::filesystem::remove(folder / "server/stores.json");
    EXPECT_FALSE(LoadBackendContent(folder.string(), error));
    EXPECT_NE(error.find("stores.json is missing"), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kq::qb::services

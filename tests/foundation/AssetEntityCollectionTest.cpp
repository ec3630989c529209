/*
 * Checks how an authored list of entities becomes a collection that can be searched by ID, by
 * component kind or by predicate. Each text goes through the class registry, as an asset would:
 * the registry finds the class by asset name, creates it and fills it from JSON. Duplicates and
 * unknown kinds are dropped with a warning, while a value of the wrong type makes the whole read
 * fail with a path to it. The log sink and the error string of the fixture hold these two
 * outcomes.
 */
#include "foundation/assetentities/AssetEntityCollection.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "foundation/assetentities/AssetEntityCollectionNames.hpp"
#include "foundation/configuration/ConfigurationClasses.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "platform/engine/Log.hpp"

namespace {

using namespace kq::lib::assetentities;
using kq::lib::configuration::IConfiguration;
using kq::lib::registry::ClassRegistry;
using kq::lib::serialization::Json;

class AssetEntityCollectionTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the registry can be filled here although
    // it is declared further down.
    AssetEntityCollectionTest() { kq::lib::configuration::RegisterFoundationConfigurations(registry); }

    // The collection as the asset factory reads an authored asset, or null with the error.
    std::shared_ptr<AssetEntityCollection> Read(const char* text) {
        const auto* entry = registry.FindAsset(AssetEntityCollectionNames::PLAYFAB_ITEMS);
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and the early return follows by hand.
        EXPECT_NE(entry, nullptr);
        if (entry == nullptr) return nullptr;
        auto config = registry.Create<IConfiguration>(entry->FullName);
        // Clears the message of an earlier Read in the same test, so a later check on the error
        // sees only this one.
        error.clear();
        if (!registry.Read<IConfiguration>(Json::parse(text), *config, error)) return nullptr;
        // The registry hands out the base type. The cast shares ownership with it and gives null
        // if the name was registered for another class.
        return std::dynamic_pointer_cast<AssetEntityCollection>(config);
    }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const auto& e : log.Entries()) out.push_back(e.message);
        return out;
    }

    ClassRegistry registry;
    engine::CaptureLogSink log;
    std::string error;
};

// Four entities are listed and three survive: the second "coins_1" repeats an ID. Of the seven
// components in the first two entities, five survive, because one repeats a kind and one has an
// unknown kind. "booster" has no components member at all and is still valid.
const char* kItems = R"({"entitiesList": [
    {"id": "coins_1", "components": [
        {"kind": "ShopImage", "sprite": "coins_1_shop"},
        {"kind": "ShopItemPrefab", "prefabName": "ShopEntryCoins"},
        {"kind": "ShopImage", "sprite": "coins_1_other"}]},
    {"id": "chest_gold", "components": [{"kind": "ShopRewardImage", "sprite": "chest_gold_reward"},
                                        {"kind": "DailyQuestRewardIcon", "sprite": "chest_quest"},
                                        {"kind": "CollectionEventRewardIcon", "sprite": "chest_event"},
                                        {"kind": "FancyGlow", "sprite": "x"}]},
    {"id": "coins_1", "components": [{"kind": "ShopRewardImage", "sprite": "late"}]},
    {"id": "booster"}]})";

TEST_F(AssetEntityCollectionTest, LooksEntitiesUpByIdWithTheFirstOfAnIdWinning) {
    const auto items = Read(kItems);
    ASSERT_TRUE(items) << error;
    EXPECT_EQ(items->Get("no_such_item"), nullptr);

    const AssetEntity* coins = items->Get("coins_1");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->GetComponent<ShopImage>()->Sprite(), "coins_1_shop");  // the first of a kind is kept
    EXPECT_EQ(coins->GetComponent<ShopItemPrefab>()->PrefabName(), "ShopEntryCoins");
    EXPECT_EQ(coins->GetComponent<ShopRewardImage>(), nullptr);  // the later "coins_1" was skipped
    EXPECT_EQ(coins->Components().size(), 2u);

    const AssetEntity* chest = items->Get("chest_gold");
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->GetComponent<ShopImage>(), nullptr);  // only a ShopRewardImage: no ShopImage
    EXPECT_EQ(chest->GetComponent<ShopRewardImage>()->Sprite(), "chest_gold_reward");
    EXPECT_EQ(chest->GetComponent<DailyQuestRewardIcon>()->Sprite(), "chest_quest");
    EXPECT_EQ(chest->GetComponent<CollectionEventRewardIcon>()->Sprite(), "chest_event");
    EXPECT_EQ(chest->GetComponent<SpriteAssetEntityComponent>(), nullptr);  // exact kind only
    EXPECT_EQ(chest->Components().size(), 3u);                            // the unknown kind is skipped

    const auto warnings = Warnings();
    const auto logged = [&](const std::string& text) {
        return std::count(warnings.begin(), warnings.end(), text);
    };
    // Each count is exactly 1 although three lookups have run by now, so a problem must not be
    // reported again by every Get.
    EXPECT_EQ(logged("Duplicated entity ID in asset entity collection: coins_1"), 1);
    EXPECT_EQ(logged("Asset entity coins_1 has a second component of kind ShopImage; the first one is kept"), 1);
    EXPECT_EQ(logged("Asset entity chest_gold: unknown component kind FancyGlow is skipped"), 1);
}

TEST_F(AssetEntityCollectionTest, PredicateLookupsKeepInsertionOrderAndWalkAnew) {
    const auto items = Read(kItems);
    ASSERT_TRUE(items);
    const auto ids = [](const AssetEntityCollection::Sequence& sequence) {
        std::vector<std::string> out;
        for (const AssetEntity& entity : sequence) out.push_back(entity.Id());
        return out;
    };
    EXPECT_EQ(ids(items->Get()), (std::vector<std::string>{"coins_1", "chest_gold", "booster"}));
    // "coins_1" passes by its ShopImage and "chest_gold" by its ShopRewardImage; "booster" has
    // neither and drops out.
    const auto withShopArt = items->Get([](const AssetEntity& e) { return e.GetComponent<ShopImage>() != nullptr ||
                                                                         e.GetComponent<ShopRewardImage>() != nullptr; });
    EXPECT_EQ(ids(withShopArt), (std::vector<std::string>{"coins_1", "chest_gold"}));

    // The same sequence sees the collection as it is when it is walked.
    std::vector<AssetEntity> replaced = {AssetEntity("booster"), AssetEntity("coins_9")};
    // Taken before the list is replaced and walked after it. "coins_9" is in the new list only, so
    // finding it proves that the sequence holds no snapshot.
    const auto all = items->Get();
    items->SetEntitiesList(std::move(replaced));
    EXPECT_EQ(ids(all), (std::vector<std::string>{"booster", "coins_9"}));
}

TEST_F(AssetEntityCollectionTest, CopiesThroughTheRegistryKeepEveryEntityAndBadValuesAreRefused) {
    const auto items = Read(kItems);
    ASSERT_TRUE(items);
    // Writing and then reading into an empty object is how a copy is made, so a component that
    // loses a field on either side shows up here.
    const auto written = registry.Write<IConfiguration>(*items);
    ASSERT_TRUE(written);
    auto copy = std::make_shared<AssetEntityCollection>();
    ASSERT_TRUE(registry.Read<IConfiguration>(*written, *copy, error)) << error;
    ASSERT_NE(copy->Get("chest_gold"), nullptr);
    EXPECT_EQ(copy->Get("chest_gold")->GetComponent<CollectionEventRewardIcon>()->Sprite(), "chest_event");
    EXPECT_EQ(copy->Get("coins_1")->GetComponent<ShopImage>()->Sprite(), "coins_1_shop");
    // Different addresses show that the copy owns its own entities instead of sharing those of the
    // source.
    EXPECT_NE(copy->Get("coins_1"), items->Get("coins_1"));

    EXPECT_FALSE(Read(R"({"entitiesList": [{"id": "a", "components": [{"kind": "ShopImage", "sprite": 3}]}]})"));
    // The message gives the path from the root with indices counted from 0, then the expected and
    // the found type, so an author can locate the value.
    EXPECT_EQ(error, "entitiesList[0].components[0].sprite: expected a text, found number");
    EXPECT_FALSE(Read(R"({"entitiesList": {"id": "a"}})"));
    EXPECT_EQ(error, "entitiesList: expected a list, found object");
}

}  // namespace

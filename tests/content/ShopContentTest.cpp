/*
 * Cross-checks the shop's content files by product id. The fixture's constructor loads the backend
 * content and the store's price file into two maps keyed by that id. The tests compare the maps in
 * both directions, then look up the item ids of the active stores and of the offers among the shop
 * items. GoogleTest builds a new fixture for each test, so the content is loaded again every time.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "backend/shop/Offers.hpp"
#include "backend/shop/ShopConfiguration.hpp"
#include "backend/shop/ShopItems.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "services/backend/BackendContent.hpp"
#include "services/fakestore/FakeStore.hpp"

namespace {
using Json = nlohmann::json;
namespace shop = kq::lib::shop;

Json ReadJson(const std::string& relative) {
    std::ifstream in(std::string(QB_SOURCE_DIR) + "/" + relative);
    // With exceptions off, a missing or malformed file gives a discarded value instead of a throw,
    // so callers have to check the result.
    return Json::parse(in, nullptr, false);
}

// The shop's store products as the backend serves them, with the store's price table and the
// shop's configuration and offers: each must name what the others hold.
class ShopContentTest : public ::testing::Test {
protected:
    ShopContentTest() {
        std::string error;
        auto content = kq::qb::services::LoadBackendContent(std::string(QB_SOURCE_DIR) + "/content", error);
        // ASSERT_* returns from the function and so can't be used in a constructor; a failed load
        // is recorded here and leaves shopItems_ empty.
        EXPECT_TRUE(content) << error;
        if (content) backend_ = std::move(*content);
        auto products = kq::qb::services::LoadStoreProducts(std::string(QB_SOURCE_DIR) + "/content/server/store-products.json", error);
        EXPECT_TRUE(products) << error;
        for (const auto& product : products.value_or(std::vector<kq::qb::services::StoreProduct>{})) prices_[product.productId] = product.price;
        for (const auto& item : backend_.catalog) {
            // Stores and offers are checked against this map, so the id of a catalog item of
            // another class counts as unknown.
            if (item.ItemClass == "InAppPurchase") shopItems_[item.ItemId] = item;
        }
    }
    kq::qb::services::BackendContent backend_;
    std::map<std::string, std::string> prices_;
    std::map<std::string, kq::lib::backend::CatalogItem> shopItems_;
};

TEST_F(ShopContentTest, EveryStoreProductIsPricedAndEveryPriceIsAStoreProduct) {
    ASSERT_FALSE(shopItems_.empty());
    for (const auto& [id, item] : shopItems_) {
        EXPECT_TRUE(prices_.count(id)) << id << " has no price in the store";
        EXPECT_FALSE(item.CustomData.empty()) << id << " has no shop data";
        EXPECT_TRUE(item.Bundle) << id << " grants nothing";
        // Unreadable custom data would silently give the defaults.
        EXPECT_TRUE(kq::lib::serialization::JsonRecord::FromJson<shop::ShopItemPlayFabCustomData>(item.CustomData)) << id;
    }
    // The loop above can't notice a price whose product has left the catalog; this one does.
    for (const auto& [id, price] : prices_) EXPECT_TRUE(shopItems_.count(id)) << id << " is priced but no store product";
    std::set<std::string> tags;
    for (const auto& [id, item] : shopItems_) tags.insert(item.Tags.begin(), item.Tags.end());
    for (const char* tag : {"OneTimeBuy", "OneTimePerScheduleBuy", "powerup", "UnlimitedLives"}) {
        EXPECT_TRUE(tags.count(tag)) << "no store product is tagged " << tag;
    }
}

TEST_F(ShopContentTest, EveryActiveStoreIsServedAndSellsStoreProducts) {
    const auto configuration =
        kq::lib::serialization::JsonRecord::FromJson<shop::ShopConfiguration>(ReadJson("content/commons_config/ShopConfiguration.json").dump());
    ASSERT_TRUE(configuration);
    ASSERT_FALSE(configuration->activeStores.empty());
    for (const auto& active : configuration->activeStores) {
        const auto store = std::find_if(backend_.stores.begin(), backend_.stores.end(),
                                        [&](const auto& served) { return served.StoreId == active.storeID; });
        // Has to be an ASSERT, because the iterator is dereferenced right below.
        ASSERT_NE(store, backend_.stores.end()) << active.storeID << " is not served";
        for (const auto& entry : store->Store) EXPECT_TRUE(shopItems_.count(entry.ItemId)) << entry.ItemId;
    }
}

TEST_F(ShopContentTest, EveryOfferNamesAShopItemAndEveryDiscountIsOne) {
    const Json titleData = ReadJson("content/server/title-data.json");
    ASSERT_TRUE(titleData.is_object());
    std::vector<Json> offers;
    // JSON inside JSON: the title data's value is a string holding a document, and each entry's
    // data is a string holding the offer itself.
    const Json conditional = Json::parse(titleData[shop::ConditionalOffersShopConfiguration::FullName].get<std::string>());
    for (const auto& entry : conditional["configuration"]) offers.push_back(Json::parse(entry["data"].get<std::string>()));
    const Json scheduled = Json::parse(titleData["KQ.Lib.Shop.Schedulables.ScheduledShopOffersSchedule"].get<std::string>());
    for (const auto& entry : scheduled["schedule"]) offers.push_back(Json::parse(entry["data"].get<std::string>()));
    // One total over both lists: adding or removing an offer in either means changing this number.
    // It also keeps the loop below from passing on no offers.
    ASSERT_EQ(offers.size(), 2u);
    for (const auto& offer : offers) {
        EXPECT_TRUE(shopItems_.count(offer["catalogItemID"].get<std::string>())) << offer.dump();
        // The discount is optional: an absent key and an empty string both skip the lookup.
        const std::string discount = offer.value("discountItemID", "");
        if (!discount.empty()) {
            EXPECT_TRUE(shopItems_.count(discount)) << offer.dump();
        }
    }
}

}  // namespace

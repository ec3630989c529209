/*
 * Checks the list of asset bundles as JSON text and as a lookup table, and the fixed set of bundle
 * names. A list goes out through ToJson and comes back through FromJson, whose result tests as
 * false on bad input and then leaves a message in the caller's string. The comma-separated files
 * of an entry are queried as a set. The enum test at the end ties each bundle value to its name in
 * both directions.
 */
#include <gtest/gtest.h>

#include "foundation/assets/AssetBundleEnum.hpp"
#include "foundation/assets/AssetBundlesList.hpp"

namespace kq::lib::assetbundles {
namespace {

TEST(AssetBundlesListTest, JsonKeepsTheFieldNamesInDeclarationOrder) {
    AssetBundlesList list;
    list.Version = 1700000;
    AssetBundleInfo info("commons_config");
    info.BundleHash = "0123456789abcdef0123456789abcdef";
    info.BundleSizeInKB = 3;
    info.BundleFileList = "a,b";
    info.IsStoredInStreamingAssets = true;
    list.AssetBundlesInList.push_back(info);
    // The whole text is compared, so the member order, the lack of spaces and the default Platform
    // of "None" are all part of the format.
    EXPECT_EQ(list.ToJson(),
              R"({"Version":1700000,"Platform":"None","AssetBundlesInList":[{"BundleName":"commons_config",)"
              R"("BundleHash":"0123456789abcdef0123456789abcdef","BundleSizeInKB":3,"BundleFileList":"a,b",)"
              R"("IsStoredInStreamingAssets":true}]})");
    const auto back = AssetBundlesList::FromJson(list.ToJson());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->AssetBundlesInList.size(), 1u);
    EXPECT_EQ(back->AssetBundlesInList[0].ToString(),
              "Bundle [ Name: commons_config | Hash: 0123456789abcdef0123456789abcdef | SizeInKB: 3 | FileList: a,b ]");
    EXPECT_TRUE(back->AssetBundlesInList[0].IsStoredInStreamingAssets);
}

TEST(AssetBundlesListTest, MissingMembersKeepDefaultsAndWrongTypesFail) {
    const auto sparse = AssetBundlesList::FromJson(R"({"AssetBundlesInList":[{"BundleName":"metagame"}],"Extra":1})");
    ASSERT_TRUE(sparse);
    EXPECT_EQ(sparse->Platform, "None");
    // A size the text leaves out stays -1, so it cannot be mistaken for a bundle of 0 KB.
    EXPECT_EQ(sparse->AssetBundlesInList[0].BundleSizeInKB, -1);
    EXPECT_TRUE(sparse->AssetBundlesInList[0].BundleFilesSet().empty());
    // The first two are not complete JSON. The others parse but have the wrong shape: an array as
    // root, a number as name, an object as list, a text as version.
    for (const char* bad : {"", "{", "[]", R"({"AssetBundlesInList":[{"BundleName":5}]})",
                            R"({"AssetBundlesInList":{}})", R"({"Version":"one"})"}) {
        std::string error;
        EXPECT_FALSE(AssetBundlesList::FromJson(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(AssetBundlesListTest, LookupsByNameAndFileSet) {
    AssetBundlesList list;
    AssetBundleInfo first("commons_ui");
    first.BundleFileList = "Button,Popup";
    AssetBundleInfo second("commons_ui");
    list.AssetBundlesInList = {first, second};
    // Both entries share the name, and the result must point at the first one inside the list
    // itself, not at a copy.
    EXPECT_EQ(list.GetAssetBundleInfo("commons_ui"), &list.AssetBundlesInList[0]);
    EXPECT_EQ(list.GetAssetBundleInfo(""), nullptr);
    EXPECT_EQ(list.GetAssetBundleInfo("COMMONS_UI"), nullptr);
    const auto& set = list.AssetBundlesInList[0].BundleFilesSet();
    EXPECT_EQ(set.size(), 2u);
    EXPECT_TRUE(set.contains("Popup"));
    EXPECT_FALSE(set.contains("Button,Popup"));
}

TEST(AssetBundleEnumTest, NamesRoundTripInValueOrder) {
    int expected = 0;
    for (const auto bundle : kAllAssetBundles) {
        // The array has to start at 0 and run without gaps, so a new enumerator must go into the
        // array at the place of its value.
        EXPECT_EQ(static_cast<int>(bundle), expected++);
        EXPECT_EQ(ParseAssetBundleEnum(AssetBundleName(bundle)), bundle);
    }
    EXPECT_EQ(AssetBundleName(AssetBundleEnum::commons_ui_scenes), "commons_ui_scenes");
    EXPECT_EQ(ParseAssetBundleEnum("Metagame"), std::nullopt);
    EXPECT_EQ(ParseAssetBundleEnum("../metagame"), std::nullopt);
}

}  // namespace
}  // namespace kq::lib::assetbundles

/*
 * Runs the content packer on small trees built in a temporary folder and checks the bundles,
 * version lists and copied resources it writes, or the refusal it returns. The fixture points the
 * content folder and the output folders at that temporary folder; a test then writes content
 * files, calls PackContent and reads the results back from disk. The last test starts the built
 * executable through the shell instead and looks at its exit code and error output.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/assets/AssetBundleFile.hpp"
#include "foundation/assets/BundleHash.hpp"
#include "tests/foundation/TempFolder.hpp"
#include "tools/packer/ContentPacker.hpp"

namespace kq::qb::tools {
namespace {
namespace fs = std::filesystem;
using lib::assetbundles::AssetBundleFile;
using lib::assetbundles::AssetBundlesList;

// Both version lists are compared with this array by index, so its order has to be the packer's
// own. The order is not alphabetical: commons_grulks stands after commons_loca. A bundle added to
// the packer also changes the sizes of 10 written in the tests.
constexpr const char* kTenBundles[] = {"bubbleshooter", "commons_audio",     "commons_config", "commons_levels",
                                       "commons_loca",  "commons_grulks",    "commons_ui",     "commons_ui_scenes",
                                       "commons_visual", "metagame"};

// Binary mode and stream-buffer iterators keep zeros, line ends and spaces as they are, which the
// hash and size checks depend on.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ContentPackerTest : public ::testing::Test {
protected:
    // Creates only the content folder. The output folders are left for the packer to make, so
    // their absence after a refusal shows that nothing was written.
    void SetUp() override {
        root_ = temp_.Path();
        settings_.contentDirs = {root_ / "content"};
        settings_.appFilesDir = root_ / "appfiles";
        settings_.objectStoreDir = root_ / "objectstore";
        settings_.resourcesDir = root_ / "resources";
        settings_.endpoint = "objectstore://" + (root_ / "objectstore").string();
        fs::create_directories(settings_.contentDirs[0]);
    }

    // The stream is a temporary that closes at the end of its statement, so the text is in the
    // file before PackContent runs. A second call with the same path replaces the text.
    void Write(const std::string& relative, const std::string& text) {
        const fs::path path = settings_.contentDirs[0] / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    fs::path StoreFolder() const { return root_ / "objectstore/kinglequarry-drp/assetbundles/store/linux/1700000"; }
    fs::path AppFolder() const { return root_ / "appfiles/linux"; }

    testing_support::TempFolder temp_;
    fs::path root_;
    PackSettings settings_;
};

// Bundles without content here, such as commons_audio, must still be written and listed, which is
// why ten are expected although only three get files.
TEST_F(ContentPackerTest, PacksTenBundlesIntoTheAppFilesAndTheObjectStore) {
    Write("commons_config/LevelConfig.json", R"({"rows":12})");
    Write("commons_config/nested/deeper/ScoringConfiguration.json", "{}");
    Write("commons_loca/english.txt", "hello");
    // The explicit length of 6 keeps the zero byte inside the string; built from the literal alone
    // it would end after the four bytes before that zero.
    Write("commons_visual/bubble_red.png", std::string("\x89PNG\0\x01", 6));
    Write("commons_visual/.gitkeep", "");
    Write("server/catalogue.json", "not even json");  // read by path, never packed
    Write("autoplay/tasks.json", "[]");
    Write("art/recipe_sprites.json", "{}");  // drawn by the art tool, never packed itself

    const PackResult result = PackContent(settings_);
    ASSERT_TRUE(result.ok) << result.error;

    const auto store = AssetBundlesList::FromJson(ReadText(StoreFolder() / "assetbundleversions.json"));
    const auto app = AssetBundlesList::FromJson(ReadText(AppFolder() / "assetbundleversions.json"));
    ASSERT_TRUE(store && app);
    ASSERT_EQ(store->AssetBundlesInList.size(), 10u);
    ASSERT_EQ(app->AssetBundlesInList.size(), 10u);
    EXPECT_EQ(store->Version, 1700000);
    for (size_t i = 0; i < 10; ++i) {
        const auto& s = store->AssetBundlesInList[i];
        const auto& a = app->AssetBundlesInList[i];
        EXPECT_EQ(s.BundleName, kTenBundles[i]);
        EXPECT_EQ(a.BundleName, kTenBundles[i]);
        EXPECT_FALSE(s.IsStoredInStreamingAssets);
        EXPECT_TRUE(a.IsStoredInStreamingAssets);
        EXPECT_EQ(s.BundleHash, a.BundleHash);
        EXPECT_EQ(s.BundleFileList, a.BundleFileList);
        // The same bytes in both places, and the hash is the file's.
        const std::string bytes = ReadText(StoreFolder() / s.BundleName);
        EXPECT_EQ(bytes, ReadText(AppFolder() / a.BundleName));
        EXPECT_EQ(lib::assetbundles::ComputeBundleHash(std::vector<std::uint8_t>(bytes.begin(), bytes.end())), s.BundleHash);
        // Sizes are rounded up to whole KB: 1 byte gives (1 + 1023) / 1024 = 1, 1024 bytes still
        // give 1, and 1025 give 2.
        EXPECT_EQ(s.BundleSizeInKB, static_cast<std::int64_t>((bytes.size() + 1023) / 1024));
    }
    // Asset names lose their folders and extension, so nested/deeper/ScoringConfiguration.json is
    // listed by its bare name. Names are joined with commas, and a bundle without assets has an
    // empty list.
    EXPECT_EQ(store->GetAssetBundleInfo("commons_config")->BundleFileList, "LevelConfig,ScoringConfiguration");
    EXPECT_EQ(store->GetAssetBundleInfo("commons_audio")->BundleFileList, "");
    for (const auto& entry : store->AssetBundlesInList) {
        EXPECT_FALSE(entry.BundleFilesSet().contains("catalogue")) << "server/ is not packed";
        EXPECT_FALSE(entry.BundleFilesSet().contains("tasks")) << "autoplay/ is not packed";
        EXPECT_FALSE(entry.BundleFilesSet().contains("recipe_sprites")) << "art/ is not packed";
    }

    const auto visual = AssetBundleFile::OpenFile(AppFolder() / "commons_visual");
    ASSERT_NE(visual, nullptr);
    ASSERT_NE(visual->Find("bubble_red"), nullptr);
    EXPECT_EQ(visual->Find("bubble_red")->kind, lib::assetbundles::AssetKind::Bytes);
    EXPECT_EQ(visual->Text("bubble_red"), std::string("\x89PNG\0\x01", 6));
    const auto loca = AssetBundleFile::OpenFile(AppFolder() / "commons_loca");
    ASSERT_NE(loca, nullptr);
    EXPECT_EQ(loca->Find("english")->kind, lib::assetbundles::AssetKind::Text);

    const auto configuration = nlohmann::json::parse(ReadText(root_ / "resources/AssetBundleServiceConfiguration.asset"));
    EXPECT_EQ(configuration["amazonS3Url"], settings_.endpoint);
    EXPECT_EQ(configuration["AmazonS3BucketName"], "kinglequarry-drp");
    EXPECT_EQ(configuration["maxAssetBundleCacheSizeInMB"], 250);
    EXPECT_EQ(configuration["ConsecutiveLoads"], 1);
    EXPECT_EQ(configuration["MaxNumberOfRetries"], 5);
    EXPECT_EQ(configuration["LoadFromStreamingAssetsInDevEnvironment"], true);
    EXPECT_EQ(configuration["bundlesToCheckOnlineOnTheFirstLoad"], nlohmann::json::array({2, 3}));
}

// Files under content/resources go to resourcesDir under their own names. They must neither appear
// as a bundle in the list nor slip into another bundle such as commons_ui.
TEST_F(ContentPackerTest, ResourcesAreCopiedBesideTheConfigurationAndNotPacked) {
    Write("commons_ui/Popup.json", "{}");
    Write("resources/BootStoryboard.json", R"({"name":"Boot"})");
    const PackResult result = PackContent(settings_);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(ReadText(root_ / "resources/BootStoryboard.json"), R"({"name":"Boot"})");
    EXPECT_EQ(result.list.GetAssetBundleInfo("resources"), nullptr);
    const auto ui = AssetBundleFile::OpenFile(AppFolder() / "commons_ui");
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->Find("BootStoryboard"), nullptr);
}

TEST_F(ContentPackerTest, StoreOnlyPublishesOneChangedBundleAndNothingElse) {
    Write("commons_levels/level_1.json", R"({"id":1})");
    ASSERT_TRUE(PackContent(settings_).ok);
    const auto before = AssetBundlesList::FromJson(ReadText(StoreFolder() / "assetbundleversions.json"));

    Write("commons_levels/level_1.json", R"({"id":1,"rows":9})");
    PackSettings storeOnly = settings_;
    storeOnly.storeOnly = true;
    storeOnly.objectStoreDir = root_ / "published";
    storeOnly.appFilesDir.clear();
    storeOnly.resourcesDir.clear();
    // The first pack created this folder; removing it makes the check below show what the second
    // pack does.
    fs::remove_all(root_ / "resources");
    const PackResult result = PackContent(storeOnly);
    ASSERT_TRUE(result.ok) << result.error;

    EXPECT_FALSE(fs::exists(root_ / "resources")) << "store-only writes no configuration";
    const auto after = AssetBundlesList::FromJson(
        ReadText(root_ / "published/kinglequarry-drp/assetbundles/store/linux/1700000/assetbundleversions.json"));
    ASSERT_TRUE(before && after);
    for (size_t i = 0; i < 10; ++i) {
        const bool changed = before->AssetBundlesInList[i].BundleHash != after->AssetBundlesInList[i].BundleHash;
        // Compares two truths, so it fails both when commons_levels keeps its hash and when
        // another bundle gets a new one. That second half needs packing to be repeatable:
        // unchanged content has to give the same hash.
        EXPECT_EQ(changed, after->AssetBundlesInList[i].BundleName == "commons_levels") << kTenBundles[i];
        EXPECT_FALSE(after->AssetBundlesInList[i].IsStoredInStreamingAssets);
    }
    // The app's copy is untouched.
    const auto app = AssetBundlesList::FromJson(ReadText(AppFolder() / "assetbundleversions.json"));
    EXPECT_EQ(app->GetAssetBundleInfo("commons_levels")->BundleHash, before->GetAssetBundleInfo("commons_levels")->BundleHash);
}

// Each case is a small content tree with a part of the message expected for it. Names are judged
// without the extension: x...json has the stem x.., which ends in two dots. A comma cannot be
// allowed because it separates the names in BundleFileList. In the entity case the first and third
// components are both ShopImage, while ShopRewardImage between them counts as another kind.
TEST_F(ContentPackerTest, RefusesBadContentAndWritesNothing) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        const char* message;  // part of the refusal
    };
    const std::vector<Case> cases = {
        {"folder that is no bundle", {{"commons_sounds/a.wav", "x"}}, "content/commons_sounds is no bundle folder"},
        {"bundle name in another case", {{"Metagame/a.txt", "x"}}, "content/Metagame is no bundle folder"},
        {"loose file at the top", {{"readme.txt", "x"}}, "content/readme.txt is no bundle folder"},
        {"one name in two bundles", {{"commons_ui/Popup.json", "{}"}, {"metagame/Popup.json", "{}"}},
         "asset name 'Popup' is used twice"},
        {"one name twice in a bundle", {{"commons_ui/Popup.json", "{}"}, {"commons_ui/sub/Popup.txt", "x"}},
         "asset name 'Popup' is used twice"},
        {"comma in a name", {{"commons_ui/a,b.json", "{}"}}, "asset name 'a,b'"},
        {"backslash in a name", {{"commons_ui/a\\b.json", "{}"}}, "asset name 'a\\b'"},
        {"two dots in a name", {{"commons_ui/a..b.json", "{}"}}, "asset name 'a..b'"},
        {"control character in a name", {{"commons_ui/a\tb.json", "{}"}}, "not plain"},
        {"name ending in two dots", {{"commons_ui/x...json", "{}"}}, "asset name 'x..'"},
        {"broken JSON", {{"commons_config/Broken.json", "{\"a\":"}}, "content/commons_config/Broken.json is not valid JSON"},
        {"broken JSON among the resources", {{"resources/Boot.json", "{"}}, "content/resources/Boot.json is not valid JSON"},
        {"a folder among the resources", {{"resources/sub/Boot.json", "{}"}}, "content/resources/sub is no file"},
        {"entity with two components of one kind",
         {{"commons_config/PlayfabItemsAssetEntityCollection.json",
           R"({"entitiesList":[{"id":"coins_1","components":[{"kind":"ShopImage","sprite":"a"},)"
           R"({"kind":"ShopRewardImage","sprite":"b"},{"kind":"ShopImage","sprite":"c"}]}]})"}},
         "asset entity 'coins_1' in content/commons_config/PlayfabItemsAssetEntityCollection.json has two components "
         "of kind 'ShopImage'"},
    };
    for (const auto& c : cases) {
        // Without this reset a file left by an earlier case could cause the refusal, and a
        // leftover folder could fail the existence checks.
        fs::remove_all(settings_.contentDirs[0]);
        fs::remove_all(root_ / "objectstore");
        fs::remove_all(root_ / "appfiles");
        fs::create_directories(settings_.contentDirs[0]);
        for (const auto& [path, text] : c.files) Write(path, text);
        const PackResult result = PackContent(settings_);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << c.what << ": " << result.error;
        EXPECT_FALSE(fs::exists(root_ / "objectstore")) << c.what;
        EXPECT_FALSE(fs::exists(root_ / "appfiles")) << c.what;
    }
}

// A second content folder stands for files made by the build. Both folders feed one commons_audio
// bundle; its list is ordered by name, not by folder, since bubble_pop comes from the second
// folder yet stands first. The .stamp file is left out.
TEST_F(ContentPackerTest, GeneratedContentJoinsTheSourceBundlesButNamesStayUnique) {
    Write("commons_audio/recipes/recipe_bubble_pop.json", "{}");
    const fs::path generated = root_ / "build/content";
    fs::create_directories(generated / "commons_audio/clips");
    std::ofstream(generated / "commons_audio/clips/bubble_pop.wav", std::ios::binary) << "RIFF";
    std::ofstream(generated / "commons_audio/clips/.stamp") << "";
    settings_.contentDirs.push_back(generated);
    PackResult result = PackContent(settings_);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.list.GetAssetBundleInfo("commons_audio")->BundleFileList, "bubble_pop,recipe_bubble_pop");

    // The clash is found across content folders and despite different extensions:
    // recipe_bubble_pop.json in the source and recipe_bubble_pop.wav here share one asset name.
    std::ofstream(generated / "commons_audio/clips/recipe_bubble_pop.wav", std::ios::binary) << "RIFF";
    result = PackContent(settings_);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("asset name 'recipe_bubble_pop' is used twice"), std::string::npos) << result.error;
}

// A kind has to be unique within one entity, not in the file: a and b may both have a ShopImage.
TEST_F(ContentPackerTest, EntitiesWithDistinctKindsPass) {
    Write("commons_config/Items.json",
          R"({"entitiesList":[{"id":"a","components":[{"kind":"ShopImage"},{"kind":"ShopItemPrefab"}]},)"
          R"({"id":"b","components":[{"kind":"ShopImage"}]}]})");
    const PackResult result = PackContent(settings_);
    EXPECT_TRUE(result.ok) << result.error;
}

// The real packer binary as the build runs it: non-zero exit and a clear message on refusal.
TEST_F(ContentPackerTest, ExecutableExitsNonZeroOnRefusal) {
    const fs::path packer = QB_PACK_EXECUTABLE;
    ASSERT_TRUE(fs::exists(packer));
    Write("not_a_bundle/a.txt", "x");
    const std::string log = (root_ / "log.txt").string();
    // The 2> sends the error output to the log and empties the log on each run, so the second
    // run's messages are not mixed with the refusal of the first.
    const std::string command = packer.string() + " --content " + settings_.contentDirs[0].string() + " --store-only " +
                                (root_ / "out").string() + " 2>" + log;
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code: exit code 1 arrives as 256 on Linux,
    // so the macros are needed to take it apart.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(ReadText(log).find("refused: content/not_a_bundle is no bundle folder"), std::string::npos) << ReadText(log);

    fs::remove_all(settings_.contentDirs[0] / "not_a_bundle");
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadText(log);
    // With the bad folder gone the content tree is empty, and the pack still succeeds and writes a
    // metagame bundle.
    EXPECT_TRUE(fs::exists(root_ / "out/kinglequarry-drp/assetbundles/store/linux/1700000/metagame"));
}

}  // namespace
}  // namespace kq::qb::tools

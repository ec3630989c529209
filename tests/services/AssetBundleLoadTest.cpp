/*
 * Exercises bundle loading from the retry loop up to lookups by asset name. The manager tests
 * route requests through a store that can be told to fail, pump the frame loop until a callback
 * writes a result, and then inspect the attempt counters. Loaded bundles are found through a
 * static lookup, so a second manager can replace what a first one loaded. Further tests cover
 * eviction in the folder cache, the byte limit and endpoint check of the configuration, and a
 * service started once the download step has finished.
 */
#include <gtest/gtest.h>

#include "BundleFixture.hpp"
#include "foundation/assets/AssetBundleService.hpp"
#include "foundation/assets/AssetBundleServiceConfiguration.hpp"

namespace bundles_test {
namespace {

// Answers the first `failures` requests with 503, then from the store.
class FlakyStore final : public net::IRequestHandler {
public:
    FlakyStore(std::shared_ptr<kq::qb::services::ObjectStore> store, int failures)
        : store_(std::move(store)), failures_(failures) {}
    net::Response Handle(const net::Request& request) override {
        // The comparison uses the value before the decrement: a count of 4 compares 4, 3, 2 and 1
        // and answers 503 each time, then the fifth request compares 0 and reaches the store.
        // Later requests see a negative count and pass through as well.
        if (failures_-- > 0) return net::Response{503, {}, {}, net::HttpErrorText(503)};
        return store_->Handle(request);
    }

private:
    std::shared_ptr<kq::qb::services::ObjectStore> store_;
    int failures_;
};

class LoadTest : public BundleFixture {
protected:
    // The remote address lies under the prefix on which the tests mount a FlakyStore, so that
    // mount has to be in place before a manager starts loading.
    BundleSources Sources() {
        return {&client_, &cache_, "objectstore://flaky/kinglequarry-drp/assetbundles/store/linux/1700000",
                (Root() / "appfiles/linux").string(), kVersion};
    }
    // Runs frames until a callback fills the local result or the frame budget is spent. The
    // placeholder text turns a manager that never reports into a failed comparison instead of an
    // endless loop. The local ends with this call, so a later load needs result_ set anew.
    std::string RunManager(AssetBundleLoadManager& manager, int frames = 50) {
        std::optional<std::string> result;
        result_ = &result;
        manager.StartLoading();
        for (int frame = 0; frame < frames && !result; ++frame) loop_.RunFrame();
        return result.value_or("<no report>");
    }
    // The 1 lets a single bundle load at a time, and the 5 is the attempt limit quoted in the
    // failure message. Success reports the number of bundles as "ok N", failure passes the message
    // on unchanged.
    std::unique_ptr<AssetBundleLoadManager> Manager(std::vector<AssetBundleInfo> entries) {
        return std::make_unique<AssetBundleLoadManager>(
            entries, Sources(), 1, 5, [this](const auto& bundles) { *result_ = "ok " + std::to_string(bundles.size()); },
            [this](const std::string& message) {
                ++failures_;
                *result_ = message;
            });
    }
    // Not owned. The callbacks write through it without a check, so it must point at a live
    // optional before loading starts and for as long as frames may still deliver a report.
    std::optional<std::string>* result_ = nullptr;
    int failures_ = 0;
};

TEST_F(LoadTest, AttemptsCountInTotalAndAreRetriedAtOnce) {
    Publish();
    for (const auto& [failures, expected] : std::vector<std::pair<int, std::string>>{
             {4, "ok 1"},
             {5, "Asset bundles load failed. metagame reached maximum (5) attempts number."}}) {
        SCOPED_TRACE(failures);
        // The first case leaves metagame stored; without clearing, the second could be served from
        // the cache and never meet the failing store.
        cache_.ClearAll();
        client_.Mount("objectstore://flaky", std::make_shared<FlakyStore>(store_, failures));
        auto manager = Manager({remote_["metagame"].info});
        EXPECT_EQ(RunManager(*manager), expected);
        // Both cases end on the fifth attempt: four failures and a success, or five failures. The
        // first request counts as an attempt, not only the retries.
        EXPECT_EQ(manager->Items()[0]->LoadAttempts(), 5);
        client_.Unmount("objectstore://flaky");
    }
}

TEST_F(LoadTest, AfterAStopNothingMoreIsReported) {
    Publish();
    client_.Mount("objectstore://flaky", std::make_shared<FlakyStore>(store_, 0));
    auto manager = Manager({remote_["metagame"].info, remote_["commons_ui"].info});
    std::optional<std::string> result;
    // Set before loading starts, so that a report arriving after the stop would land in result and
    // be noticed below.
    result_ = &result;
    manager->StartLoading();
    ASSERT_EQ(manager->BundlesLoading(), 1);
    manager->StopAllLoadings();
    // Gives the aborted request and the bundle still waiting ten frames in which a late callback
    // or a new attempt would show up.
    loop_.RunFrames(10);
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(failures_, 0);
    EXPECT_EQ(manager->BundlesLoaded(), 0);
    EXPECT_EQ(manager->Items()[0]->LoadAttempts(), 1);  // no retry of the aborted request
    EXPECT_EQ(manager->Items()[1]->LoadAttempts(), 0);
}

TEST_F(LoadTest, LoadingABundleAgainUnloadsTheOlderOneButKeptAssetsStayValid) {
    Publish();
    client_.Mount("objectstore://flaky", std::make_shared<FlakyStore>(store_, 0));
    auto first = Manager({remote_["metagame"].info});
    ASSERT_EQ(RunManager(*first), "ok 1");
    // Holding the bundle itself lets the test question it after the second manager has taken its
    // place in the static lookup.
    const auto old = AssetBundleLoadManager::LoadedAssetBundle("metagame");
    // Taken while the bundle is still loaded; the same call on the unloaded bundle gives null
    // further down, yet this asset keeps its content.
    const auto kept = old->LoadAsset<TextAsset>("metagame_text");
    auto second = Manager({remote_["metagame"].info});
    ASSERT_EQ(RunManager(*second), "ok 1");
    EXPECT_TRUE(old->IsUnloaded());
    EXPECT_EQ(old->LoadAsset<TextAsset>("metagame_text"), nullptr);
    EXPECT_EQ(*kept, "app metagame");
    EXPECT_NE(AssetBundleLoadManager::LoadedAssetBundle("metagame"), old);
}

TEST(AssetBundleCacheTest, EvictsTheLeastRecentlyUsedVersionsAtTheLimit) {
    testing_support::TempFolder temp;
    AssetBundleCache cache(temp.Path());
    // Three entries of 1000 bytes fill the limit exactly, so the fourth can only fit if one entry
    // goes.
    cache.SetMaxSizeInBytes(3000);
    const std::vector<std::uint8_t> kilobyte(1000, 7);
    ASSERT_TRUE(cache.Store("metagame", "a", kilobyte));
    ASSERT_TRUE(cache.Store("commons_ui", "b", kilobyte));
    ASSERT_TRUE(cache.Store("commons_loca", "c", kilobyte));
    ASSERT_TRUE(cache.Read("metagame", "a"));  // now "b" is the least recently used
    ASSERT_TRUE(cache.Store("bubbleshooter", "d", kilobyte));
    EXPECT_TRUE(cache.Contains("metagame", "a"));
    EXPECT_FALSE(cache.Contains("commons_ui", "b"));
    EXPECT_TRUE(cache.Contains("commons_loca", "c"));
    EXPECT_TRUE(cache.Contains("bubbleshooter", "d"));
    EXPECT_EQ(cache.TotalSizeInBytes(), 3000);
    // A version larger than the whole limit is not kept at all.
    EXPECT_FALSE(cache.Store("metagame", "huge", std::vector<std::uint8_t>(4000, 1)));
    // Only the upper bound is checked here, which leaves open whether the refused store pushed out
    // older entries.
    EXPECT_LE(cache.TotalSizeInBytes(), 3000);
    // Names that would leave the folder are refused.
    EXPECT_FALSE(cache.Store("../x", "a", kilobyte));
    EXPECT_FALSE(cache.Store("metagame", "../a", kilobyte));
}

TEST(AssetBundleConfigurationTest, TheByteLimitIsComputedIn64BitsAndTheEndpointIsChecked) {
    AssetBundleServiceConfiguration config;
    // The default works out as 250 * 1024 * 1024 = 262144000 bytes.
    EXPECT_EQ(config.MaxAssetBundleCacheSizeInBytes(), 262144000);
    config.maxAssetBundleCacheSizeInMB = 4096;
    // 4096 * 1048576 is 2^32, one more than an unsigned 32-bit value can hold; computed in 32 bits
    // it would wrap to 0.
    EXPECT_EQ(config.MaxAssetBundleCacheSizeInBytes(), 4294967296LL);
    config.amazonS3Url = "https://store.example/";
    EXPECT_EQ(config.AmazonS3Url(), "https://store.example");
    // Plain http passes only for the loopback hosts here. The last host merely begins with the
    // loopback address, so the check has to compare the whole host and not a prefix.
    for (const auto& [endpoint, accepted] : std::vector<std::pair<std::string, bool>>{
             {"https://store.example", true}, {"http://127.0.0.1:8080", true}, {"http://localhost", true},
             {"http://example.org", false},   {"ftp://127.0.0.1", false},      {"http://127.0.0.1.evil.org", false}}) {
        EXPECT_EQ(IsAcceptedEndpoint(endpoint), accepted) << endpoint;
    }
}

class BundleServiceTest : public BundleFixture {};

TEST_F(BundleServiceTest, StartUpLoadsOnlyWhatIsMissingAndLooksAssetsUpByName) {
    Publish();
    ASSERT_EQ(RunDownload(), "ok");
    // A service made after the download step saw none of its signals: it loads all ten.
    AssetBundleService bundles(bus_, *service_);
    std::optional<std::string> result;
    bundles.StartLoading([&] { result = "ok"; }, [&](const std::string& m) { result = m; });
    for (int frame = 0; frame < 50 && !result; ++frame) loop_.RunFrame();
    ASSERT_EQ(result, "ok");
    EXPECT_EQ(bundles.LoadingProgress(), 1.0f);
    EXPECT_EQ(*bundles.GetAssetFromAssetBundle<TextAsset>("metagame_text"), "app metagame");
    EXPECT_EQ(bundles.GetAssetFromAssetBundle<JsonAsset>("metagame_text"), nullptr);  // a text asset is no record

    // All ten loaded: success at once, progress of a fresh service stays 0.
    AssetBundleService again(bus_, *service_);
    // Hands over the bundles the first service loaded, one per call, so that the new service has
    // nothing left to load.
    for (const auto& name : loaded_) again.SetLoadedAssetBundle({AssetBundleLoadManager::LoadedAssetBundle(name)});
    bool succeeded = false;
    again.StartLoading([&] { succeeded = true; }, [](const std::string&) {});
    // No frame has run since StartLoading, so the success callback must have been called from
    // within it.
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(again.LoadingProgress(), 0.0f);

    // Listed but not loaded: nothing, no log. Unlisted: nothing after the error.
    bundles.Reset([] {}, [](const std::string&) {});
    const size_t before = log_.Entries().size();
    EXPECT_EQ(bundles.GetAssetFromAssetBundle<TextAsset>("metagame_text"), nullptr);
    EXPECT_EQ(log_.Entries().size(), before);
    EXPECT_EQ(bundles.GetAssetFromAssetBundle<TextAsset>("no_such_asset"), nullptr);
    EXPECT_TRUE(Logged("No Asset Bundle found for asset 'no_such_asset'"));
    EXPECT_FALSE(bundles.GetAssetBundleName(""));
    EXPECT_TRUE(Logged("GetAssetBundleName: Empty or Null Asset Name Passed!"));
}

TEST_F(BundleServiceTest, ALocalListLackingABundleFailsNamingIt) {
    // Removed from both sources before publishing, so neither the download nor the app files can
    // supply it. The download step still reports ok; the gap is noticed when loading starts, and
    // before a frame has run.
    remote_.erase("commons_visual");
    app_.erase("commons_visual");
    Publish();
    ASSERT_EQ(RunDownload(), "ok");
    AssetBundleService bundles(bus_, *service_);
    std::optional<std::string> result;
    bundles.StartLoading([&] { result = "ok"; }, [&](const std::string& m) { result = m; });
    EXPECT_EQ(result, "Asset bundle 'commons_visual' is missing from the local asset bundle list");
}

}  // namespace
}  // namespace bundles_test

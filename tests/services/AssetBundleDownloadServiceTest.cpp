/*
 * Runs the asset bundle download step against a store and an app folder made by the fixture, and
 * checks what it loads, keeps and caches. A test usually publishes the files, runs the step, and
 * then looks at the loaded names, the kept list, the log and the cache. A further run in the same
 * test starts from the preferences and cache the last one left, which is how updates, dropped
 * bundles and failed builds are played through. Failures come back as the step's error text. The
 * last test stands apart and covers the endpoint override held for the process.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "BundleFixture.hpp"
#include "foundation/assets/AssetBundleUtils.hpp"
#include "services/objectstore/ObjectStoreServer.hpp"

namespace bundles_test {
namespace {

const AssetBundlesList& Kept(const AssetBundleDownloadService& service) { return service.AssetBundlesLocalList(); }

// The commit id stored by the last run that succeeded; empty if none has.
std::string KeptCommit() {
    return prefs::PlayerPrefs::GetString(AssetBundleUtils::LAST_APP_GIT_COMMIT_ID_WHEN_ASSETS_CACHED);
}

using DownloadTest = BundleFixture;

TEST_F(DownloadTest, FirstStartLoadsTheTenAppBundlesWithoutTransferAndTheNextTransfersNothing) {
    Publish();
    ASSERT_EQ(RunDownload(), "ok");
    EXPECT_EQ(loaded_.size(), 10u);  // the app was "updated": every bundle is loaded once
    // This message marks bundles fetched from the remote store. The ten loads above came from the
    // app's own files, so it must not appear.
    EXPECT_FALSE(Logged("Asset Bundle loaded:"));
    ASSERT_EQ(Kept(*service_).AssetBundlesInList.size(), 10u);
    for (const auto& info : Kept(*service_).AssetBundlesInList) EXPECT_TRUE(info.IsStoredInStreamingAssets) << info.BundleName;
    EXPECT_EQ(KeptCommit(), kCommit);

    ASSERT_EQ(RunDownload(), "ok");
    EXPECT_TRUE(loaded_.empty());
    EXPECT_EQ(service_->LoadingProgress(), 0.0f);
}

TEST_F(DownloadTest, FirstStartHonoursANewerRemoteHashOnlyForTheCheckListThenTakesTheRestNextTime) {
    remote_["metagame"] = Pack("metagame", "newer metagame");
    remote_["commons_config"] = Pack("commons_config", "newer config");
    Publish();
    ASSERT_EQ(RunDownload(), "ok");
    const AssetBundleInfo* metagame = Kept(*service_).GetAssetBundleInfo("metagame");
    ASSERT_NE(metagame, nullptr);
    // The first start keeps the app's hash for metagame although the remote list has a newer one.
    // That difference is what makes the next start fetch it.
    EXPECT_EQ(metagame->BundleHash, app_["metagame"].info.BundleHash);
    EXPECT_TRUE(metagame->IsStoredInStreamingAssets);
    // commons_config is on the check list, so its newer remote version is taken during the first
    // start already.
    EXPECT_EQ(Kept(*service_).GetAssetBundleInfo("commons_config")->BundleHash, remote_["commons_config"].info.BundleHash);
    EXPECT_EQ(CountLogged("Asset Bundle loaded:"), 1);
    EXPECT_TRUE(Logged("Asset Bundle loaded: commons_config"));

    ASSERT_EQ(RunDownload(), "ok");
    // One bundle is left to load: commons_config already has the remote hash from the run before.
    EXPECT_EQ(loaded_, std::vector<std::string>{"metagame"});
    EXPECT_FALSE(Kept(*service_).GetAssetBundleInfo("metagame")->IsStoredInStreamingAssets);
    EXPECT_TRUE(Logged("Asset Bundle loaded: metagame"));

    // The downloaded copies are cached under their hashes: a third start loads nothing, and the
    // load step would read them without a transfer.
    ASSERT_EQ(RunDownload(), "ok");
    EXPECT_TRUE(loaded_.empty());
    // Downloaded copies are stored under their hash, while copies of the app's bundles are stored
    // under the app version, as the tests below check.
    EXPECT_TRUE(cache_.Contains("metagame", AssetBundleCache::HashKey(remote_["metagame"].info.BundleHash)));
}

TEST_F(DownloadTest, ANewBuildReloadsEverythingAndKeepsItsCommitOnlyAfterSuccess) {
    Publish();
    ASSERT_EQ(RunDownload(), "ok");
    ASSERT_TRUE(cache_.Contains("metagame", AssetBundleCache::VersionKey(kVersion)));

    // A commit id that differs from the kept one is what makes the step treat this as a new build.
    commit_ = "2222222222222222222222222222222222222222";
    fs::remove(Root() / "appfiles/linux/metagame");  // this build's update cannot complete
    EXPECT_EQ(RunDownload(), "Updating Asset Bundles failed");
    EXPECT_TRUE(Logged("Cleared cache for asset bundle 'metagame'"));
    // The old copy is cleared before the new one is loaded, so after a failed update metagame has
    // no cached copy under this version.
    EXPECT_FALSE(cache_.Contains("metagame", AssetBundleCache::VersionKey(kVersion)));
    EXPECT_TRUE(Logged("Restart popup: Updating Asset Bundles failed"));
    // The old commit id must stay after a failure. Were the new one kept, the next start would
    // take the build as finished and skip the reload.
    EXPECT_EQ(KeptCommit(), kCommit);

    // Puts the removed app file back, so the same build can now complete: the ten bundles are
    // loaded again and its commit id is kept.
    Publish();
    ASSERT_EQ(RunDownload(), "ok");
    EXPECT_TRUE(Logged("redownload everything"));
    EXPECT_EQ(loaded_.size(), 10u);
    EXPECT_EQ(KeptCommit(), commit_);
}

TEST_F(DownloadTest, ABundleDroppedFromTheRemoteListLosesItsCachedCopies) {
    Publish();
    ASSERT_EQ(RunDownload(), "ok");
    ASSERT_TRUE(cache_.Contains("commons_ui", AssetBundleCache::VersionKey(kVersion)));
    remote_.erase("commons_ui");
    WriteList(StoreFolder(), remote_, false);
    fs::remove(StoreFolder() / "assetbundleversions.json");
    WriteList(StoreFolder(), remote_, false);
    ASSERT_EQ(RunDownload(), "ok");
    EXPECT_TRUE(Logged("Cleared cache for asset bundle 'commons_ui'"));
    // The copy made from the app's own bundle goes too, although the bundle is still among the
    // app's files: the remote list decides.
    EXPECT_FALSE(cache_.Contains("commons_ui", AssetBundleCache::VersionKey(kVersion)));
    EXPECT_EQ(Kept(*service_).GetAssetBundleInfo("commons_ui"), nullptr);
}

TEST_F(DownloadTest, WithoutARemoteListTheStepFailsAndShowsTheRestartPopup) {
    Publish();
    // Leaves the store's address without a handler, so the list cannot be fetched.
    client_.Unmount("objectstore://store");
    EXPECT_EQ(RunDownload(), "Asset bundles list load error");
    EXPECT_TRUE(Logged("Restart popup: Asset bundles list load error"));
    // The app's bundles were available, yet a run without the list does not count as a success and
    // stores no commit id.
    EXPECT_TRUE(KeptCommit().empty());
}

TEST_F(DownloadTest, ARemoteListWithAnyUnsafeNameIsNoList) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"../metagame", "metagame_text"},   // not a bundle name: would leave the cache folder
        {"sounds", "metagame_text"},        // not one of the ten
        {"metagame", "../../etc/passwd"},   // an asset name that is not plain
    };
    for (const auto& [bundleName, fileList] : cases) {
        SCOPED_TRACE(bundleName + " / " + fileList);
        Publish();
        // The list holds a single entry copied from a valid bundle with its two names replaced, so
        // the names are the one thing that can cause the refusal.
        AssetBundlesList list = *AssetBundlesList::FromJson(R"({"AssetBundlesInList":[]})");
        AssetBundleInfo bad = remote_["metagame"].info;
        bad.BundleName = bundleName;
        bad.BundleFileList = fileList;
        list.AssetBundlesInList.push_back(bad);
        // Has to come after Publish, which writes the valid list that this replaces.
        WriteText(StoreFolder() / "assetbundleversions.json", list.ToJson());
        EXPECT_EQ(RunDownload(), "Asset bundles list load error");
        EXPECT_TRUE(Logged("is refused"));
    }
}

TEST_F(DownloadTest, AnEndpointThatIsNeitherHttpsNorLoopbackIsRefused) {
    Publish();
    // Plain http to a host that is not loopback. The next test uses plain http on the loopback
    // address and gets as far as loading bundles.
    endpointOverride_ = "http://example.org";
    EXPECT_EQ(RunDownload(), "Asset bundles list load error");
    EXPECT_TRUE(Logged("endpoint"));
}

TEST_F(DownloadTest, ATamperedBundleOnTheLoopbackStoreIsNeverUsedNorCached) {
    remote_["commons_config"] = Pack("commons_config", "published config");
    Publish();
    auto bytes = remote_["commons_config"].bytes;
    // The size stays the same and the published list still has the original hash, so comparing
    // hashes is what finds the change.
    bytes.back() ^= 0x01;  // one flipped bit after publishing
    WriteBytes(StoreFolder() / "commons_config", bytes);

    kq::qb::services::ObjectStoreServer server(store_);
    // Port 0 lets the system choose a free port; the call returns the one in use.
    const int port = server.Start(0);
    ASSERT_GT(port, 0);
    endpointOverride_ = "http://127.0.0.1:" + std::to_string(port);
    std::string result;
    {
        // The loopback answers arrive on worker threads: give them real time.
        loaded_.clear();
        service_ = std::make_unique<AssetBundleDownloadService>(Environment(), bus_, coroutines_, client_, cache_, popup_);
        std::optional<std::string> report;
        service_->StartLoading([&] { report = "ok"; }, [&](const std::string& m) { report = m; });
        // Up to 5000 frames with a pause of 1 ms each, so the step has at least 5 seconds of real
        // time before the test gives up with "<no report>".
        for (int frame = 0; frame < 5000 && !report; ++frame) {
            loop_.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        result = report.value_or("<no report>");
    }
    server.Stop();
    EXPECT_EQ(result, "Updating Asset Bundles failed");
    // The altered bundle is fetched and refused five times before the step fails.
    EXPECT_EQ(CountLogged("load failed: hash "), 5);
    EXPECT_FALSE(cache_.Contains("commons_config", AssetBundleCache::HashKey(remote_["commons_config"].info.BundleHash)));
    EXPECT_TRUE(std::find(loaded_.begin(), loaded_.end(), "commons_config") == loaded_.end());
}

TEST_F(DownloadTest, ACachedCopyThatNoLongerMatchesItsHashIsLoadedAgain) {
    Publish();
    ASSERT_EQ(RunDownload(), "ok");
    // A cached copy lies at cache folder, bundle name, key; for an app bundle the key comes from
    // the version.
    const auto cached = cache_.Folder() / "metagame" / AssetBundleCache::VersionKey(kVersion);
    ASSERT_TRUE(fs::exists(cached));
    WriteText(cached, "damaged on disk");
    // Without a new commit this start would have nothing to update. With it the ten bundles are
    // loaded again, which replaces the damaged file.
    commit_ = "3333333333333333333333333333333333333333";
    ASSERT_EQ(RunDownload(), "ok");
    EXPECT_EQ(loaded_.size(), 10u);
    // Hashes the bytes read back from the cache, so it proves the stored file is whole again and
    // not just that a load took place.
    EXPECT_EQ(ComputeBundleHash(*cache_.Read("metagame", AssetBundleCache::VersionKey(kVersion))),
              app_["metagame"].info.BundleHash);
}

TEST_F(DownloadTest, EveryListFetchHasItsOwnAddress) {
    // Notes the target of each request and passes it on to the real store, so the download itself
    // runs as usual.
    struct Recorder final : net::IRequestHandler {
        explicit Recorder(std::shared_ptr<kq::qb::services::ObjectStore> s) : store(std::move(s)) {}
        net::Response Handle(const net::Request& request) override {
            targets.push_back(request.target);
            return store->Handle(request);
        }
        std::shared_ptr<kq::qb::services::ObjectStore> store;
        std::vector<std::string> targets;
    };
    auto recorder = std::make_shared<Recorder>(store_);
    // The fixture's handler is taken off first so that the recorder can answer at the same
    // address.
    client_.Unmount("objectstore://store");
    client_.Mount("objectstore://store", recorder);
    Publish();
    ASSERT_EQ(RunDownload(), "ok");
    ASSERT_EQ(RunDownload(), "ok");
    std::vector<std::string> listFetches;
    for (const auto& target : recorder->targets) {
        // Bundle fetches go through the recorder too; the file name with its v parameter picks out
        // the list fetches, one per run.
        if (target.find("assetbundleversions.json?v=") != std::string::npos) listFetches.push_back(target);
    }
    ASSERT_EQ(listFetches.size(), 2u);
    // With different addresses, a cache that goes by address cannot answer the second fetch with
    // the first list.
    EXPECT_NE(listFetches[0], listFetches[1]);
}

}  // namespace
}  // namespace bundles_test

// The game's --object-store flag: set once for the process, every environment built from the
// build's facts then fetches from that endpoint; clearing it returns to the configured one.
TEST(DownloadEnvironment, TheProcessEndpointOverrideReachesEveryEnvironmentBuiltFromTheBuild) {
    using kq::lib::assetbundles::AssetBundleDownloadEnvironment;
    EXPECT_TRUE(AssetBundleDownloadEnvironment::FromBuild(nullptr).endpointOverride.empty());
    AssetBundleDownloadEnvironment::SetProcessEndpointOverride("http://127.0.0.1:8765");
    EXPECT_EQ(AssetBundleDownloadEnvironment::FromBuild(nullptr).endpointOverride, "http://127.0.0.1:8765");
    // The override lasts for the whole process, so it is cleared here; otherwise environments
    // built later in this test program would use it too.
    AssetBundleDownloadEnvironment::SetProcessEndpointOverride("");
    EXPECT_TRUE(AssetBundleDownloadEnvironment::FromBuild(nullptr).endpointOverride.empty());
}

/*
 * Stages runs of the game's bundle download inside a test. A test edits app_ and remote_, which
 * start out equal, calls Publish to write both sides to a temporary folder, then calls RunDownload
 * and checks its text result, the loaded_ names and the log. RunDownload builds a new service but
 * keeps the cache, the prefs and the disk, so a second call acts like a restart on the same
 * device. Edits to the maps reach the disk only through Publish.
 */
#pragma once
// A device and an object store on disk for the bundle services: app files, a store folder
// served in-process (or on loopback), an in-memory prefs store and a fixed-step frame loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../foundation/TempFolder.hpp"
#include "foundation/assets/AssetBundleCache.hpp"
#include "foundation/assets/AssetBundleDownloadService.hpp"
#include "foundation/assets/AssetBundleEnum.hpp"
#include "foundation/assets/AssetBundleLoadManager.hpp"
#include "foundation/assets/AssetBundleLoadedSignal.hpp"
#include "foundation/assets/AssetBundleWriter.hpp"
#include "foundation/assets/BundleHash.hpp"
#include "foundation/assets/IRestartPopup.hpp"
#include "foundation/coroutines/CoroutineService.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/net/WebClient.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "services/objectstore/ObjectStore.hpp"

namespace bundles_test {

using namespace kq::lib::assetbundles;
namespace fs = std::filesystem;

inline constexpr const char* kCommit = "1111111111111111111111111111111111111111";
// StoreFolder spells this number out in its path and does not follow a change made here.
inline constexpr int kVersion = 1700000;

// The info describes exactly these bytes, with their hash and size. A test that changes the bytes
// alone gets a bundle that no longer matches its list entry.
struct PackedBundle {
    std::vector<std::uint8_t> bytes;
    AssetBundleInfo info;
};

struct Asset {
    std::string name;
    AssetKind kind;
    std::string content;
};

// A bundle holding the assets, with its list entry.
inline PackedBundle PackMany(const std::string& name, const std::vector<Asset>& assets) {
    AssetBundleWriter writer(name);
    std::string files;
    for (const auto& asset : assets) {
        writer.Add(asset.name, asset.kind, std::vector<std::uint8_t>(asset.content.begin(), asset.content.end()));
        // The comma goes in front of each name but the first, so the list has no trailing
        // separator.
        files += (files.empty() ? "" : ",") + asset.name;
    }
    PackedBundle packed;
    packed.bytes = writer.Write();
    packed.info = AssetBundleInfo(name);
    packed.info.BundleHash = ComputeBundleHash(packed.bytes);
    // Rounds up to whole KB: 1024 bytes give 2047 / 1024 = 1, and 1025 bytes give 2048 / 1024 = 2.
    packed.info.BundleSizeInKB = static_cast<std::int64_t>((packed.bytes.size() + 1023) / 1024);
    packed.info.BundleFileList = files;
    return packed;
}

// A bundle holding one text asset "<name>_text" with the given content.
inline PackedBundle Pack(const std::string& name, const std::string& content) {
    return PackMany(name, {{name + "_text", AssetKind::Text, content}});
}

inline void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    // Opening for output replaces the old content, so publishing again leaves no old tail. The
    // temporary stream closes at the end of the statement, so the file is complete before anyone
    // reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const fs::path& path, const std::string& text) {
    WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

class BundleFixture : public ::testing::Test {
protected:
    BundleFixture() {
        // PlayerPrefs is set through a static call, so each test installs its own empty store and
        // does not see values saved by an earlier one.
        prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory());
        // The signal is declared before the subscription below and before a service gets the bus.
        bus_.DeclareSignal<AssetBundleLoadedSignal>();
        bus_.Subscribe<AssetBundleLoadedSignal>(this, [this](const AssetBundleLoadedSignal& s) {
            loaded_.push_back(s.AssetBundle->Name());
        });
        coroutines_.Initialize();
        // The mount address has to match the amazonS3Url in the configuration written next, or the
        // service's requests would not reach store_.
        client_.Mount("objectstore://store", store_);
        WriteText(Root() / "resources" / "AssetBundleServiceConfiguration.asset",
                  R"({"amazonS3Url": "objectstore://store/", "maxAssetBundleCacheSizeInMB": 250})");
        // Both sides get the same bytes and hash, so a test creates an update by replacing an
        // entry in remote_.
        for (AssetBundleEnum bundle : kAllAssetBundles) {
            const std::string name(AssetBundleName(bundle));
            app_[name] = Pack(name, "app " + name);
            remote_[name] = app_[name];
        }
    }
    ~BundleFixture() override {
        // The load manager is static and outlives the fixture, so bundles left loaded here would
        // carry over into the next test.
        AssetBundleLoadManager::UnloadAllAssetBundles();
        bus_.End();
    }

    fs::path Root() const { return fs::path(temp_.Path()); }
    fs::path StoreFolder() const { return Root() / "store" / "kinglequarry-drp/assetbundles/store/linux/1700000"; }

    // Writes the app files and the store from app_ and remote_ (a bundle left out of remote_ is
    // unlisted there).
    void Publish() {
        WriteList(Root() / "appfiles/linux", app_, true);
        WriteList(StoreFolder(), remote_, false);
    }
    // Walks the enum and not the map: the list follows the enum's order, and a map key that is no
    // known bundle name is not written. A bundle missing from the map is left out of the list, but
    // a file published for it earlier stays on disk.
    static void WriteList(const fs::path& folder, const std::map<std::string, PackedBundle>& bundles, bool appShipped) {
        AssetBundlesList list;
        list.Version = kVersion;
        for (AssetBundleEnum bundle : kAllAssetBundles) {
            const auto it = bundles.find(std::string(AssetBundleName(bundle)));
            if (it == bundles.end()) continue;
            WriteBytes(folder / it->first, it->second.bytes);
            list.AssetBundlesInList.push_back(it->second.info);
            // Set on the copy in the list, so the entries in app_ and remote_ keep their own
            // value.
            list.AssetBundlesInList.back().IsStoredInStreamingAssets = appShipped;
        }
        WriteText(folder / "assetbundleversions.json", list.ToJson());
    }

    // Built anew for each run, so a test can change commit_ or endpointOverride_ between two runs
    // to act as another build or use another endpoint.
    AssetBundleDownloadEnvironment Environment() const {
        AssetBundleDownloadEnvironment environment;
        environment.resourcesFolder = (Root() / "resources").string();
        environment.appFilesFolder = (Root() / "appfiles").string();
        environment.gitCommitId = commit_;
        environment.versionRawNumber = kVersion;
        environment.endpointOverride = endpointOverride_;
        return environment;
    }

    // One start of the download step on a fresh service (a new run of the game); the result is
    // "ok" or the failure message.
    std::string RunDownload() {
        loaded_.clear();
        // Drops what the last run loaded, so that the new service starts with no bundles in
        // memory, as a new process would.
        AssetBundleLoadManager::UnloadAllAssetBundles();
        service_ = std::make_unique<AssetBundleDownloadService>(Environment(), bus_, coroutines_, client_, cache_, popup_);
        std::optional<std::string> result;
        service_->StartLoading([&] { result = "ok"; }, [&](const std::string& message) { result = message; });
        // Stops at the first report, and runs no frame if StartLoading reports at once. After 400
        // frames without one, the result is "<no report>" and the test does not hang.
        for (int frame = 0; frame < 400 && !result; ++frame) loop_.RunFrame();
        return result.value_or("<no report>");
    }

    bool Logged(const std::string& text) const {
        for (const auto& entry : log_.Entries()) {
            if (entry.message.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // RunDownload clears loaded_ but not log_, so the count covers the runs made so far in the
    // test.
    int CountLogged(const std::string& text) const {
        int count = 0;
        for (const auto& entry : log_.Entries()) count += entry.message.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    // Members are built in this order and destroyed in reverse. temp_ and loop_ come first because
    // later members take their paths and queues from them, and service_ comes last because it is
    // given references to the others.
    testing_support::TempFolder temp_;
    engine::CaptureLogSink log_;
    engine::FrameLoop loop_;
    di::SignalBus bus_;
    kq::lib::coroutines::CoroutineService coroutines_{loop_.Routines()};
    std::shared_ptr<kq::qb::services::ObjectStore> store_ =
        std::make_shared<kq::qb::services::ObjectStore>(temp_.Path() + "/store");
    net::WebClient client_{loop_.Queue()};
    AssetBundleCache cache_{fs::path(temp_.Path()) / "cache"};
    LoggingRestartPopup popup_;
    std::map<std::string, PackedBundle> app_;
    std::map<std::string, PackedBundle> remote_;
    std::string commit_ = kCommit;
    std::string endpointOverride_;
    std::vector<std::string> loaded_;
    std::unique_ptr<AssetBundleDownloadService> service_;
};

}  // namespace bundles_test

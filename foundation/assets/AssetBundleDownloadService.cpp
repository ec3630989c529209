/*
 * Runs the bundle start-up step as a coroutine and hands its result to the success or failure
 * callback. StartLoading prepares the configuration, paths and cache limit that Run relies on. Run
 * then picks a local list and a remote list, merges them, clears bundles that dropped out and has
 * a load manager bring in the changed ones. The merged list and the build's commit id are saved
 * only once that has succeeded, so an interrupted run is repeated at the next start. Callbacks
 * that can arrive late carry a lifetime token, because a load manager is shared and may outlive
 * the service.
 */
#include "foundation/assets/AssetBundleDownloadService.hpp"

#include <algorithm>
#include <filesystem>

#include "foundation/assets/AssetBundleCache.hpp"
#include "foundation/assets/AssetBundleLoadedSignal.hpp"
#include "foundation/assets/AssetBundleUtils.hpp"
#include "foundation/assets/IRestartPopup.hpp"
#include "foundation/coroutines/ICoroutineService.hpp"
#include "foundation/environment/BuildInfo.hpp"
#include "foundation/environment/RuntimeEnvironmentService.hpp"
#include "foundation/files/FileHelper.hpp"
#include "foundation/text/EnumName.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace kq::lib::assetbundles {
namespace {

constexpr const char* kListLoadError = "Asset bundles list load error";
constexpr const char* kUpdateError = "Updating Asset Bundles failed";

std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Hashes match regardless of letter case, so "AB12" equals "ab12". An empty hash matches nothing,
// not even another empty one, so an entry without a hash always counts as changed.
bool SameHash(const AssetBundleInfo& a, const AssetBundleInfo& b) {
    return !a.BundleHash.empty() && Lower(a.BundleHash) == Lower(b.BundleHash);
}

}  // namespace

namespace {
std::string& ProcessEndpointOverride() {
    static std::string endpoint;
    return endpoint;
}
}  // namespace

// FromBuild copies this value, so it has to be set before the environment is built; an environment
// that already exists keeps the endpoint it was given.
void AssetBundleDownloadEnvironment::SetProcessEndpointOverride(std::string endpoint) {
    ProcessEndpointOverride() = std::move(endpoint);
}

AssetBundleDownloadEnvironment AssetBundleDownloadEnvironment::FromBuild(const RuntimeEnvironmentService* runtime) {
    AssetBundleDownloadEnvironment environment;
    environment.endpointOverride = ProcessEndpointOverride();
    environment.appFilesFolder = engine::Application::AppFilesPath();
    // The resources folder is a sibling of the app files folder: "/srv/game/files" gives
    // "/srv/game/resources". This relies on a path without a trailing separator, since parent_path
    // would otherwise strip only that separator.
    environment.resourcesFolder = (std::filesystem::path(environment.appFilesFolder).parent_path() / "resources").string();
    // Without a runtime description the struct's defaults stay in place: player kind Other on
    // Linux.
    if (runtime && runtime->RuntimeEnvironment()) {
        environment.playerKind = runtime->RuntimeEnvironment()->PlayerKind;
        environment.operatingSystem = runtime->RuntimeEnvironment()->OperatingSystem;
    }
    environment.buildEnvironment = BuildInfo::Environment();
    environment.gitCommitId = BuildInfo::GitCommitId;
    environment.versionRawNumber = BuildInfo::VersionRawNumber;
    return environment;
}

AssetBundleDownloadService::AssetBundleDownloadService(AssetBundleDownloadEnvironment environment,
                                                       di::SignalBus& signalBus,
                                                       coroutines::ICoroutineService& coroutineService,
                                                       net::WebClient& client, AssetBundleCache& cache,
                                                       IRestartPopup& restartPopup)
    : environment_(std::move(environment)),
      signalBus_(signalBus),
      coroutineService_(coroutineService),
      client_(client),
      cache_(cache),
      restartPopup_(restartPopup) {}

AssetBundleDownloadService::~AssetBundleDownloadService() {
    // Ending the lifetime first makes the pending load callbacks return before they touch this
    // object; only then is the coroutine stopped, whose frame also refers to it.
    lifetime_.End();
    if (routine_) coroutineService_.StopCoroutine(routine_);
}

// Gives the loaded share of the current load manager's total, so 512 of 2048 gives 0.25. It is 0
// until a run has got as far as creating a manager.
float AssetBundleDownloadService::LoadingProgress() const {
    if (!loadManager_) return 0.0f;
    const std::int64_t total = loadManager_->SizeTotal();
    if (total <= 0) return 0.0f;  // sizes unknown (-1) or empty
    return static_cast<float>(static_cast<double>(loadManager_->LoadedKb()) / static_cast<double>(total));
}

std::string AssetBundleDownloadService::GetAssetBundleRootPath() const {
    std::string root = environment_.appFilesFolder;
    const auto os = environment_.operatingSystem;
    if (os == kq::lib::OperatingSystem::iOS || os == kq::lib::OperatingSystem::OSX) root = LOCAL_LOAD_PROTOCOL_IOS + root;
    return (std::filesystem::path(root) / Lower(EnumText(os))).string();
}

std::string AssetBundleDownloadService::AssetBundlesPathRemote() const {
    // An override goes through a temporary configuration, so it gets the same treatment in
    // AmazonS3Url as the configured endpoint. The bucket name below still comes from the loaded
    // configuration.
    const std::string url = environment_.endpointOverride.empty()
                                ? configuration_.AmazonS3Url()
                                : AssetBundleServiceConfiguration{environment_.endpointOverride}.AmazonS3Url();
    // The build environment, system and version number are all part of the path, so each build
    // version reads its own folder; a Store build 120 on Linux ends in
    // "/assetbundles/store/linux/120".
    return url + "/" + configuration_.AmazonS3BucketName + "/assetbundles/" +
           Lower(EnumText(environment_.buildEnvironment)) + "/" + Lower(EnumText(environment_.operatingSystem)) + "/" +
           std::to_string(environment_.versionRawNumber);
}

std::string AssetBundleDownloadService::VersionInfoPathRemote() const {
    return AssetBundlesPathRemote() + "/" + AssetBundleUtils::JSON_VERSION_INFO_FILENAME;
}

// Depends on assetsRootLocation_, which is empty until StartLoading has filled it.
std::string AssetBundleDownloadService::VersionInfoPathStreamingAssets() const {
    return assetsRootLocation_ + "/" + AssetBundleUtils::JSON_VERSION_INFO_FILENAME;
}

std::string AssetBundleDownloadService::GetRemotePathForAssetBundle(const AssetBundleInfo& info) const {
    return AssetBundlesPathRemote() + "/" + info.BundleName;
}

// A standalone player uses the app's own files whatever the configuration says. Development builds
// and the editor do so only when the configuration flag is set, and other players load remotely.
bool AssetBundleDownloadService::LoadFromStreamingAssets() const {
    if (environment_.buildEnvironment == kq::lib::BuildEnvironment::Development || IsEditor()) {
        if (configuration_.LoadFromStreamingAssetsInDevEnvironment) return true;
    }
    return IsStandalone();
}

// Stays true during the whole run after an update, because the stored commit id is replaced only
// in CacheVersionInfoFileLocally. Both Run and UpdateBundlesCache depend on that.
bool AssetBundleDownloadService::ApplicationWasUpdatedSinceLastBundlesDownload() const {
    return prefs::PlayerPrefs::GetString(AssetBundleUtils::LAST_APP_GIT_COMMIT_ID_WHEN_ASSETS_CACHED) !=
           environment_.gitCommitId;
}

void AssetBundleDownloadService::StartLoading(startup::OnSuccess onSuccess, startup::OnFailure onFailure) {
    // The configuration comes first because the cache limit below and the remote paths used by Run
    // are taken from it. It is read again on every start.
    configuration_ = AssetBundleServiceConfiguration::LoadFromResources(environment_.resourcesFolder);
    assetsRootLocation_ = GetAssetBundleRootPath();
    cache_.SetMaxSizeInBytes(configuration_.MaxAssetBundleCacheSizeInBytes());
    // A repeated start ends the earlier coroutine and its loads before the new run begins, so two
    // runs don't work on the cache and the saved list together.
    if (routine_) coroutineService_.StopCoroutine(routine_);
    if (loadManager_) loadManager_->StopAllLoadings();
    routine_ = coroutineService_.StartCoroutine(Run(std::move(onSuccess), std::move(onFailure)));
}

// The result comes back through the reference, which stays untouched on each failure path, so
// callers test whether it was filled. The address is taken by value because the coroutine frame
// must keep it across the suspension, while callers pass temporaries.
engine::Routine AssetBundleDownloadService::FetchList(std::string address, std::optional<AssetBundlesList>& list) {
    std::optional<std::string> text;
    co_await FileHelper::GetTextFileContentAsync(
        client_, address, [&text](bool success, std::optional<std::string> body) {
            if (success) text = std::move(body);
        },
        false);
    if (!text || text->empty()) co_return;
    std::string error;
    auto parsed = AssetBundlesList::FromJson(*text, &error);
    if (!parsed) {
        engine::Log::Error("The asset bundle list from " + address + " does not parse: " + error);
        co_return;
    }
    // One defect rejects the whole list; no partial list is handed on.
    if (const auto defect = AssetBundleUtils::ListDefect(*parsed)) {
        engine::Log::Error("The asset bundle list from " + address + " is refused: " + *defect);
        co_return;
    }
    list = std::move(*parsed);
}

engine::Routine AssetBundleDownloadService::Run(startup::OnSuccess onSuccess, startup::OnFailure onFailure) {
    // After an app update the shipped bundles may have changed, so their cached copies go. The
    // saved list is read for their names before it is deleted, and its absence then sends the run
    // down the first-start path.
    if (ApplicationWasUpdatedSinceLastBundlesDownload()) {
        for (const auto& info : AssetBundleUtils::LoadLocalVersionsInfo().AssetBundlesInList) {
            if (info.IsStoredInStreamingAssets) RemoveAssetBundleFromCache(info.BundleName);
        }
        AssetBundleUtils::DeleteLocalVersionsInfo();
    }

    AssetBundlesList local = AssetBundleUtils::LoadLocalVersionsInfo();
    // A saved list with a defect is treated like no list at all, which also makes this a first
    // start.
    if (AssetBundleUtils::ListDefect(local)) local = AssetBundlesList{};
    // Taken before the app's list replaces the empty one, because the merge further down still has
    // to know that nothing had been saved.
    const bool firstStart = local.AssetBundlesInList.empty();

    if (firstStart) {
        std::optional<AssetBundlesList> appList;
        co_await FetchList(VersionInfoPathStreamingAssets(), appList);
        if (appList) {
            // The shipped list stands in for the saved one, so bundles that came with the app
            // count as already known.
            local = std::move(*appList);
        } else {
            engine::Log::Warning("The app's asset bundle list could not be read; starting from an empty list");
        }
    }

    std::optional<AssetBundlesList> remote;
    // The endpoint is checked only when the list would come from the network, and before any
    // request is made. A refusal leaves remote empty and ends in the same failure as a failed
    // fetch.
    if (LoadFromStreamingAssets()) {
        co_await FetchList(VersionInfoPathStreamingAssets(), remote);
    } else if (!IsAcceptedEndpoint(AssetBundlesPathRemote())) {
        engine::Log::Error("The object-store endpoint of " + AssetBundlesPathRemote() +
                           " is refused: only https://, or http:// on a loopback address");
    } else {
        co_await FetchList(VersionInfoPathRemote(), remote);
    }

    if (!remote) {
        restartPopup_.ShowRestartPopup(kListLoadError);
        onFailure(kListLoadError);
        co_return;
    }

    // In the editor or a standalone player working from the app's files, the list is only
    // recorded; the bundle cache isn't touched and no load is started.
    if ((IsEditor() || IsStandalone()) && LoadFromStreamingAssets()) {
        CacheVersionInfoFileLocally(*remote);
        onSuccess();
        co_return;
    }

    const auto check = configuration_.BundlesToCheckOnlineOnTheFirstLoad();
    // On a first start only the bundles named in the check list may move to the remote version at
    // once. If it names just "metagame", a changed "commons_ui" keeps its local entry and is
    // updated on a later start, when no check list is passed.
    const AssetBundlesList combined = CombineLocalAndRemoteLists(local, *remote, firstStart ? &check : nullptr);
    RemoveUnusedBundlesFromCache(local, combined);
    const engine::LifetimeToken alive = lifetime_.Token();
    // The lambda owns copies of the list and callbacks because this coroutine can finish while
    // loads are still running. The list is saved only on success; saving it earlier would make
    // bundles that never arrived look up to date.
    UpdateBundlesCache(local, combined, [this, alive, combined, onSuccess, onFailure](bool ok) {
        if (alive.Expired()) return;
        if (ok) {
            CacheVersionInfoFileLocally(combined);
            onSuccess();
        } else {
            restartPopup_.ShowRestartPopup(kUpdateError);
            onFailure(kUpdateError);
        }
    });
}

AssetBundlesList AssetBundleDownloadService::CombineLocalAndRemoteLists(const AssetBundlesList& local,
                                                                        const AssetBundlesList& remote,
                                                                        const std::vector<std::string>* check) {
    // Starting from the remote list fixes both order and membership: names found only locally drop
    // out, and names found only remotely stay as they are.
    AssetBundlesList combined = remote;
    for (auto& entry : combined.AssetBundlesInList) {
        const AssetBundleInfo* kept = local.GetAssetBundleInfo(entry.BundleName);
        if (kept == nullptr) continue;
        const bool checkedOnline =
            check != nullptr && std::find(check->begin(), check->end(), entry.BundleName) != check->end();
        // The whole entry is replaced, not just its hash, so a kept bundle also keeps its local
        // record of whether it is stored with the app.
        if (SameHash(*kept, entry) || (check != nullptr && !checkedOnline)) entry = *kept;
    }
    return combined;
}

// Run passes the merged list as remote. It has the same names as the fetched list, so exactly the
// local bundles that were withdrawn there are cleared.
void AssetBundleDownloadService::RemoveUnusedBundlesFromCache(const AssetBundlesList& local,
                                                              const AssetBundlesList& remote) {
    for (const auto& info : local.AssetBundlesInList) {
        if (remote.GetAssetBundleInfo(info.BundleName) == nullptr) RemoveAssetBundleFromCache(info.BundleName);
    }
}

// A failed removal is only logged and doesn't stop the run.
void AssetBundleDownloadService::RemoveAssetBundleFromCache(const std::string& bundleName) {
    if (cache_.ClearBundle(bundleName)) {
        engine::Log::Info("Cleared cache for asset bundle '" + bundleName + "'");
    } else {
        engine::Log::Warning("Failed to clear bundle '" + bundleName + "' from Cache");
    }
}

// Selects the entries to load and reports through onFinished, which is called before this method
// returns when there is nothing to load.
void AssetBundleDownloadService::UpdateBundlesCache(const AssetBundlesList& local, const AssetBundlesList& remote,
                                                    std::function<void(bool)> onFinished) {
    if (IsStandalone()) {
        engine::Log::Info("Clearing all cached asset bundles in standalone environment.");
        cache_.ClearAll();
    }
    std::vector<AssetBundleInfo> taken;
    if (ApplicationWasUpdatedSinceLastBundlesDownload() || IsStandalone()) {
        engine::Log::Info(
            "UpdateBundlesCache: redownload everything, because new app version is installed since last bundles "
            "download.");
        taken = remote.AssetBundlesInList;
    } else {
        // With local a:11, b:22 and merged a:11, b:33, c:44, only b and c are taken. Entries the
        // merge kept from the local list match themselves here and are skipped, provided they have
        // a hash.
        for (const auto& entry : remote.AssetBundlesInList) {
            const AssetBundleInfo* kept = local.GetAssetBundleInfo(entry.BundleName);
            if (kept == nullptr || !SameHash(*kept, entry)) taken.push_back(entry);
        }
    }
    if (taken.empty()) {
        onFinished(true);
        return;
    }
    // The manager is kept so that LoadingProgress can read it and a later StartLoading can stop
    // it.
    loadManager_ = LoadAssetBundles(
        taken, [onFinished] { onFinished(true); }, [onFinished](const std::string&) { onFinished(false); });
}

std::shared_ptr<AssetBundleLoadManager> AssetBundleDownloadService::LoadAssetBundles(
    const std::vector<AssetBundleInfo>& entries, startup::OnSuccess onSuccess, startup::OnFailure onFailure) {
    // The sources hold plain pointers to the client and cache, so both must outlive the manager,
    // not just this call.
    BundleSources sources{&client_, &cache_, AssetBundlesPathRemote(), assetsRootLocation_,
                          environment_.versionRawNumber};
    const engine::LifetimeToken alive = lifetime_.Token();
    auto manager = std::make_shared<AssetBundleLoadManager>(
        entries, sources, configuration_.ConsecutiveLoads, configuration_.MaxNumberOfRetries,
        [this, alive, onSuccess](const std::vector<std::shared_ptr<AssetBundle>>& bundles) {
            if (alive.Expired()) return;
            // Signals go out before onSuccess, so listeners have been handed each bundle by the
            // time the caller continues. Either callback may be empty, and neither is called once
            // the service is gone.
            for (const auto& bundle : bundles) signalBus_.Fire(AssetBundleLoadedSignal{bundle});
            if (onSuccess) onSuccess();
        },
        [alive, onFailure](const std::string& message) {
            if (!alive.Expired() && onFailure) onFailure(message);
        });
    manager->StartLoading();
    return manager;
}

// Call this only when the list's bundles are in place: storing the commit id ends the "application
// was updated" state, and the stored list becomes the local side of the next comparison.
void AssetBundleDownloadService::CacheVersionInfoFileLocally(const AssetBundlesList& list) {
    bundlesLocal_ = list;
    prefs::PlayerPrefs::SetString(AssetBundleUtils::LAST_APP_GIT_COMMIT_ID_WHEN_ASSETS_CACHED, environment_.gitCommitId);
    AssetBundleUtils::SaveLocalVersionsInto(list);
}

}  // namespace kq::lib::assetbundles

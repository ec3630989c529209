#pragma once
// The first start-up step: fetches the bundle version list, reconciles it with the list kept in
// player preferences, brings every changed bundle into the bundle cache (checked against its
// hash) and keeps the reconciled list. Runs again whenever the bootstrap is re-entered.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/assets/AssetBundleLoadManager.hpp"
#include "foundation/assets/AssetBundleServiceConfiguration.hpp"
#include "foundation/assets/AssetBundlesList.hpp"
#include "foundation/environment/BuildEnums.hpp"
#include "foundation/startup/IOrderedInitItem.hpp"
#include "foundation/startup/IOrderedReinitItem.hpp"
#include "platform/engine/Routine.hpp"

namespace di {
class SignalBus;
}
namespace net {
class WebClient;
}

namespace kq::lib {
class RuntimeEnvironmentService;
}
namespace kq::lib::coroutines {
class ICoroutineService;
}

namespace kq::lib::assetbundles {

class AssetBundleCache;
class IRestartPopup;

// The facts of the build and the device the service decides by; FromBuild reads the real ones.
struct AssetBundleDownloadEnvironment {
    std::string resourcesFolder;  // holds "AssetBundleServiceConfiguration.asset"
    std::string appFilesFolder;   // the app files; bundles lie under "<folder>/linux"
    kq::lib::PlayerKind playerKind = kq::lib::PlayerKind::Other;
    kq::lib::OperatingSystem operatingSystem = kq::lib::OperatingSystem::Linux;
    kq::lib::BuildEnvironment buildEnvironment = kq::lib::BuildEnvironment::Store;
    std::string gitCommitId;
    int versionRawNumber = 0;
    // Replaces the configured endpoint (the game's --object-store flag); empty keeps it.
    std::string endpointOverride;

    static AssetBundleDownloadEnvironment FromBuild(const RuntimeEnvironmentService* runtime);
    // The endpoint every environment built by FromBuild uses instead of the configured one
    // (the game's --object-store flag, set once at process start); empty keeps the configured one.
    static void SetProcessEndpointOverride(std::string endpoint);
};

class AssetBundleDownloadService final : public startup::IOrderedInitItem, public startup::IOrderedReinitItem {
public:
    static constexpr const char* LOCAL_LOAD_PROTOCOL_IOS = "file://";

    // The bus must declare AssetBundleLoadedSignal. Everything given must outlive the service.
    AssetBundleDownloadService(AssetBundleDownloadEnvironment environment, di::SignalBus& signalBus,
                               coroutines::ICoroutineService& coroutineService, net::WebClient& client,
                               AssetBundleCache& cache, IRestartPopup& restartPopup);
    ~AssetBundleDownloadService() override;

    float LoadingProgress() const override;
    std::string LoadingMessage() const override { return "Preparing Asset Bundles"; }
    void StartLoading(startup::OnSuccess onSuccess, startup::OnFailure onFailure) override;

    // Starts loading the entries with the configured limits; on success fires
    // AssetBundleLoadedSignal per bundle in entry order, then calls onSuccess.
    std::shared_ptr<AssetBundleLoadManager> LoadAssetBundles(const std::vector<AssetBundleInfo>& entries,
                                                             startup::OnSuccess onSuccess,
                                                             startup::OnFailure onFailure);

    const AssetBundlesList& AssetBundlesLocalList() const { return bundlesLocal_; }
    const AssetBundleServiceConfiguration& Configuration() const { return configuration_; }
    const std::string& AssetsRootLocation() const { return assetsRootLocation_; }
    // The folder the game's resources lie in (read before any bundle is ready).
    const std::string& ResourcesFolder() const { return environment_.resourcesFolder; }

    std::string GetAssetBundleRootPath() const;
    std::string AssetBundlesPathRemote() const;
    std::string VersionInfoPathRemote() const;
    std::string VersionInfoPathStreamingAssets() const;
    std::string GetRemotePathForAssetBundle(const AssetBundleInfo& info) const;
    bool LoadFromStreamingAssets() const;
    bool ApplicationWasUpdatedSinceLastBundlesDownload() const;

    // The remote list with each position taken by the local entry of that name when the hashes
    // are equal, or when a check list is given that does not name the bundle.
    static AssetBundlesList CombineLocalAndRemoteLists(const AssetBundlesList& local, const AssetBundlesList& remote,
                                                       const std::vector<std::string>* check);

private:
    engine::Routine Run(startup::OnSuccess onSuccess, startup::OnFailure onFailure);
    // Fetches and checks a list; nothing when the fetch fails, the text is empty or unreadable,
    // or the list names anything unsafe.
    engine::Routine FetchList(std::string address, std::optional<AssetBundlesList>& list);
    void RemoveUnusedBundlesFromCache(const AssetBundlesList& local, const AssetBundlesList& remote);
    void RemoveAssetBundleFromCache(const std::string& bundleName);
    void UpdateBundlesCache(const AssetBundlesList& local, const AssetBundlesList& remote,
                            std::function<void(bool)> onFinished);
    void CacheVersionInfoFileLocally(const AssetBundlesList& list);
    bool IsStandalone() const { return environment_.playerKind == kq::lib::PlayerKind::Standalone; }
    bool IsEditor() const { return environment_.playerKind == kq::lib::PlayerKind::Editor; }

    AssetBundleDownloadEnvironment environment_;
    di::SignalBus& signalBus_;
    coroutines::ICoroutineService& coroutineService_;
    net::WebClient& client_;
    AssetBundleCache& cache_;
    IRestartPopup& restartPopup_;
    AssetBundleServiceConfiguration configuration_;
    std::shared_ptr<AssetBundleLoadManager> loadManager_;
    AssetBundlesList bundlesLocal_;
    std::string assetsRootLocation_;
    engine::RoutineHandle routine_;
    engine::Lifetime lifetime_;
};

}  // namespace kq::lib::assetbundles

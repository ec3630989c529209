#pragma once
// The second start-up step: loads every bundle of the game that is not loaded yet, keeps the
// loaded bundles by name, and loads an asset by name from the bundle whose file list names it.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "foundation/assets/AssetBundle.hpp"
#include "foundation/assets/AssetBundleLoadManager.hpp"
#include "foundation/assets/AssetBundleLoadedSignal.hpp"
#include "foundation/assets/ResourceFolder.hpp"
#include "foundation/startup/IOrderedInitItem.hpp"
#include "foundation/startup/IOrderedReinitItem.hpp"
#include "foundation/startup/IOrderedResetItem.hpp"

namespace di {
class SignalBus;
}

namespace kq::lib::assetbundles {

class AssetBundleDownloadService;

class AssetBundleService final : public startup::IOrderedInitItem,
                                 public startup::IOrderedResetItem,
                                 public startup::IOrderedReinitItem {
public:
    // Subscribes to AssetBundleLoadedSignal on the bus; both must outlive the service.
    AssetBundleService(di::SignalBus& signalBus, AssetBundleDownloadService& downloadService);
    ~AssetBundleService() override;

    void SetLoadedAssetBundle(const AssetBundleLoadedSignal& signal);
    bool IsAssetBundleLoaded(const std::string& name) const;

    float LoadingProgress() const override;
    std::string LoadingMessage() const override { return "Preparing Asset Bundles"; }
    void StartLoading(startup::OnSuccess onSuccess, startup::OnFailure onFailure) override;
    void Reset(startup::OnSuccess onSuccess, startup::OnFailure onFailure) override;

    // The bundle whose file list names the asset, or nothing.
    std::optional<std::string> GetAssetBundleName(const std::string& assetName) const;

    // The asset as T (TextAsset, BytesAsset, JsonAsset) or null; see the .cpp for the logs.
    template <class T>
    std::shared_ptr<const T> GetAssetFromAssetBundle(const std::string& assetName) const {
        AssetBundle* bundle = BundleHolding(assetName);
        return bundle ? bundle->LoadAsset<T>(assetName) : nullptr;
    }

    // The resources folder of the download environment (what shows before any bundle is ready).
    const ResourceFolder& Resources() const { return resources_; }

private:
    // The loaded bundle that lists the asset, or null (with the error for an unlisted one).
    AssetBundle* BundleHolding(const std::string& assetName) const;

    di::SignalBus& signalBus_;
    AssetBundleDownloadService& downloadService_;
    std::map<std::string, std::shared_ptr<AssetBundle>> nameToBundleMap_;
    std::shared_ptr<AssetBundleLoadManager> loadManager_;
    ResourceFolder resources_;
};

}  // namespace kq::lib::assetbundles

/*
 * Loads the bundles still lacking and finds the loaded bundle that holds a given asset.
 * StartLoading picks entries from the local list and hands them to the download service; the
 * loaded bundles come back separately, through the signal handled by SetLoadedAssetBundle, which
 * is the one place that fills nameToBundleMap_. Asset lookups go from asset name to bundle name
 * through the list, then from bundle name to bundle through that map.
 */
#include "foundation/assets/AssetBundleService.hpp"

#include <vector>

#include "foundation/assets/AssetBundleDownloadService.hpp"
#include "foundation/assets/AssetBundleEnum.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::assetbundles {

AssetBundleService::AssetBundleService(di::SignalBus& signalBus, AssetBundleDownloadService& downloadService)
    : signalBus_(signalBus), downloadService_(downloadService), resources_(downloadService.ResourcesFolder()) {
    signalBus_.Subscribe<AssetBundleLoadedSignal>(this, &AssetBundleService::SetLoadedAssetBundle);
}

AssetBundleService::~AssetBundleService() {
    // The manager is held by shared pointer and may outlive this service, so its load is stopped
    // explicitly.
    if (loadManager_) loadManager_->StopAllLoadings();
    if (!signalBus_.IsEnded()) signalBus_.TryUnsubscribe<AssetBundleLoadedSignal>(this, &AssetBundleService::SetLoadedAssetBundle);
}

void AssetBundleService::SetLoadedAssetBundle(const AssetBundleLoadedSignal& signal) {
    if (!signal.AssetBundle) return;
    // A later bundle of the same name replaces the earlier one, which releases this service's hold
    // on it.
    nameToBundleMap_[signal.AssetBundle->Name()] = signal.AssetBundle;
}

bool AssetBundleService::IsAssetBundleLoaded(const std::string& name) const {
    return nameToBundleMap_.count(name) != 0;
}

// Counts finished bundles, not bytes: 1 of 4 gives 0.25 however large each is. It stays 0 until a
// load has created a manager, also when StartLoading found nothing to load.
float AssetBundleService::LoadingProgress() const {
    if (!loadManager_ || loadManager_->BundlesTotal() == 0) return 0.0f;
    return static_cast<float>(loadManager_->BundlesLoaded()) / static_cast<float>(loadManager_->BundlesTotal());
}

void AssetBundleService::StartLoading(startup::OnSuccess onSuccess, startup::OnFailure onFailure) {
    const AssetBundlesList& local = downloadService_.AssetBundlesLocalList();
    std::vector<AssetBundleInfo> taken;
    for (AssetBundleEnum bundle : kAllAssetBundles) {
        const std::string name(AssetBundleName(bundle));
        if (IsAssetBundleLoaded(name)) continue;
        const AssetBundleInfo* info = local.GetAssetBundleInfo(name);
        // One missing entry fails the step before any load starts, so the bundles already
        // collected in taken are simply dropped.
        if (info == nullptr) {
            onFailure("Asset bundle '" + name + "' is missing from the local asset bundle list");
            return;
        }
        taken.push_back(*info);
    }
    if (taken.empty()) {
        onSuccess();
        return;
    }
    // Stopping the previous manager silences its callbacks, so an earlier call's load cannot
    // report after the new one begins.
    if (loadManager_) loadManager_->StopAllLoadings();
    loadManager_ = downloadService_.LoadAssetBundles(taken, std::move(onSuccess), std::move(onFailure));
}

void AssetBundleService::Reset(startup::OnSuccess onSuccess, startup::OnFailure) {
    engine::Log::Info("Unloading all asset bundles.");
    // With the map empty every bundle counts as not loaded, so the next StartLoading takes them
    // all again. Clearing it first also means no lookup here can return a bundle that is being
    // unloaded.
    nameToBundleMap_.clear();
    AssetBundleLoadManager::UnloadAllAssetBundles();
    onSuccess();
}

std::optional<std::string> AssetBundleService::GetAssetBundleName(const std::string& assetName) const {
    if (assetName.empty()) {
        engine::Log::Error("GetAssetBundleName: Empty or Null Asset Name Passed!");
        return std::nullopt;
    }
    for (const auto& info : downloadService_.AssetBundlesLocalList().AssetBundlesInList) {
        // The first bundle in list order wins when several name the same asset. Each info builds
        // its set on the first lookup, so later searches cost one set lookup per bundle.
        if (info.BundleFilesSet().count(assetName) != 0) return info.BundleName;
    }
    return std::nullopt;
}

// The pointer is borrowed from nameToBundleMap_: it must not be kept across a Reset or a signal
// that replaces the bundle. An empty name returns before GetAssetBundleName and so logs nothing.
AssetBundle* AssetBundleService::BundleHolding(const std::string& assetName) const {
    if (assetName.empty()) return nullptr;
    const auto bundleName = GetAssetBundleName(assetName);
    if (!bundleName) {
        engine::Log::Error("No Asset Bundle found for asset '" + assetName +
                           "'. For new assets, please build asset bundles at least once after adding them.");
        return nullptr;
    }
    const auto it = nameToBundleMap_.find(*bundleName);
    return it == nameToBundleMap_.end() ? nullptr : it->second.get();  // listed but not loaded: nothing, no log
}

}  // namespace kq::lib::assetbundles

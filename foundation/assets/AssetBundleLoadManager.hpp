#pragma once
// Loads a list of bundles with at most `consecutiveLoads` at a time and at most
// `maxLoadAttempts` attempts per bundle in total (a failed attempt is retried at once). Loaded
// bundles enter one process-wide registry by name; a bundle of the same name loaded earlier is
// unloaded first. After StopAllLoadings nothing more is reported.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/assets/AssetBundleLoadItem.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace kq::lib::assetbundles {

class AssetBundleLoadManager {
public:
    using OnSuccess = std::function<void(const std::vector<std::shared_ptr<AssetBundle>>& bundles)>;
    using OnFailure = std::function<void(const std::string& message)>;

    AssetBundleLoadManager(const std::vector<AssetBundleInfo>& entries, const BundleSources& sources,
                           std::int32_t consecutiveLoads, std::int32_t maxLoadAttempts, OnSuccess onSuccess,
                           OnFailure onFailure);
    ~AssetBundleLoadManager();
    AssetBundleLoadManager(const AssetBundleLoadManager&) = delete;
    AssetBundleLoadManager& operator=(const AssetBundleLoadManager&) = delete;

    void StartLoading();
    // Marks the load aborted and aborts every running request.
    void StopAllLoadings();
    // Unloads every registered bundle (logging each) and empties the registry.
    static void UnloadAllAssetBundles();
    // The registered bundle of that name, or null.
    static std::shared_ptr<AssetBundle> LoadedAssetBundle(const std::string& name);

    int BundlesTotal() const { return static_cast<int>(items_.size()); }
    int BundlesLoaded() const;
    int BundlesLoading() const;
    std::int64_t SizeTotal() const;
    std::int64_t LoadedKb() const;
    bool IsAborted() const { return loadAborted_; }
    const std::vector<std::unique_ptr<AssetBundleLoadItem>>& Items() const { return items_; }

private:
    void StartMoreLoadings();
    void OnItemFinished(AssetBundleLoadItem& item);

    std::vector<std::unique_ptr<AssetBundleLoadItem>> items_;
    std::int32_t consecutiveLoads_;
    std::int32_t maxLoadAttempts_;
    OnSuccess onSuccess_;
    OnFailure onFailure_;
    bool loadAborted_ = false;
    bool finished_ = false;
    bool starting_ = false;
    bool startAgain_ = false;
    engine::Lifetime lifetime_;
};

}  // namespace kq::lib::assetbundles

#pragma once
// One bundle to load. An app-shipped bundle is read from the app files, any other from the
// object store; either is served from the bundle cache when a copy of the same version is
// there. Every copy, cached or fetched, must match the entry's hash before it is used or
// cached: a mismatch is a failed attempt.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/assets/AssetBundle.hpp"
#include "foundation/assets/AssetBundleInfo.hpp"
#include "platform/engine/LifetimeToken.hpp"

namespace net {
class WebClient;
class WebRequest;
}  // namespace net

namespace kq::lib::assetbundles {

class AssetBundleCache;

// Where the bundles of one load come from.
struct BundleSources {
    net::WebClient* client = nullptr;
    AssetBundleCache* cache = nullptr;  // optional
    std::string remoteDownloadPath;     // the object-store folder of this build's bundles
    std::string assetsRootLocation;     // the app files' bundle folder
    int versionRawNumber = 0;           // the cache key of app-shipped bundles
};

class AssetBundleLoadItem {
public:
    using Handler = std::function<void(AssetBundleLoadItem&)>;

    AssetBundleLoadItem(AssetBundleInfo bundleInfo, BundleSources sources);
    ~AssetBundleLoadItem();
    AssetBundleLoadItem(const AssetBundleLoadItem&) = delete;
    AssetBundleLoadItem& operator=(const AssetBundleLoadItem&) = delete;

    // One attempt; the handler runs when it ends (at once when the cache serves it).
    void StartLoading(Handler handler);
    // Ends the running request; its completion still reaches the handler, as a failure.
    void Abort();

    const std::shared_ptr<AssetBundle>& Bundle() const { return bundle_; }
    bool IsComplete() const { return isComplete_; }
    bool IsFailed() const { return isFailed_; }
    bool IsLoading() const { return isLoading_; }
    std::int32_t LoadAttempts() const { return loadAttempts_; }
    const std::string& AssetBundleName() const { return bundleInfo_.BundleName; }
    const AssetBundleInfo& BundleInfo() const { return bundleInfo_; }
    // KB: the entry's size (-1 when unknown).
    std::int64_t Size() const { return bundleInfo_.BundleSizeInKB; }
    // KB: Size when complete, else what the running request has received.
    std::int64_t LoadedKb() const;
    // The address of the last attempt.
    const std::string& Url() const { return url_; }

private:
    std::string CacheKey() const;
    void OnResponse(int status, const std::string& error, std::vector<std::uint8_t> bytes);
    // Checks and opens the bytes; the reason they are unusable, or empty.
    std::string Accept(std::vector<std::uint8_t> bytes);
    void Finish(bool ok, const std::string& error, std::uint64_t transferred);

    AssetBundleInfo bundleInfo_;
    BundleSources sources_;
    std::string url_;
    std::shared_ptr<net::WebRequest> request_;
    Handler handler_;
    std::shared_ptr<AssetBundle> bundle_;
    bool isComplete_ = false;
    bool isFailed_ = false;
    bool isLoading_ = false;
    std::int32_t loadAttempts_ = 0;
    engine::Lifetime lifetime_;
};

}  // namespace kq::lib::assetbundles

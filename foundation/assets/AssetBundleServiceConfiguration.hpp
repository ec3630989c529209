#pragma once
// The download service's settings, read from the resources folder as
// "AssetBundleServiceConfiguration.asset" (JSON). Members missing from the file keep the
// defaults below; a missing or unreadable file gives the defaults with a logged error.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/assets/AssetBundleEnum.hpp"

namespace kq::lib::assetbundles {

class AssetBundleServiceConfiguration {
public:
    // The embedded object store of this build: served in-process by the app.
    std::string amazonS3Url = "objectstore://";
    std::string AmazonS3BucketName = "kinglequarry-drp";
    std::int32_t maxAssetBundleCacheSizeInMB = 250;
    std::int32_t ConsecutiveLoads = 1;
    std::int32_t MaxNumberOfRetries = 5;
    bool LoadFromStreamingAssetsInDevEnvironment = true;
    std::vector<AssetBundleEnum> bundlesToCheckOnlineOnTheFirstLoad = {AssetBundleEnum::commons_config,
                                                                       AssetBundleEnum::commons_levels};

    // The endpoint without one trailing "/".
    std::string AmazonS3Url() const;
    // The cache limit in bytes, computed in 64 bits (a negative setting counts as 0).
    std::int64_t MaxAssetBundleCacheSizeInBytes() const;
    // The names of the bundles whose remote version counts on the very first start.
    std::vector<std::string> BundlesToCheckOnlineOnTheFirstLoad() const;

    // Reads the asset from the folder; the defaults when it is missing or unreadable.
    static AssetBundleServiceConfiguration LoadFromResources(const std::string& resourcesFolder);
    // Reads the configuration from JSON text; nothing when it does not parse.
    static std::optional<AssetBundleServiceConfiguration> FromJson(const std::string& text, std::string* error = nullptr);
};

// True for an endpoint the game may fetch bundles from: https://, the in-process store
// ("objectstore://"), or http:// on a loopback address (the local store only).
bool IsAcceptedEndpoint(const std::string& endpoint);

}  // namespace kq::lib::assetbundles

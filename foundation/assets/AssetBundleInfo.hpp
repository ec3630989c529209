#pragma once
// One entry of the bundle version list: a bundle's name, content hash, size and file list.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <unordered_set>

namespace kq::lib::assetbundles {

class AssetBundleInfo {
public:
    AssetBundleInfo() = default;
    explicit AssetBundleInfo(std::string bundleName) : BundleName(std::move(bundleName)) {}

    std::string BundleName;
    std::string BundleHash;        // 32 hexadecimal digits; empty when not set
    std::int64_t BundleSizeInKB = -1;
    std::string BundleFileList;    // asset names joined by ","
    bool IsStoredInStreamingAssets = false;

    // The names of BundleFileList; built on first use, then kept.
    const std::unordered_set<std::string>& BundleFilesSet() const;
    // "Bundle [ Name: {0} | Hash: {1} | SizeInKB: {2} | FileList: {3} ]"
    std::string ToString() const;

private:
    mutable std::optional<std::unordered_set<std::string>> filesSet_;
};

void to_json(nlohmann::ordered_json& json, const AssetBundleInfo& info);
void from_json(const nlohmann::json& json, AssetBundleInfo& info);

}  // namespace kq::lib::assetbundles

/*
 * Converts one bundle list entry to and from JSON, renders it as a line of text, and splits its
 * comma-joined file list into a set for membership tests.
 */
#include "foundation/assets/AssetBundleInfo.hpp"

#include <nlohmann/json.hpp>

namespace kq::lib::assetbundles {

// The set is built once, from the list as it stands at the first call; changing BundleFileList
// afterwards, directly or through from_json, does not rebuild it. An empty list gives an empty set
// rather than a set holding one empty name.
const std::unordered_set<std::string>& AssetBundleInfo::BundleFilesSet() const {
    if (!filesSet_) {
        filesSet_.emplace();
        size_t start = 0;
        while (!BundleFileList.empty()) {
            const size_t comma = BundleFileList.find(',', start);
            // For "a,bc" the first pass takes substr(0, 1) and moves start to 2. The second finds
            // no comma, and substr cuts the huge count npos - 2 down to the end of the text,
            // giving "bc".
            filesSet_->insert(BundleFileList.substr(start, comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    return *filesSet_;
}

std::string AssetBundleInfo::ToString() const {
    return "Bundle [ Name: " + BundleName + " | Hash: " + BundleHash + " | SizeInKB: " +
           std::to_string(BundleSizeInKB) + " | FileList: " + BundleFileList + " ]";
}

void to_json(nlohmann::ordered_json& json, const AssetBundleInfo& info) {
    json = nlohmann::ordered_json{{"BundleName", info.BundleName},
                          {"BundleHash", info.BundleHash},
                          {"BundleSizeInKB", info.BundleSizeInKB},
                          {"BundleFileList", info.BundleFileList},
                          {"IsStoredInStreamingAssets", info.IsStoredInStreamingAssets}};
}

void from_json(const nlohmann::json& json, AssetBundleInfo& info) {
    // Members present overwrite; missing ones keep their defaults. A member of the wrong type
    // throws, and the list reader turns that into a logged failure.
    info.BundleName = json.value("BundleName", info.BundleName);
    info.BundleHash = json.value("BundleHash", info.BundleHash);
    info.BundleSizeInKB = json.value("BundleSizeInKB", info.BundleSizeInKB);
    info.BundleFileList = json.value("BundleFileList", info.BundleFileList);
    info.IsStoredInStreamingAssets = json.value("IsStoredInStreamingAssets", info.IsStoredInStreamingAssets);
}

}  // namespace kq::lib::assetbundles

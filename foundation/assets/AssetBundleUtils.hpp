#pragma once
// The keys, file names and helpers shared by the bundle download and load services: the local
// version list kept in player preferences and version lists read from files.
#include <optional>
#include <string>

#include "foundation/assets/AssetBundlesList.hpp"

namespace kq::lib::assetbundles {

class AssetBundleUtils {
public:
    static constexpr const char* ASSET_BUNDLE_VERSIONS_PLAYERPREFS_KEY = "AssetBundleVersionsLocal";
    static constexpr const char* LAST_APP_GIT_COMMIT_ID_WHEN_ASSETS_CACHED = "AssetBundlesLastCachedCommitId";
    static constexpr const char* JSON_VERSION_INFO_FILENAME = "assetbundleversions.json";
    static constexpr const char* ASSET_BUNDLE_SERVICE_CONFIG_BASE_FILENAME = "AssetBundleServiceConfiguration";
    static constexpr const char* ASSET_BUNDLE_SERVICE_CONFIG_FILENAME = "AssetBundleServiceConfiguration.asset";

    // The list kept in player preferences; empty when absent, empty or unreadable.
    static AssetBundlesList LoadLocalVersionsInfo();
    // Keeps the list's JSON text in player preferences.
    static void SaveLocalVersionsInto(const AssetBundlesList& list);
    static void DeleteLocalVersionsInfo();
    // A list read from a file; nothing when the file is missing or empty, and nothing with the
    // error "Failed to parse asset bundle version info JSON file: " + reason when it does not parse.
    static std::optional<AssetBundlesList> CreateAssetBundleListFromJsonFile(const std::string& path);

    // Why the list must not be used, or nothing when it is sound: every bundle name is one of the
    // game's bundle names, every asset name in a file list is plain and every hash is 32 hex
    // digits. Names become file names and addresses, so a list that fails this is no list.
    static std::optional<std::string> ListDefect(const AssetBundlesList& list);
};

}  // namespace kq::lib::assetbundles

/*
 * Moves a bundle list between its JSON text and two places, one player-preferences entry and files
 * on disk, and checks a list's contents. Loading from preferences turns a failure into an empty
 * list, while reading a file gives nothing, so a file's caller can tell a failure from a list
 * without bundles. Parsing does not judge names or hashes; ListDefect does that as a separate
 * step, which the two loading functions do not call.
 */
#include "foundation/assets/AssetBundleUtils.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "foundation/assets/AssetBundleEnum.hpp"
#include "foundation/assets/AssetName.hpp"
#include "foundation/assets/BundleHash.hpp"
#include "foundation/files/FileRead.hpp"
#include "platform/engine/Log.hpp"
#include "platform/prefs/PlayerPrefs.hpp"

namespace kq::lib::assetbundles {

AssetBundlesList AssetBundleUtils::LoadLocalVersionsInfo() {
    const std::string text = prefs::PlayerPrefs::GetString(ASSET_BUNDLE_VERSIONS_PLAYERPREFS_KEY);
    if (text.empty()) return {};
    std::string error;
    auto list = AssetBundlesList::FromJson(text, &error);
    if (!list) {
        engine::Log::Warning("The kept asset bundle list does not parse: " + error);
        return {};
    }
    return *list;
}

void AssetBundleUtils::SaveLocalVersionsInto(const AssetBundlesList& list) {
    const std::string text = list.ToJson();
    if (text.empty()) return;
    prefs::PlayerPrefs::SetString(ASSET_BUNDLE_VERSIONS_PLAYERPREFS_KEY, text);
}

void AssetBundleUtils::DeleteLocalVersionsInfo() {
    if (prefs::PlayerPrefs::HasKey(ASSET_BUNDLE_VERSIONS_PLAYERPREFS_KEY)) {
        prefs::PlayerPrefs::DeleteKey(ASSET_BUNDLE_VERSIONS_PLAYERPREFS_KEY);
    }
}

std::optional<AssetBundlesList> AssetBundleUtils::CreateAssetBundleListFromJsonFile(const std::string& path) {
    // With an error_code, exists() does not throw on a filesystem error; it gives false, so a path
    // that cannot be examined counts as missing and is not logged.
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) return std::nullopt;
    std::string error;
    const std::optional<std::string> text = ReadFileText(path, FileReadLimits::kSmallJson, error);
    if (!text) {
        engine::Log::Error("Failed to read the asset bundle version info JSON file: " + error);
        return std::nullopt;
    }
    // An empty file gives nothing without a log line, whereas text that is not a list is logged
    // below.
    if (text->empty()) return std::nullopt;
    auto list = AssetBundlesList::FromJson(*text, &error);
    if (!list) engine::Log::Error("Failed to parse asset bundle version info JSON file: " + error);
    return list;
}

std::optional<std::string> AssetBundleUtils::ListDefect(const AssetBundlesList& list) {
    // Stops at the first defect, taking each bundle's name, then its hash, then its file names, so
    // a list with several defects reports only one.
    for (const auto& info : list.AssetBundlesInList) {
        if (!ParseAssetBundleEnum(info.BundleName)) return "'" + info.BundleName + "' is no bundle name";
        if (!IsBundleHashText(info.BundleHash)) return "bundle '" + info.BundleName + "' has no valid hash";
        for (const auto& asset : info.BundleFilesSet()) {
            if (!IsValidAssetName(asset)) return "bundle '" + info.BundleName + "' lists the bad asset name '" + asset + "'";
        }
    }
    return std::nullopt;
}

}  // namespace kq::lib::assetbundles

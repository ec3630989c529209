#pragma once
// The game's ten asset bundles; a value's name is the bundle's name and file name.
#include <array>
#include <optional>
#include <string_view>

namespace kq::lib::assetbundles {

enum class AssetBundleEnum {
    bubbleshooter = 0,
    commons_audio = 1,
    commons_config = 2,
    commons_levels = 3,
    commons_loca = 4,
    commons_grulks = 5,
    commons_ui = 6,
    commons_ui_scenes = 7,
    commons_visual = 8,
    metagame = 9,
};

// Every bundle in value order.
inline constexpr std::array<AssetBundleEnum, 10> kAllAssetBundles = {
    AssetBundleEnum::bubbleshooter,  AssetBundleEnum::commons_audio,     AssetBundleEnum::commons_config,
    AssetBundleEnum::commons_levels, AssetBundleEnum::commons_loca,      AssetBundleEnum::commons_grulks,
    AssetBundleEnum::commons_ui,     AssetBundleEnum::commons_ui_scenes, AssetBundleEnum::commons_visual,
    AssetBundleEnum::metagame,
};

// The value's name, which is the bundle's name.
std::string_view AssetBundleName(AssetBundleEnum bundle);
// The bundle of that exact name, or nothing.
std::optional<AssetBundleEnum> ParseAssetBundleEnum(std::string_view name);

}  // namespace kq::lib::assetbundles

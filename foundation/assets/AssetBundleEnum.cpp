/*
 * Translates bundle values to names and back through one table, whose order must follow the enum's
 * numbers.
 */
#include "foundation/assets/AssetBundleEnum.hpp"

namespace kq::lib::assetbundles {
namespace {

constexpr std::array<std::string_view, 10> kNames = {
    "bubbleshooter",  "commons_audio", "commons_config",    "commons_levels", "commons_loca",
    "commons_grulks", "commons_ui",    "commons_ui_scenes", "commons_visual", "metagame",
};

}  // namespace

std::string_view AssetBundleName(AssetBundleEnum bundle) {
    const auto index = static_cast<size_t>(bundle);
    // A value outside the table, such as 10, gives an empty view.
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

// The comparison is exact, so "Metagame" finds nothing.
std::optional<AssetBundleEnum> ParseAssetBundleEnum(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<AssetBundleEnum>(i);
    }
    return std::nullopt;
}

}  // namespace kq::lib::assetbundles

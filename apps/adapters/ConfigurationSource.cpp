/*
 * Turns a full class name into an asset name and returns that asset's JSON, or none when it is
 * missing or not an object.
 */
#include "apps/adapters/ConfigurationSource.hpp"

namespace kq::adapters {

std::string ConfigurationSource::AssetNameOf(std::string_view fullName) {
    // Without a comma the whole name stays; "A.B , C" becomes "A.B " here and "B" at the end.
    fullName = fullName.substr(0, fullName.find(','));
    while (!fullName.empty() && fullName.back() == ' ') fullName.remove_suffix(1);
    const auto dot = fullName.rfind('.');
    return std::string(dot == std::string_view::npos ? fullName : fullName.substr(dot + 1));
}

std::optional<lib::serialization::Json> ConfigurationSource::GetConfigurationData(std::string_view fullName) const {
    const auto json = assets_.GetAsset<lib::assetbundles::JsonAsset>(AssetNameOf(fullName));
    if (!json || !json->is_object()) return std::nullopt;
    return *json;
}

}  // namespace kq::adapters

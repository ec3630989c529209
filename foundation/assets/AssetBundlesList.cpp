/*
 * Converts the bundle version list to and from JSON text and finds entries by name. ToJson reaches
 * to_json through the library's own lookup, which needs that function to stay in the list's
 * namespace, while FromJson calls from_json directly. Missing members keep their defaults, but one
 * of the wrong type fails the whole list.
 */
#include "foundation/assets/AssetBundlesList.hpp"

#include <nlohmann/json.hpp>

namespace kq::lib::assetbundles {

const AssetBundleInfo* AssetBundlesList::GetAssetBundleInfo(std::string_view bundleName) const {
    if (bundleName.empty()) return nullptr;
    for (const auto& info : AssetBundlesInList) {
        if (info.BundleName == bundleName) return &info;
    }
    return nullptr;
}

std::string AssetBundlesList::ToJson() const {
    return nlohmann::ordered_json(*this).dump();
}

std::optional<AssetBundlesList> AssetBundlesList::FromJson(std::string_view text, std::string* error) {
    try {
        AssetBundlesList list;
        // Both the parse and the member reads can throw; the list is local, so a half-read one
        // does not reach the caller.
        from_json(nlohmann::json::parse(text), list);
        return list;
    } catch (const nlohmann::json::exception& e) {
        if (error != nullptr) *error = e.what();
        return std::nullopt;
    }
}

void to_json(nlohmann::ordered_json& json, const AssetBundlesList& list) {
    json = nlohmann::ordered_json{{"Version", list.Version},
                          {"Platform", list.Platform},
                          {"AssetBundlesInList", list.AssetBundlesInList}};
}

void from_json(const nlohmann::json& json, AssetBundlesList& list) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "the list is no JSON object", &json);
    list.Version = json.value("Version", list.Version);
    list.Platform = json.value("Platform", list.Platform);
    // A null here counts as a missing member and leaves the entries as they are; converting it to
    // a vector would throw.
    if (const auto it = json.find("AssetBundlesInList"); it != json.end() && !it->is_null()) {
        list.AssetBundlesInList = it->get<std::vector<AssetBundleInfo>>();
    }
}

}  // namespace kq::lib::assetbundles

#pragma once
// The bundle version list "assetbundleversions.json": every bundle of a build with its hash.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/assets/AssetBundleInfo.hpp"

namespace kq::lib::assetbundles {

class AssetBundlesList {
public:
    std::int32_t Version = 0;        // as the build tool wrote it; not interpreted
    std::string Platform = "None";  // not interpreted
    std::vector<AssetBundleInfo> AssetBundlesInList;

    // The first entry of that name (ordinal), or null for an empty or unlisted name.
    const AssetBundleInfo* GetAssetBundleInfo(std::string_view bundleName) const;

    // The list's JSON text, members in declaration order.
    std::string ToJson() const;
    // Reads a list from JSON text; nothing (and the reason in `error`) when it does not parse
    // or a member has the wrong type.
    static std::optional<AssetBundlesList> FromJson(std::string_view text, std::string* error = nullptr);
};

void to_json(nlohmann::ordered_json& json, const AssetBundlesList& list);
void from_json(const nlohmann::json& json, AssetBundlesList& list);

}  // namespace kq::lib::assetbundles

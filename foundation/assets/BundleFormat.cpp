/*
 * Maps asset kinds to their manifest names and back. Parsing compares against AssetKindName, so
 * both directions share one spelling; a new kind needs a case in the switch and a place in the
 * loop.
 */
#include "foundation/assets/BundleFormat.hpp"

namespace kq::lib::assetbundles {

std::string_view AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Json: return "json";
        case AssetKind::Text: return "text";
        case AssetKind::Bytes: return "bytes";
    }
    return "bytes";
}

std::optional<AssetKind> ParseAssetKind(std::string_view name) {
    for (const AssetKind kind : {AssetKind::Json, AssetKind::Text, AssetKind::Bytes}) {
        if (AssetKindName(kind) == name) return kind;
    }
    return std::nullopt;
}

}  // namespace kq::lib::assetbundles

#pragma once
// The layout of a bundle file: the 8-byte magic "QBBUNDL1", the manifest length as a
// little-endian u32, the manifest as JSON {"name", "assets": [{"name", "kind", "offset",
// "size"}]}, then the assets' bytes. Offsets count from the first byte after the manifest.
#include <cstddef>
#include <optional>
#include <string_view>

namespace kq::lib::assetbundles {

inline constexpr std::string_view kBundleMagic = "QBBUNDL1";
inline constexpr size_t kBundleHeaderSize = 12;  // magic + manifest length

// What an asset's bytes are: a JSON record, plain text, or opaque bytes (PNG, WAV).
enum class AssetKind { Json, Text, Bytes };

// "json", "text", "bytes": the kind's name in the manifest.
std::string_view AssetKindName(AssetKind kind);
std::optional<AssetKind> ParseAssetKind(std::string_view name);

}  // namespace kq::lib::assetbundles

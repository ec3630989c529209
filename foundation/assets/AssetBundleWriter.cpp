/*
 * Collects named assets in memory and lays them out as one bundle file. Add keeps them in a map
 * sorted by name, and Write walks that map twice, first to give each asset its offset and then to
 * append the bytes. Both walks must use the same order, or the offsets would point at other
 * assets' data.
 */
#include "foundation/assets/AssetBundleWriter.hpp"

#include <nlohmann/json.hpp>

#include <limits>
#include <stdexcept>

#include "foundation/assets/AssetName.hpp"

namespace kq::lib::assetbundles {

AssetBundleWriter::AssetBundleWriter(std::string bundleName) : bundleName_(std::move(bundleName)) {}

bool AssetBundleWriter::Add(const std::string& assetName, AssetKind kind, std::vector<std::uint8_t> bytes) {
    if (!IsValidAssetName(assetName) || assets_.contains(assetName)) return false;
    assets_.emplace(assetName, Pending{kind, std::move(bytes)});
    return true;
}

std::vector<std::string> AssetBundleWriter::AssetNames() const {
    std::vector<std::string> names;
    names.reserve(assets_.size());
    for (const auto& [name, pending] : assets_) names.push_back(name);
    return names;
}

std::vector<std::uint8_t> AssetBundleWriter::Write() const {
    nlohmann::json entries = nlohmann::json::array();
    std::uint64_t offset = 0;
    for (const auto& [name, pending] : assets_) {
        // Assets "a" of 3 bytes and "b" of 5 get the offsets 0 and 3, and the running total ends
        // at 8, the size of the whole data part.
        entries.push_back({{"name", name},
                           {"kind", AssetKindName(pending.kind)},
                           {"offset", offset},
                           {"size", static_cast<std::uint64_t>(pending.bytes.size())}});
        offset += pending.bytes.size();
    }
    const std::string manifest = nlohmann::json{{"name", bundleName_}, {"assets", entries}}.dump();
    // The header holds the length in 32 bits, so a longer manifest would be cut silently by the
    // cast below.
    if (manifest.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("bundle manifest exceeds 4 GiB");
    }

    std::vector<std::uint8_t> file;
    file.reserve(kBundleHeaderSize + manifest.size() + offset);
    file.insert(file.end(), kBundleMagic.begin(), kBundleMagic.end());
    const auto length = static_cast<std::uint32_t>(manifest.size());
    // Shifting puts the lowest byte first on every machine: a manifest of 300 bytes (0x012C) gives
    // 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) file.push_back(static_cast<std::uint8_t>(length >> shift));
    file.insert(file.end(), manifest.begin(), manifest.end());
    for (const auto& [name, pending] : assets_) file.insert(file.end(), pending.bytes.begin(), pending.bytes.end());
    return file;
}

}  // namespace kq::lib::assetbundles

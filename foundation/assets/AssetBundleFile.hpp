#pragma once
// A bundle file opened for reading. Opening checks the magic, the manifest, every name and
// every asset's bounds before anything is handed out; a malformed file is a logged error and
// no bundle. Lookups by asset name cost the same whatever the number of assets.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/assets/BundleFormat.hpp"

namespace kq::lib::assetbundles {

class AssetBundleFile {
public:
    struct Entry {
        std::string name;
        AssetKind kind = AssetKind::Bytes;
        std::uint64_t offset = 0;  // from the first byte after the manifest
        std::uint64_t size = 0;
    };

    // Reads a bundle from its bytes; `origin` names it in the error log (a path or an address).
    static std::shared_ptr<const AssetBundleFile> Open(std::vector<std::uint8_t> fileBytes, std::string_view origin);
    // Reads a bundle file from disk; a missing or unreadable file is a logged error too.
    static std::shared_ptr<const AssetBundleFile> OpenFile(const std::filesystem::path& path);

    const std::string& Name() const { return name_; }
    // The assets in manifest order.
    const std::vector<Entry>& Entries() const { return entries_; }
    // The asset of that name, or null.
    const Entry* Find(std::string_view assetName) const;
    // The bytes of one of this bundle's entries.
    std::span<const std::uint8_t> Bytes(const Entry& entry) const;
    // The asset's bytes as text, or nothing when the bundle has no asset of that name.
    std::optional<std::string> Text(std::string_view assetName) const;
    // The size of the whole file.
    size_t FileSize() const { return bytes_.size(); }

private:
    AssetBundleFile() = default;

    std::vector<std::uint8_t> bytes_;
    size_t dataStart_ = 0;
    std::string name_;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace kq::lib::assetbundles

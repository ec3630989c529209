/*
 * Reads a bundle held in memory: a header with magic and manifest length, a JSON manifest, then
 * the asset data. Open checks the structure and each asset's range once and returns null after
 * logging the first problem. Find, Bytes and Text can therefore work from the index without
 * checking ranges again. The bundle owns the bytes, and the entries and spans it hands out point
 * into it.
 */
#include "foundation/assets/AssetBundleFile.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

#include "foundation/assets/AssetName.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::assetbundles {
namespace {

std::shared_ptr<const AssetBundleFile> Fail(std::string_view origin, std::string_view reason) {
    engine::Log::Error("Asset bundle '" + std::string(origin) + "' is malformed: " + std::string(reason));
    return nullptr;
}

// Assembles the number byte by byte, so the host's byte order doesn't matter: 10 02 00 00 in hex
// gives 0x210, or 528. The caller must ensure four readable bytes.
std::uint32_t ReadU32LittleEndian(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// A member of the wrong type counts as missing. The pointer refers into the JSON object and is
// valid only as long as that object.
const std::string* StringMember(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

// Negative and fractional numbers are rejected along with missing ones, so the range check in Open
// works on unsigned values only.
std::optional<std::uint64_t> UnsignedMember(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_unsigned()) return std::nullopt;
    return it->get<std::uint64_t>();
}

}  // namespace

std::shared_ptr<const AssetBundleFile> AssetBundleFile::Open(std::vector<std::uint8_t> fileBytes,
                                                             std::string_view origin) {
    if (fileBytes.size() < kBundleHeaderSize) return Fail(origin, "shorter than its header");
    if (!std::equal(kBundleMagic.begin(), kBundleMagic.end(), fileBytes.begin())) {
        return Fail(origin, "wrong magic");
    }
    const std::uint64_t manifestLength = ReadU32LittleEndian(fileBytes.data() + kBundleMagic.size());
    // The subtraction can't wrap because the size was checked against the header above.
    if (manifestLength > fileBytes.size() - kBundleHeaderSize) return Fail(origin, "manifest runs past the end");

    const auto manifestBegin = fileBytes.begin() + kBundleHeaderSize;
    // With exceptions switched off, broken JSON yields a discarded value, which the object check
    // below turns into a normal failure.
    const auto manifest =
        nlohmann::json::parse(manifestBegin, manifestBegin + static_cast<std::ptrdiff_t>(manifestLength), nullptr, false);
    if (!manifest.is_object()) return Fail(origin, "manifest is no JSON object");
    const std::string* name = StringMember(manifest, "name");
    if (name == nullptr || !IsValidAssetName(*name)) return Fail(origin, "bundle name missing or not plain");
    const auto assets = manifest.find("assets");
    if (assets == manifest.end() || !assets->is_array()) return Fail(origin, "asset list missing");

    std::shared_ptr<AssetBundleFile> bundle(new AssetBundleFile());
    // Asset offsets count from here, so offset 0 is the first byte after the manifest.
    bundle->dataStart_ = kBundleHeaderSize + static_cast<size_t>(manifestLength);
    const std::uint64_t dataSize = fileBytes.size() - bundle->dataStart_;
    bundle->entries_.reserve(assets->size());
    for (const auto& asset : *assets) {
        if (!asset.is_object()) return Fail(origin, "asset entry is no JSON object");
        const std::string* assetName = StringMember(asset, "name");
        if (assetName == nullptr || !IsValidAssetName(*assetName)) return Fail(origin, "asset name missing or not plain");
        const std::string* kindName = StringMember(asset, "kind");
        const auto kind = kindName != nullptr ? ParseAssetKind(*kindName) : std::nullopt;
        if (!kind) return Fail(origin, "asset '" + *assetName + "' has an unknown kind");
        // With 100 data bytes, offset 90 and size 10 fit but size 11 doesn't; an empty asset at
        // offset 100 is accepted.
        const auto offset = UnsignedMember(asset, "offset");
        const auto size = UnsignedMember(asset, "size");
        // Written as two comparisons so that a huge offset cannot wrap the sum.
        if (!offset || !size || *offset > dataSize || *size > dataSize - *offset) {
            return Fail(origin, "asset '" + *assetName + "' lies outside the file");
        }
        // The index stores the position the entry is about to take, so this must come before the
        // push_back.
        if (!bundle->index_.emplace(*assetName, bundle->entries_.size()).second) {
            return Fail(origin, "asset '" + *assetName + "' is listed twice");
        }
        bundle->entries_.push_back(Entry{*assetName, *kind, *offset, *size});
    }
    bundle->name_ = *name;
    // Moved last, because the sizes above are computed from fileBytes.
    bundle->bytes_ = std::move(fileBytes);
    return bundle;
}

std::shared_ptr<const AssetBundleFile> AssetBundleFile::OpenFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("Asset bundle file '" + path.string() + "' cannot be read");
        return nullptr;
    }
    // Stream buffer iterators take every byte as it is, including whitespace.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        engine::Log::Error("Asset bundle file '" + path.string() + "' cannot be read");
        return nullptr;
    }
    return Open(std::move(bytes), path.string());
}

// The pointer stays valid as long as the bundle does; an unknown name gives null.
const AssetBundleFile::Entry* AssetBundleFile::Find(std::string_view assetName) const {
    const auto it = index_.find(std::string(assetName));
    return it == index_.end() ? nullptr : &entries_[it->second];
}

// Pass only entries of this same bundle, since their ranges were checked against its data alone.
std::span<const std::uint8_t> AssetBundleFile::Bytes(const Entry& entry) const {
    return std::span<const std::uint8_t>(bytes_).subspan(dataStart_ + entry.offset, entry.size);
}

// An empty asset gives an empty string, unlike a missing one. The bytes are copied without any
// check of their encoding.
std::optional<std::string> AssetBundleFile::Text(std::string_view assetName) const {
    const Entry* entry = Find(assetName);
    if (entry == nullptr) return std::nullopt;
    const auto bytes = Bytes(*entry);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace kq::lib::assetbundles

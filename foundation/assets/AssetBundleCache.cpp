/*
 * Keeps bundle bytes on disk as folder, bundle name and key, one file per version, and holds their
 * total size to a limit by removing the least recently used. A file's modification time is its
 * record of use: Read and Store stamp it through Touch, and EvictDownToLimit sorts by it. Store
 * writes first, then stamps, then evicts.
 */
#include "foundation/assets/AssetBundleCache.hpp"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>

#include "foundation/assets/AssetName.hpp"
#include "foundation/files/FileHelper.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::assetbundles {

namespace fs = std::filesystem;

AssetBundleCache::AssetBundleCache(fs::path folder) : folder_(std::move(folder)) {}

// Hashes that differ only in case share one file: "AB12" and "ab12" both give "ab12". The lambda
// takes unsigned char because tolower is undefined for negative character values.
std::string AssetBundleCache::HashKey(const std::string& bundleHash) {
    std::string key = bundleHash;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

std::string AssetBundleCache::VersionKey(int versionRawNumber) { return "v" + std::to_string(versionRawNumber); }

// Read, Contains, Store and Remove all get their path here, so a refused name or key ends the call
// before the disk is touched.
std::optional<fs::path> AssetBundleCache::PathOf(const std::string& bundleName, const std::string& key) const {
    if (!IsValidAssetName(bundleName) || !IsValidAssetName(key)) return std::nullopt;
    return folder_ / bundleName / key;
}

void AssetBundleCache::Touch(const fs::path& path) {
    // Strictly increasing stamps keep the use order exact even within one clock tick.
    auto stamp = fs::file_time_type::clock::now();
    // If three uses fall on one clock reading T, they are stamped T, T + 1 and T + 2 microseconds.
    // A clock set back is handled the same way.
    if (stamp <= lastStamp_) stamp = lastStamp_ + std::chrono::microseconds(1);
    lastStamp_ = stamp;
    // A failure is ignored: the file keeps its older stamp and may merely be evicted sooner.
    std::error_code ec;
    fs::last_write_time(path, stamp, ec);
}

std::optional<std::vector<std::uint8_t>> AssetBundleCache::Read(const std::string& bundleName, const std::string& key) {
    const auto path = PathOf(bundleName, key);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty vector, which callers can tell from the nullopt of a missing
    // one.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    in.close();
    Touch(*path);
    return bytes;
}

bool AssetBundleCache::Contains(const std::string& bundleName, const std::string& key) const {
    const auto path = PathOf(bundleName, key);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

bool AssetBundleCache::Store(const std::string& bundleName, const std::string& key,
                             const std::vector<std::uint8_t>& bytes) {
    const auto path = PathOf(bundleName, key);
    if (!path) return false;
    std::error_code ec;
    fs::create_directories(path->parent_path(), ec);
    if (const auto error = FileHelper::WriteAllBytesReplacing(path->string(), bytes)) {
        engine::Log::Warning("Could not cache asset bundle '" + bundleName + "': " + *error);
        return false;
    }
    Touch(*path);
    EvictDownToLimit(*path);
    // Eviction may have removed the new file too, when it alone exceeds the limit, so the answer
    // is taken from the disk.
    return Contains(bundleName, key);
}

void AssetBundleCache::Remove(const std::string& bundleName, const std::string& key) {
    if (const auto path = PathOf(bundleName, key)) {
        std::error_code ec;
        fs::remove(*path, ec);
    }
}

bool AssetBundleCache::ClearBundle(const std::string& bundleName) {
    if (!IsValidAssetName(bundleName)) return false;
    std::error_code ec;
    // Removing a folder that does not exist is no error, so clearing a bundle with nothing cached
    // returns true.
    fs::remove_all(folder_ / bundleName, ec);
    return !ec;
}

bool AssetBundleCache::ClearAll() {
    std::error_code ec;
    if (!fs::exists(folder_, ec)) return true;
    bool ok = true;
    // Only the contents go; the cache folder itself stays. One failed removal does not stop the
    // others but makes the result false.
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        std::error_code removeError;
        fs::remove_all(entry.path(), removeError);
        ok = ok && !removeError;
    }
    return ok && !ec;
}

std::int64_t AssetBundleCache::TotalSizeInBytes() const {
    std::int64_t total = 0;
    std::error_code ec;
    if (!fs::exists(folder_, ec)) return 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder_, ec)) {
        std::error_code sizeError;
        if (entry.is_regular_file(sizeError)) total += static_cast<std::int64_t>(entry.file_size(sizeError));
    }
    return total;
}

void AssetBundleCache::EvictDownToLimit(const fs::path& keep) {
    struct Cached {
        fs::path path;
        fs::file_time_type used;
        std::int64_t size;
    };
    std::vector<Cached> files;
    std::int64_t total = 0;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder_, ec)) {
        std::error_code fileError;
        if (!entry.is_regular_file(fileError)) continue;
        const auto size = static_cast<std::int64_t>(entry.file_size(fileError));
        files.push_back({entry.path(), entry.last_write_time(fileError), size});
        total += size;
    }
    // With a limit of 100 and files of 40, 30 and a new 50, oldest first, the total is 120;
    // removing the 40 leaves 80, and the loop below stops there.
    if (total <= maxSizeInBytes_) return;
    std::sort(files.begin(), files.end(), [](const Cached& a, const Cached& b) { return a.used < b.used; });
    // The version just written goes last: it is evicted only when it alone is over the limit.
    std::stable_partition(files.begin(), files.end(), [&](const Cached& file) { return file.path != keep; });
    for (const auto& file : files) {
        if (total <= maxSizeInBytes_) break;
        std::error_code removeError;
        // A file that could not be removed still counts towards the total, so the loop goes on to
        // the next oldest.
        if (fs::remove(file.path, removeError)) total -= file.size;
    }
}

}  // namespace kq::lib::assetbundles

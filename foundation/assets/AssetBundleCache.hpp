#pragma once
// The bundle cache on disk: one file per bundle version under <folder>/<bundle name>/<key>,
// keyed by the content hash for downloaded bundles and by "v" + the build's version number for
// bundles shipped with the app. Writes are atomic (a temporary file renamed over the target).
// When the files pass the size limit the least recently used versions are removed first.
// The cache keeps bytes only; whoever reads them checks them against the expected hash.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kq::lib::assetbundles {

class AssetBundleCache {
public:
    explicit AssetBundleCache(std::filesystem::path folder);

    // The key of a downloaded version and of an app-shipped one.
    static std::string HashKey(const std::string& bundleHash);
    static std::string VersionKey(int versionRawNumber);

    // The cached bytes, or nothing; a read counts as a use.
    std::optional<std::vector<std::uint8_t>> Read(const std::string& bundleName, const std::string& key);
    // Keeps the bytes, then evicts down to the limit; false when nothing was kept.
    bool Store(const std::string& bundleName, const std::string& key, const std::vector<std::uint8_t>& bytes);
    bool Contains(const std::string& bundleName, const std::string& key) const;
    // Removes one version (a copy that failed its check).
    void Remove(const std::string& bundleName, const std::string& key);
    // Removes every version of the bundle; false when something could not be removed.
    bool ClearBundle(const std::string& bundleName);
    // Removes every cached bundle; false when something could not be removed.
    bool ClearAll();

    void SetMaxSizeInBytes(std::int64_t bytes) { maxSizeInBytes_ = bytes; }
    std::int64_t MaxSizeInBytes() const { return maxSizeInBytes_; }
    std::int64_t TotalSizeInBytes() const;
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::optional<std::filesystem::path> PathOf(const std::string& bundleName, const std::string& key) const;
    void Touch(const std::filesystem::path& path);
    void EvictDownToLimit(const std::filesystem::path& keep);

    std::filesystem::path folder_;
    std::int64_t maxSizeInBytes_ = 262144000;
    std::filesystem::file_time_type lastStamp_{};
};

}  // namespace kq::lib::assetbundles

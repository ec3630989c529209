#pragma once
// The cached responses of one cache identifier, kept in memory and saved as one file
// ("filecaches/FileCache_{id}" under the persistent data folder) in the binary record form.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/filecache/CacheObject.hpp"
#include "foundation/serialization/JsonRecord.hpp"

namespace kq::lib::filecache {

class FileCache {
public:
    static constexpr std::string_view RELATIVE_CACHE_PATH = "filecaches";
    static constexpr std::string_view CACHE_FILE_NAME = "FileCache_{0}";
    // The cache file of the identifier: persistent data folder / "filecaches" / "FileCache_{id}".
    static std::string FULL_CACHE_FILE_PATH(std::string_view id);

    // What the binary reader fills; touches no folder.
    FileCache() = default;
    // An empty cache; creates the "filecaches" folder when it is missing, with a log line.
    explicit FileCache(std::string cacheId);

    std::vector<std::string> GetCachedFileIds() const;
    // Replaces any entry of obj.url.
    void AddObject(CacheObject obj);
    void Remove(const std::string& url);
    std::optional<CacheObject> GetObject(const std::string& url) const;
    bool TryGetObject(const std::string& url, CacheObject& cachedObject) const;

    // Writes the whole cache as its file (replacing it); a failure is logged as an error.
    void WriteToDisk() const;
    // None when the file is missing, unreadable or no cache; a read error is logged.
    static std::optional<FileCache> LoadFromDisk(const std::string& id);

    // The stored fields: the entries by address, and the identifier.
    std::map<std::string, CacheObject> cachedObjects;
    std::string id;
};

QB_JSON_RECORD(FileCache, cachedObjects, id)

}  // namespace kq::lib::filecache

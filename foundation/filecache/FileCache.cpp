/*
 * Keeps image responses in a map by address and moves the whole map to and from one file. Changes
 * stay in memory until WriteToDisk is called; nothing here saves by itself. Saving goes through
 * the binary formatter and the replacing file write, and loading runs the same formatter
 * backwards. Disk failures end in the log, not in an exception from the formatter or reader.
 */
#include "foundation/filecache/FileCache.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/files/BinaryFormatterUtils.hpp"
#include "foundation/files/FileHelper.hpp"
#include "foundation/text/Format.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib::filecache {
namespace {

namespace fs = std::filesystem;

fs::path CacheFolder() { return fs::path(engine::Application::PersistentDataPath()) / FileCache::RELATIVE_CACHE_PATH; }

}  // namespace

std::string FileCache::FULL_CACHE_FILE_PATH(std::string_view cacheId) {
    return (CacheFolder() / Format(CACHE_FILE_NAME, cacheId)).string();
}

// A folder that cannot be created is only logged: the cache still works in memory, and a later
// WriteToDisk logs its own failure.
FileCache::FileCache(std::string cacheId) : id(std::move(cacheId)) {
    const fs::path folder = CacheFolder();
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return;
    engine::Log::Info("Creating new filecache directory: " + folder.string());
    fs::create_directories(folder, ec);
    if (ec) engine::Log::Error("Could not create " + folder.string() + ": " + ec.message());
}

// Returns copies in ascending address order, so a caller can walk them while entries are added or
// removed.
std::vector<std::string> FileCache::GetCachedFileIds() const {
    std::vector<std::string> ids;
    ids.reserve(cachedObjects.size());
    for (const auto& [url, entry] : cachedObjects) ids.push_back(url);
    return ids;
}

void FileCache::AddObject(CacheObject obj) {
    // The key is copied before obj is moved, because the stored entry must keep its own url as
    // well.
    std::string url = obj.url;
    cachedObjects.insert_or_assign(std::move(url), std::move(obj));
}

void FileCache::Remove(const std::string& url) { cachedObjects.erase(url); }

// The entry is a copy, but its texture is shared with the cache through the shared_ptr.
std::optional<CacheObject> FileCache::GetObject(const std::string& url) const {
    const auto it = cachedObjects.find(url);
    if (it == cachedObjects.end()) return std::nullopt;
    return it->second;
}

// On a miss cachedObject keeps its earlier value.
bool FileCache::TryGetObject(const std::string& url, CacheObject& cachedObject) const {
    const auto found = GetObject(url);
    if (!found) return false;
    cachedObject = *found;
    return true;
}

void FileCache::WriteToDisk() const {
    try {
        const crypto::Bytes bytes = BinaryFormatterUtils::GetBinaryFormatter().Serialize(*this);
        if (auto error = FileHelper::WriteAllBytesReplacing(FULL_CACHE_FILE_PATH(id), bytes)) engine::Log::Error(*error);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

// A missing file is a normal first run and gives none without a log line. Damaged content makes
// the formatter throw, which is logged and also gives none, so RemoteFileRequester starts an empty
// cache in both cases.
std::optional<FileCache> FileCache::LoadFromDisk(const std::string& cacheId) {
    const std::string path = FULL_CACHE_FILE_PATH(cacheId);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("Could not open " + path);
        const crypto::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return BinaryFormatterUtils::GetBinaryFormatter().Deserialize<FileCache>(bytes);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return std::nullopt;
    }
}

}  // namespace kq::lib::filecache

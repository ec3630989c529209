#pragma once
// Durable key-value player preferences in one SQLite file.
// Write-through: every write is committed before it returns, so it survives the process
// being killed; Save() is only a flush of the journal.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace prefs {

class PrefsStore {
public:
    // Opens (or creates) the store in the file. A file that is not a readable store is
    // renamed aside (never deleted), an error is logged, and a fresh store starts.
    static std::unique_ptr<PrefsStore> OpenFile(const std::string& path);
    // A store that lives only as long as the object (tests, tools).
    static std::unique_ptr<PrefsStore> OpenInMemory();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // Reading a missing key, or a key stored as another kind, gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    void Save();

    // The file the store lives in ("" for an in-memory store).
    const std::string& Path() const { return path_; }
    // Where a damaged file was moved when this store was opened ("" when none was).
    const std::string& MovedAsidePath() const { return movedAsidePath_; }

private:
    enum class Kind { Int = 0, Float = 1, Text = 2 };
    class Statement;

    PrefsStore() = default;
    bool Open(const std::string& target);
    void Close();
    void Write(std::string_view key, Kind kind, const std::function<void(sqlite3_stmt*)>& bindValue);

    sqlite3* db_ = nullptr;
    std::string path_;
    std::string movedAsidePath_;
};

}  // namespace prefs

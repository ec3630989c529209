/*
 * Keeps typed key-value pairs in one SQLite table, with a kind tag beside each value. Opening
 * verifies the database; when that fails, the file is renamed aside and a new one tried, with
 * memory as the last resort. The setters share one upsert, and the getters compare the stored kind
 * before they read the value. If even memory cannot be opened, the store keeps a null handle:
 * writes do nothing and reads give the default.
 */
#include "platform/prefs/PrefsStore.hpp"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "platform/engine/Log.hpp"

namespace prefs {

// One prepared statement with bound parameters; finalised when it goes out of scope.
class PrefsStore::Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        // A null db leaves stmt_ null without logging, so callers on a closed store just test the
        // statement and return.
        if (db != nullptr && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            engine::Log::Error(std::string("[PlayerPrefs] cannot prepare a statement: ") + sqlite3_errmsg(db));
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    void BindText(int index, std::string_view text) {
        // The size is passed because a string_view need not end in a zero; SQLITE_TRANSIENT makes
        // SQLite copy the bytes, so the view may die before the step.
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

namespace {

// The value column has no declared type, so SQLite stores what was bound without converting it:
// the text "12" stays text.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
    return buffer;
}

// Renames the damaged file (and its journal files) to a free name beside it.
std::string MoveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::string target = path + ".damaged-" + Timestamp();
    // The name is only precise to a second, so a second damaged file within the same second gets
    // "-1" appended, the next "-2".
    for (int n = 1; fs::exists(target); ++n) target = path + ".damaged-" + Timestamp() + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) return "";
    // SQLite finds these files by the database's name, so they move along with it; left behind,
    // they would sit beside the fresh database.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
    }
    return target;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::OpenFile(const std::string& path) {
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    std::error_code ec;
    const auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (store->Open(path)) return store;
    // Open may leave a handle in db_ even when it fails; it has to be closed before the file is
    // renamed and before the next Open overwrites db_.
    store->Close();
    const std::string aside = MoveAside(path);
    if (aside.empty()) {
        engine::Log::Error("[PlayerPrefs] the preferences file " + path +
                           " is damaged and cannot be moved aside; using preferences in memory for this run");
        if (!store->Open(":memory:")) store->Close();
        return store;
    }
    engine::Log::Error("[PlayerPrefs] the preferences file " + path + " is damaged; it was moved to " + aside +
                       " and fresh preferences start");
    // Set before the second Open, so the moved file is still reported when the store ends up in
    // memory.
    store->movedAsidePath_ = aside;
    if (!store->Open(path)) {
        store->Close();
        engine::Log::Error("[PlayerPrefs] cannot create " + path + "; using preferences in memory for this run");
        if (!store->Open(":memory:")) store->Close();
    }
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    if (!store->Open(":memory:")) store->Close();
    return store;
}

PrefsStore::~PrefsStore() { Close(); }

bool PrefsStore::Open(const std::string& target) {
    // NOMUTEX means SQLite does not lock the connection itself: two threads must not use one store
    // at the same time.
    if (sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return false;
    // An empty path_ marks an in-memory store; the WAL step below and Save() both skip on it.
    path_ = target == ":memory:" ? "" : target;
    // A lock held by another connection is waited for up to 2000 ms before a call fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    // WAL keeps every committed write once the call returns, also when the process is killed.
    if (!path_.empty() && sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    // Under WAL, NORMAL does not sync at each commit: a killed process loses nothing, but a power
    // cut may lose the latest commits.
    if (sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    {
        // A sound database answers with the single row "ok", a damaged one with descriptions of
        // its problems. The inner scope finalises the statement, ending its read before the table
        // is created.
        Statement check(db_, "PRAGMA quick_check");
        if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return false;
        const auto* result = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (result == nullptr || std::string_view(result) != "ok") return false;
    }
    if (sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    // CREATE TABLE IF NOT EXISTS accepts any existing prefs table, whatever its columns. Preparing
    // this SELECT fails if one of the three is missing; LIMIT 0 makes a good table answer
    // SQLITE_DONE at once.
    Statement probe(db_, "SELECT key, kind, value FROM prefs LIMIT 0");
    return static_cast<bool>(probe) && sqlite3_step(probe.get()) == SQLITE_DONE;
}

void PrefsStore::Close() {
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// bindValue must bind parameter 3. No transaction is open, so the statement commits by itself when
// stepped. An existing key has its kind replaced too: after SetInt("a", 1) and SetString("a",
// "x"), GetInt("a", 5) gives 5.
void PrefsStore::Write(std::string_view key, Kind kind, const std::function<void(sqlite3_stmt*)>& bindValue) {
    Statement stmt(db_, "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    if (!stmt) return;
    stmt.BindText(1, key);
    sqlite3_bind_int(stmt.get(), 2, static_cast<int>(kind));
    bindValue(stmt.get());
    if (sqlite3_step(stmt.get()) != SQLITE_DONE)
        engine::Log::Error(std::string("[PlayerPrefs] cannot write a preference: ") + sqlite3_errmsg(db_));
}

void PrefsStore::SetInt(std::string_view key, int value) {
    Write(key, Kind::Int, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    // Every float fits a double exactly, so the cast back in GetFloat returns the same number.
    Write(key, Kind::Float, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, static_cast<double>(value)); });
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Write(key, Kind::Text, [value](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

namespace {

// Steps a "SELECT kind, value ... WHERE key = ?1" statement; true when a row of `kind` is there.
bool FindRow(sqlite3_stmt* stmt, int kind) {
    // The key is the primary key, so one step finds the only possible row. On success the
    // statement stays on that row for the caller to read column 1.
    return stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) == kind;
}

}  // namespace

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    Statement stmt(db_, "SELECT kind, value FROM prefs WHERE key = ?1");
    if (!stmt) return defaultValue;
    stmt.BindText(1, key);
    return FindRow(stmt.get(), static_cast<int>(Kind::Int)) ? sqlite3_column_int(stmt.get(), 1) : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    Statement stmt(db_, "SELECT kind, value FROM prefs WHERE key = ?1");
    if (!stmt) return defaultValue;
    stmt.BindText(1, key);
    return FindRow(stmt.get(), static_cast<int>(Kind::Float)) ? static_cast<float>(sqlite3_column_double(stmt.get(), 1))
                                                               : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    Statement stmt(db_, "SELECT kind, value FROM prefs WHERE key = ?1");
    if (!stmt) return std::string(defaultValue);
    stmt.BindText(1, key);
    if (!FindRow(stmt.get(), static_cast<int>(Kind::Text))) return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1));
    // A NULL value under kind Text, which SetString stores for a view with a null data pointer,
    // reads as an empty string and not as the default. The byte count is asked for after the text,
    // so it matches the UTF-8 form and keeps embedded zeros.
    return text == nullptr ? std::string() : std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt.get(), 1)));
}

// Ignores the kind, so this can be true for a key where GetInt still returns its default.
bool PrefsStore::HasKey(std::string_view key) const {
    Statement stmt(db_, "SELECT 1 FROM prefs WHERE key = ?1");
    if (!stmt) return false;
    stmt.BindText(1, key);
    return sqlite3_step(stmt.get()) == SQLITE_ROW;
}

void PrefsStore::DeleteKey(std::string_view key) {
    Statement stmt(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!stmt) return;
    stmt.BindText(1, key);
    // Deleting a missing key also ends in SQLITE_DONE, so it is not logged as an error.
    if (sqlite3_step(stmt.get()) != SQLITE_DONE)
        engine::Log::Error(std::string("[PlayerPrefs] cannot delete a preference: ") + sqlite3_errmsg(db_));
}

void PrefsStore::DeleteAll() {
    Statement stmt(db_, "DELETE FROM prefs");
    if (stmt && sqlite3_step(stmt.get()) != SQLITE_DONE)
        engine::Log::Error(std::string("[PlayerPrefs] cannot delete the preferences: ") + sqlite3_errmsg(db_));
}

// TRUNCATE also cuts the journal file to zero bytes once its content is in the main file.
void PrefsStore::Save() {
    // Every write is already committed; this only folds the journal into the main file.
    if (db_ != nullptr && !path_.empty()) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

}  // namespace prefs

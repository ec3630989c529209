#include "services/backend/SqliteBackendStore.hpp"

#include <sqlite3.h>

namespace kq::qb::services {
namespace {

// A prepared statement; one borrowed from the store's cache is reset and handed back when this
// ends, any other is finalised.
class SqliteCursor final : public BackendStore::Cursor {
public:
    SqliteCursor(sqlite3* db, std::string_view sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
            throw StoreError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db));
        }
    }
    SqliteCursor(sqlite3* db, sqlite3_stmt* cached, bool* inUse) : db_(db), stmt_(cached), cachedInUse_(inUse) {
        *cachedInUse_ = true;
    }
    ~SqliteCursor() override {
        if (cachedInUse_) {
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
            *cachedInUse_ = false;
        } else {
            sqlite3_finalize(stmt_);
        }
    }
    SqliteCursor(const SqliteCursor&) = delete;
    SqliteCursor& operator=(const SqliteCursor&) = delete;

    void Bind(int index, std::int64_t value) override { sqlite3_bind_int64(stmt_, index, value); }
    void Bind(int index, std::string_view text) override {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void BindNull(int index) override { sqlite3_bind_null(stmt_, index); }
    bool Step() override {
        const int result = sqlite3_step(stmt_);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        throw StoreError(std::string("a statement failed: ") + sqlite3_errmsg(db_));
    }
    void Reset() override {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    std::int64_t Int(int column) const override { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) const override {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    bool IsNull(int column) const override { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    bool* cachedInUse_ = nullptr;  // the cache's flag of a borrowed statement
};

}  // namespace

BackendStore::Statement SqliteBackendStore::Prepare(std::string_view sql) const {
    const auto found = cache_.find(std::string(sql));
    if (found != cache_.end()) {
        if (found->second.inUse) return Statement(std::make_unique<SqliteCursor>(db_, sql));
        return Statement(std::make_unique<SqliteCursor>(db_, found->second.stmt, &found->second.inUse));
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
        SQLITE_OK) {
        throw StoreError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db_));
    }
    auto& entry = cache_[std::string(sql)];
    entry.stmt = stmt;
    return Statement(std::make_unique<SqliteCursor>(db_, entry.stmt, &entry.inUse));
}

std::unique_ptr<BackendStore> SqliteBackendStore::Open(const std::string& path, std::string& error,
                                                       const Schema& schema) {
    const std::string what(schema.what);
    const int schemaVersion = static_cast<int>(schema.migrations.size());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        error = "cannot open " + what + " " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close_v2(db);
        return nullptr;
    }
    std::unique_ptr<SqliteBackendStore> store(new SqliteBackendStore(db, path));
    sqlite3_busy_timeout(db, 2000);
    try {
        // Read before anything writes: a damaged or newer file must stay as it is.
        int version = 0;
        bool sound = false;
        try {
            SqliteCursor check(db, "PRAGMA quick_check");
            sound = check.Step() && check.Text(0) == "ok";
        } catch (const StoreError&) {
            sound = false;  // not a database at all
        }
        if (!sound) {
            error = what + " " + path + " is damaged; it was left as it is";
            return nullptr;
        }
        version = store->SchemaVersion();
        if (version > schemaVersion) {
            error = what + " " + path + " was written by a newer backend (schema " + std::to_string(version) +
                    ", this one knows " + std::to_string(schemaVersion) + "); it was left as it is";
            return nullptr;
        }
        if (path != ":memory:" && !path.empty()) store->Exec("PRAGMA journal_mode=WAL");
        store->Exec("PRAGMA synchronous=FULL");
        store->Exec("PRAGMA foreign_keys=ON");
        for (int next = version; next < schemaVersion; ++next) {
            store->InTransaction([&] {
                store->Exec(schema.migrations[static_cast<size_t>(next)]);
                store->Exec(("PRAGMA user_version=" + std::to_string(next + 1)).c_str());
                return true;
            });
        }
    } catch (const StoreError& e) {
        error = what + " " + path + " cannot be used: " + e.what();
        return nullptr;
    }
    return store;
}

SqliteBackendStore::~SqliteBackendStore() {
    for (auto& [sql, cached] : cache_) sqlite3_finalize(cached.stmt);
    sqlite3_close_v2(db_);
}

void SqliteBackendStore::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string what = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw StoreError(what);
    }
}

bool SqliteBackendStore::InTransaction(const std::function<bool()>& work) {
    Prepare("BEGIN IMMEDIATE").Run();
    bool commit = false;
    try {
        commit = work();
    } catch (...) {
        Prepare("ROLLBACK").Run();
        throw;
    }
    Prepare(commit ? "COMMIT" : "ROLLBACK").Run();
    return commit;
}

int SqliteBackendStore::SchemaVersion() const {
    SqliteCursor read(db_, "PRAGMA user_version");
    return read.Step() ? static_cast<int>(read.Int(0)) : 0;
}

}  // namespace kq::qb::services

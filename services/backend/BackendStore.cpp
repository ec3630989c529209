#include "services/backend/BackendStore.hpp"

#include <sqlite3.h>

namespace kq::qb::services {
namespace {

// Forward migrations: entry i takes the schema from version i to i + 1.
constexpr const char* kMigrations[] = {
    R"(CREATE TABLE accounts (
           player_id TEXT PRIMARY KEY,
           custom_id TEXT UNIQUE,
           facebook_id TEXT UNIQUE,
           display_name TEXT NOT NULL DEFAULT '',
           created_ms INTEGER NOT NULL,
           last_login_ms INTEGER NOT NULL);
       CREATE TABLE sessions (
           ticket_hash TEXT PRIMARY KEY,
           player_id TEXT NOT NULL REFERENCES accounts(player_id),
           expires_ms INTEGER NOT NULL);
       CREATE INDEX sessions_by_player ON sessions(player_id);
       CREATE TABLE read_only_data (
           player_id TEXT NOT NULL,
           key TEXT NOT NULL,
           value TEXT NOT NULL,
           last_updated_ms INTEGER NOT NULL,
           PRIMARY KEY (player_id, key));
       CREATE TABLE ledger (
           player_id TEXT NOT NULL,
           kind TEXT NOT NULL,
           name TEXT NOT NULL,
           operation TEXT NOT NULL,
           body_hash TEXT NOT NULL,
           answer TEXT NOT NULL,
           created_ms INTEGER NOT NULL,
           permanent INTEGER NOT NULL,
           PRIMARY KEY (player_id, kind, name, operation));
       CREATE INDEX ledger_by_age ON ledger(permanent, created_ms);)",
    R"(CREATE TABLE statistics (
           player_id TEXT NOT NULL,
           name TEXT NOT NULL,
           value INTEGER NOT NULL,
           PRIMARY KEY (player_id, name));
       CREATE TABLE currencies (
           player_id TEXT NOT NULL,
           code TEXT NOT NULL,
           balance INTEGER NOT NULL,
           PRIMARY KEY (player_id, code));)",
    R"(ALTER TABLE accounts ADD COLUMN initialized INTEGER NOT NULL DEFAULT 0;
       CREATE TABLE lives (
           player_id TEXT PRIMARY KEY,
           amount INTEGER NOT NULL,
           recharge_start_ms INTEGER NOT NULL,
           unlimited_until_ms INTEGER NOT NULL,
           ad_day INTEGER NOT NULL,
           ads_today INTEGER NOT NULL);
       CREATE TABLE inventory (
           instance_id TEXT PRIMARY KEY,
           player_id TEXT NOT NULL,
           item_id TEXT NOT NULL,
           item_class TEXT NOT NULL,
           remaining_uses INTEGER);
       CREATE INDEX inventory_by_player ON inventory(player_id, item_id);
       CREATE TABLE events (
           event_id TEXT PRIMARY KEY,
           player_id TEXT NOT NULL,
           name TEXT NOT NULL,
           body TEXT NOT NULL,
           at_ms INTEGER NOT NULL);
       CREATE INDEX events_by_player ON events(player_id);)",
    // Store orders granted after receipt validation; the currency and price are the client's
    // word, kept for the records and never trusted.
    R"(CREATE TABLE store_orders (
           order_id TEXT PRIMARY KEY,
           player_id TEXT NOT NULL,
           item_id TEXT NOT NULL,
           currency_code TEXT NOT NULL,
           price_cents INTEGER NOT NULL,
           granted_ms INTEGER NOT NULL);)",
};
static_assert(std::size(kMigrations) == BackendStore::kSchemaVersion);

}  // namespace

BackendStore::Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
        throw StoreError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db));
    }
}

BackendStore::Statement::Statement(sqlite3* db, sqlite3_stmt* cached, bool* inUse)
    : db_(db), stmt_(cached), cachedInUse_(inUse) {
    *cachedInUse_ = true;
}

BackendStore::Statement::~Statement() {
    if (cachedInUse_) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        *cachedInUse_ = false;
    } else {
        sqlite3_finalize(stmt_);
    }
}

BackendStore::Statement BackendStore::Prepare(std::string_view sql) const {
    const auto found = cache_.find(std::string(sql));
    if (found != cache_.end()) {
        if (found->second.inUse) return Statement(db_, sql);
        return Statement(db_, found->second.stmt, &found->second.inUse);
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
        SQLITE_OK) {
        throw StoreError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db_));
    }
    auto& entry = cache_[std::string(sql)];
    entry.stmt = stmt;
    return Statement(db_, entry.stmt, &entry.inUse);
}

BackendStore::Statement& BackendStore::Statement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

BackendStore::Statement& BackendStore::Statement::Bind(int index, std::string_view text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

BackendStore::Statement& BackendStore::Statement::BindNull(int index) {
    sqlite3_bind_null(stmt_, index);
    return *this;
}

bool BackendStore::Statement::Step() {
    const int result = sqlite3_step(stmt_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    throw StoreError(std::string("a statement failed: ") + sqlite3_errmsg(db_));
}

void BackendStore::Statement::Run() {
    while (Step()) {
    }
}

void BackendStore::Statement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::int64_t BackendStore::Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string BackendStore::Statement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

bool BackendStore::Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::unique_ptr<BackendStore> BackendStore::Open(const std::string& path, std::string& error) {
    return Open(path, error, Schema{"the backend database", kMigrations});
}

std::unique_ptr<BackendStore> BackendStore::Open(const std::string& path, std::string& error, const Schema& schema) {
    const std::string what(schema.what);
    const int schemaVersion = static_cast<int>(schema.migrations.size());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        error = "cannot open " + what + " " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close_v2(db);
        return nullptr;
    }
    std::unique_ptr<BackendStore> store(new BackendStore(db, path));
    sqlite3_busy_timeout(db, 2000);
    try {
        // Read before anything writes: a damaged or newer file must stay as it is.
        int version = 0;
        bool sound = false;
        try {
            Statement check(db, "PRAGMA quick_check");
            sound = check.Step() && check.Text(0) == "ok";
        } catch (const StoreError&) {
            sound = false;  // not a database at all
        }
        if (!sound) {
            error = what + " " + path + " is damaged; it was left as it is";
            return nullptr;
        }
        {
            Statement read(db, "PRAGMA user_version");
            if (read.Step()) version = static_cast<int>(read.Int(0));
        }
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

BackendStore::~BackendStore() {
    for (auto& [sql, cached] : cache_) sqlite3_finalize(cached.stmt);
    sqlite3_close_v2(db_);
}

void BackendStore::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string what = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw StoreError(what);
    }
}

bool BackendStore::InTransaction(const std::function<bool()>& work) {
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

int BackendStore::SchemaVersion() const {
    Statement read(db_, "PRAGMA user_version");
    return read.Step() ? static_cast<int>(read.Int(0)) : 0;
}

int SetEveryTitleLevelNumber(BackendStore& store, int level) {
    int accounts = 0;
    store.InTransaction([&] {
        store.Prepare(
                 "INSERT INTO statistics (player_id, name, value) SELECT player_id, 'TitleLevelNumber', ?1 FROM accounts "
                 "WHERE true ON CONFLICT (player_id, name) DO UPDATE SET value = excluded.value")
            .Bind(1, static_cast<std::int64_t>(level))
            .Run();
        auto count = store.Prepare("SELECT COUNT(*) FROM accounts");
        accounts = count.Step() ? static_cast<int>(count.Int(0)) : 0;
        return true;
    });
    return accounts;
}

}  // namespace kq::qb::services

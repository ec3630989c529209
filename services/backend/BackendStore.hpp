#pragma once
// The local backend's database (SQLite): every player's state and the ledger of answered
// operations. WAL with synchronous=FULL, so that a committed request survives a crash; a schema
// version with forward migrations; SQL only through prepared statements with bound parameters. A
// file that is damaged, or that a newer backend wrote, is refused by name and left as it is.
// ":memory:" opens a private database for tests and the level runner.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace kq::qb::services {

class BackendStore {
public:
    static constexpr int kSchemaVersion = 4;

    // One prepared statement; parameters are numbered from 1. A statement from the store's cache
    // is reset and handed back when this ends; any other is finalised.
    class Statement {
    public:
        Statement(sqlite3* db, std::string_view sql);
        Statement(sqlite3* db, sqlite3_stmt* cached, bool* inUse);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        Statement& Bind(int index, std::int64_t value);
        Statement& Bind(int index, std::string_view text);
        Statement& BindNull(int index);
        // Steps once: true with a row to read, false when done. A failure throws StoreError.
        bool Step();
        // Runs to the end (for statements without rows).
        void Run();
        // Ready to run again with new parameters.
        void Reset();
        std::int64_t Int(int column) const;
        std::string Text(int column) const;
        bool IsNull(int column) const;

    private:
        sqlite3* db_;
        sqlite3_stmt* stmt_ = nullptr;
        bool* cachedInUse_ = nullptr;  // the cache's flag of a borrowed statement
    };

    // A database's forward migrations (entry i takes the schema from version i to i + 1) and the
    // words naming it in errors ("the backend database").
    struct Schema {
        std::string_view what;
        std::span<const char* const> migrations;
    };
    // Opens (creating when missing) the backend's database; none with the reason in `error`.
    static std::unique_ptr<BackendStore> Open(const std::string& path, std::string& error);
    // The same for another service's database of the given schema.
    static std::unique_ptr<BackendStore> Open(const std::string& path, std::string& error, const Schema& schema);
    ~BackendStore();
    BackendStore(const BackendStore&) = delete;
    BackendStore& operator=(const BackendStore&) = delete;

    // Compiling SQL costs far more than running it, so each text is compiled once and kept; a
    // text whose statement is already in use (nested) gets a fresh one.
    Statement Prepare(std::string_view sql) const;
    // Runs `work` as one transaction: committed when it returns true, rolled back when it returns
    // false or throws (the exception goes on to the caller).
    bool InTransaction(const std::function<bool()>& work);
    int SchemaVersion() const;
    const std::string& Path() const { return path_; }

private:
    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };

    BackendStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
    void Exec(const char* sql);

    sqlite3* db_;
    std::string path_;
    // Node-based, so the flags the statements point at stay where they are.
    mutable std::unordered_map<std::string, Cached> cache_;
};

// A database failure inside a request; the request's transaction is rolled back.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sets the main-sequence level (the statistic "TitleLevelNumber") of every account the store holds,
// in one transaction; answers how many accounts there are.
int SetEveryTitleLevelNumber(BackendStore& store, int level);

}  // namespace kq::qb::services

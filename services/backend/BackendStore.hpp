#pragma once
// The backend's database: every player's state and the ledger of answered operations, behind one
// narrow contract that two stores keep. The SQLite store (SqliteBackendStore) is the embedded
// default of one process; the PostgreSQL store (postgres/PostgresBackendStore) lets several
// service processes share one database. Both take SQL only as texts with numbered parameters
// ("?1", "?2" …) bound separately, never spliced in; a schema version with forward migrations;
// a database that is damaged, or that a newer backend wrote, is refused by name and left as it is.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kq::qb::services {

class BackendStore {
public:
    static constexpr int kSchemaVersion = 4;

    // What a store's statement does; parameters are numbered from 1.
    class Cursor {
    public:
        virtual ~Cursor() = default;
        virtual void Bind(int index, std::int64_t value) = 0;
        virtual void Bind(int index, std::string_view text) = 0;
        virtual void BindNull(int index) = 0;
        virtual bool Step() = 0;
        virtual void Reset() = 0;
        virtual std::int64_t Int(int column) const = 0;
        virtual std::string Text(int column) const = 0;
        virtual bool IsNull(int column) const = 0;
    };

    // One statement of the store's dialect-neutral SQL.
    class Statement {
    public:
        explicit Statement(std::unique_ptr<Cursor> cursor) : cursor_(std::move(cursor)) {}
        Statement(Statement&&) noexcept = default;
        Statement& operator=(Statement&&) noexcept = default;

        Statement& Bind(int index, std::int64_t value) { return cursor_->Bind(index, value), *this; }
        Statement& Bind(int index, std::string_view text) { return cursor_->Bind(index, text), *this; }
        Statement& BindNull(int index) { return cursor_->BindNull(index), *this; }
        // Steps once: true with a row to read, false when done. A failure throws StoreError.
        bool Step() { return cursor_->Step(); }
        // Runs to the end (for statements without rows).
        void Run() {
            while (Step()) {
            }
        }
        // Ready to run again with new parameters.
        void Reset() { cursor_->Reset(); }
        // A NULL reads as 0 or "", a truth value as 1 or 0.
        std::int64_t Int(int column) const { return cursor_->Int(column); }
        std::string Text(int column) const { return cursor_->Text(column); }
        bool IsNull(int column) const { return cursor_->IsNull(column); }

    private:
        std::unique_ptr<Cursor> cursor_;
    };

    // A database's forward migrations (entry i takes the schema from version i to i + 1) and the
    // words naming it in errors ("the backend database").
    struct Schema {
        std::string_view what;
        std::span<const char* const> migrations;
    };
    // Opens the backend's database: a PostgreSQL connection string ("postgresql://…" or
    // "postgres://…") opens the PostgreSQL store, anything else is a SQLite file (created when
    // missing; ":memory:" a private database). None, with the reason in `error`, which never
    // shows a password of the connection string.
    static std::unique_ptr<BackendStore> Open(const std::string& path, std::string& error);
    // Another service's SQLite database of the given schema.
    static std::unique_ptr<BackendStore> Open(const std::string& path, std::string& error, const Schema& schema);
    static bool IsPostgresConnection(std::string_view path);

    virtual ~BackendStore() = default;
    BackendStore(const BackendStore&) = delete;
    BackendStore& operator=(const BackendStore&) = delete;

    // Compiling SQL costs far more than running it, so each text is compiled once and kept; a
    // text whose statement is already in use (nested) gets a fresh one.
    virtual Statement Prepare(std::string_view sql) const = 0;
    // Runs `work` as one transaction: committed when it returns true, rolled back when it returns
    // false or throws (the exception goes on to the caller). A store whose database can refuse a
    // transaction for a conflict with another process (a serialisation failure, a deadlock, a
    // unique key taken meanwhile) rolls back and runs `work` again a bounded number of times, then
    // throws StoreBusy; so `work` must only assign what it answers.
    virtual bool InTransaction(const std::function<bool()>& work) = 0;
    // Inside a transaction: holds the player's account until the transaction ends, so that
    // another process's request of the same player waits for it (a store that runs one
    // transaction at a time does nothing).
    virtual void LockPlayer(const std::string& playerId) = 0;
    virtual int SchemaVersion() const = 0;
    // The file, or the connection string without its password.
    virtual const std::string& Path() const = 0;

protected:
    BackendStore() = default;
};

// A database failure inside a request; the request's transaction is rolled back.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A transaction that kept meeting other processes' conflicting ones and was given up, changing
// nothing; the request may be sent again.
class StoreBusy : public StoreError {
public:
    using StoreError::StoreError;
};

// Sets the main-sequence level (the statistic "TitleLevelNumber") of every account the store holds,
// in one transaction; answers how many accounts there are.
int SetEveryTitleLevelNumber(BackendStore& store, int level);

}  // namespace kq::qb::services

#pragma once
// The backend's PostgreSQL store, so that several service processes share one database and
// nothing else: sessions, lives and the ledger are rows, not memory. Opened from a libpq
// connection string ("postgresql://…"). Statements are the stores' common SQL with "?N"
// parameters, sent as "$N" parameters of statements prepared once per connection (never spliced
// into the text). Each transaction runs at READ COMMITTED and first locks the player's account
// row (LockPlayer), so one player's requests run one after another whichever process serves
// them, while the ledger's primary key makes the database refuse a second answer to one
// operation. A transaction refused for a conflict (serialisation failure, deadlock, a unique key
// another process took meanwhile) is rolled back and run again, at most kAttempts times, then
// given up as StoreBusy. The schema version lives in the table "backend_schema"; migrations run
// under an advisory lock, so processes starting together migrate once.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "services/backend/BackendStore.hpp"

struct pg_conn;

namespace kq::qb::services {

class PostgresBackendStore final : public BackendStore {
public:
    static constexpr int kAttempts = 6;

    static std::unique_ptr<BackendStore> Open(const std::string& connection, std::string& error,
                                              const Schema& schema);
    ~PostgresBackendStore() override;

    Statement Prepare(std::string_view sql) const override;
    bool InTransaction(const std::function<bool()>& work) override;
    void LockPlayer(const std::string& playerId) override;
    int SchemaVersion() const override;
    const std::string& Path() const override { return shown_; }

    // The connection string with its password (in the user part or as a parameter) replaced by "***".
    static std::string WithoutPassword(const std::string& connection);
    // A statement of "?N" parameters in PostgreSQL's "$N" form (quoted literals left as they are),
    // and the highest parameter number.
    static std::string DollarParameters(std::string_view sql, int& parameters);
    // The migration text for PostgreSQL: 64-bit integers, and the insertion-order column "rowid"
    // SQLite gives every table, on the tables whose order the backend reads.
    static std::string PostgresMigration(std::string_view migration);

private:
    class Cursor;
    PostgresBackendStore(pg_conn* connection, std::string shown) : connection_(connection), shown_(std::move(shown)) {}
    // Runs a text of statements without parameters; a failure throws.
    void Exec(const std::string& sql) const;
    // The connection, opened again when it was lost (the kept statements go with it).
    pg_conn* Connection() const;
    // The name of the prepared statement for `sql` with these parameter types, prepared first
    // when this connection has not yet.
    std::string PreparedName(const std::string& sql, int parameters, const std::string& typeKey,
                             const unsigned* types) const;

    pg_conn* connection_;
    std::string shown_;
    mutable std::unordered_map<std::string, std::string> prepared_;  // text + types → name
    bool inTransaction_ = false;
};

}  // namespace kq::qb::services

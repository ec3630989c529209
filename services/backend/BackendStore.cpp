/*
 * Chooses the database behind a path and offers one bulk edit that works on either store. The
 * two-argument Open pairs the path with the backend's own migrations and picks the store by the
 * path's prefix; the overload with a schema goes straight to SQLite.
 */
#include "services/backend/BackendStore.hpp"

#include "services/backend/BackendSchema.hpp"
#include "services/backend/SqliteBackendStore.hpp"
#include "services/backend/postgres/PostgresBackendStore.hpp"

namespace kq::qb::services {

bool BackendStore::IsPostgresConnection(std::string_view path) {
    return path.starts_with("postgresql://") || path.starts_with("postgres://");
}

std::unique_ptr<BackendStore> BackendStore::Open(const std::string& path, std::string& error) {
    const Schema schema{"the backend database", BackendMigrations()};
    if (IsPostgresConnection(path)) return PostgresBackendStore::Open(path, error, schema);
    return SqliteBackendStore::Open(path, error, schema);
}

std::unique_ptr<BackendStore> BackendStore::Open(const std::string& path, std::string& error, const Schema& schema) {
    return SqliteBackendStore::Open(path, error, schema);
}

int SetEveryTitleLevelNumber(BackendStore& store, int level) {
    int accounts = 0;
    store.InTransaction([&] {
        // One upsert covers accounts with and without the statistic. WHERE true is needed because
        // SQLite would otherwise read the ON after a SELECT as part of a join.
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

#pragma once
// The backend database's table shapes, written once in the SQL that SQLite and PostgreSQL both
// read: entry i takes the schema from version i to i + 1. The PostgreSQL store widens the
// integers and adds what SQLite has built in (see postgres/PostgresBackendStore).
#include <span>

namespace kq::qb::services {

std::span<const char* const> BackendMigrations();

}  // namespace kq::qb::services

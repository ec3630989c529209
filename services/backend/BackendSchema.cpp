/*
 * Holds the SQL that builds the backend database step by step and hands it to the store that opens
 * it. The first step makes accounts, sessions, read-only data and the ledger; the second
 * statistics and currencies; the third lives, inventory, events and the initialized flag; the
 * fourth store orders. A database at version n needs the entries from index n on, in order:
 * version 2 needs the third and the fourth. The CREATE statements have no IF NOT EXISTS, so an
 * entry run twice on one database fails.
 */
#include "services/backend/BackendSchema.hpp"

#include <iterator>

#include "services/backend/BackendStore.hpp"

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
// A new migration goes at the end and raises kSchemaVersion with it; the build stops while the two
// disagree. Changing an entry that a database has already passed would leave that database with
// the old shape, since its version says the step is done.
static_assert(std::size(kMigrations) == BackendStore::kSchemaVersion);

}  // namespace

// The span points at a constant array with static lifetime, so callers may keep it.
std::span<const char* const> BackendMigrations() { return kMigrations; }

}  // namespace kq::qb::services

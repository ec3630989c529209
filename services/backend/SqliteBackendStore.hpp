#pragma once
// The backend's SQLite store: one process's embedded database. WAL with synchronous=FULL, so that
// a committed request survives a crash; every SQL text is compiled once and kept.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "services/backend/BackendStore.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace kq::qb::services {

class SqliteBackendStore final : public BackendStore {
public:
    static std::unique_ptr<BackendStore> Open(const std::string& path, std::string& error, const Schema& schema);
    ~SqliteBackendStore() override;

    Statement Prepare(std::string_view sql) const override;
    bool InTransaction(const std::function<bool()>& work) override;
    // BEGIN IMMEDIATE already holds the whole database.
    void LockPlayer(const std::string&) override {}
    int SchemaVersion() const override;
    const std::string& Path() const override { return path_; }

private:
    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };

    SqliteBackendStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
    void Exec(const char* sql);

    sqlite3* db_;
    std::string path_;
    // Node-based, so the flags the statements point at stay where they are.
    mutable std::unordered_map<std::string, Cached> cache_;
};

}  // namespace kq::qb::services

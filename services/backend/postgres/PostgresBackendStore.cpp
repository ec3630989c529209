#include "services/backend/postgres/PostgresBackendStore.hpp"

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace kq::qb::services {
namespace {

constexpr Oid kInt8Oid = 20;
constexpr Oid kTextOid = 25;
// The advisory lock key the migrations run under (any number the backend alone uses).
constexpr std::int64_t kMigrationLock = 0x51425f736368656dLL;

// A failed statement with its SQLSTATE.
class PostgresError : public StoreError {
public:
    PostgresError(const std::string& what, std::string state) : StoreError(what), state_(std::move(state)) {}
    const std::string& State() const { return state_; }
    // Another transaction got in the way: running this one again may succeed.
    bool IsConflict() const {
        return state_ == "40001" || state_ == "40P01" || state_ == "23505" || state_ == "55P03";
    }

private:
    std::string state_;
};

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Throws unless the result is a success; answers it.
Result Checked(PGresult* raw, PGconn* connection, const char* doing) {
    Result result(raw);
    const auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
    const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
    std::string message = result ? PQresultErrorMessage(result.get()) : PQerrorMessage(connection);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    throw PostgresError(std::string(doing) + ": " + message, state ? state : "");
}

void Quiet(void*, const char*) {}

}  // namespace

// One statement's parameters and, once run, its whole result, read row by row.
class PostgresBackendStore::Cursor final : public BackendStore::Cursor {
public:
    Cursor(const PostgresBackendStore& store, std::string_view sql) : store_(store) {
        sql_ = DollarParameters(sql, parameters_);
        values_.resize(static_cast<size_t>(parameters_));
        types_.assign(static_cast<size_t>(parameters_), 0);
    }

    void Bind(int index, std::int64_t value) override { Set(index, std::to_string(value), kInt8Oid); }
    void Bind(int index, std::string_view text) override { Set(index, std::string(text), kTextOid); }
    void BindNull(int index) override {
        if (index < 1 || index > parameters_) throw StoreError("no parameter " + std::to_string(index));
        values_[static_cast<size_t>(index - 1)].reset();
        types_[static_cast<size_t>(index - 1)] = 0;
    }
    bool Step() override {
        if (!result_) Run();
        ++row_;
        return row_ < PQntuples(result_.get());
    }
    void Reset() override {
        result_.reset();
        row_ = -1;
        for (auto& value : values_) value.reset();
        types_.assign(types_.size(), 0);
    }
    std::int64_t Int(int column) const override {
        if (IsNull(column)) return 0;
        const char* value = PQgetvalue(result_.get(), row_, column);
        if (value[0] == 't' && value[1] == '\0') return 1;
        if (value[0] == 'f' && value[1] == '\0') return 0;
        return std::strtoll(value, nullptr, 10);
    }
    std::string Text(int column) const override {
        if (IsNull(column)) return {};
        return std::string(PQgetvalue(result_.get(), row_, column),
                           static_cast<size_t>(PQgetlength(result_.get(), row_, column)));
    }
    bool IsNull(int column) const override {
        return !result_ || row_ < 0 || row_ >= PQntuples(result_.get()) || column >= PQnfields(result_.get()) ||
               PQgetisnull(result_.get(), row_, column);
    }

private:
    void Set(int index, std::string value, Oid type) {
        if (index < 1 || index > parameters_) throw StoreError("no parameter " + std::to_string(index));
        values_[static_cast<size_t>(index - 1)] = std::move(value);
        types_[static_cast<size_t>(index - 1)] = type;
    }
    void Run() {
        std::string typeKey;
        for (Oid type : types_) typeKey += std::to_string(type) + ",";
        const std::string name = store_.PreparedName(sql_, parameters_, typeKey, types_.data());
        std::vector<const char*> values;
        for (const auto& value : values_) values.push_back(value ? value->c_str() : nullptr);
        PGconn* connection = store_.Connection();
        result_ = Checked(PQexecPrepared(connection, name.c_str(), parameters_, values.data(), nullptr, nullptr, 0),
                          connection, "a statement failed");
        row_ = -1;
    }

    const PostgresBackendStore& store_;
    std::string sql_;
    int parameters_ = 0;
    std::vector<std::optional<std::string>> values_;
    std::vector<Oid> types_;
    Result result_;
    int row_ = -1;
};

std::string PostgresBackendStore::WithoutPassword(const std::string& connection) {
    std::string shown = connection;
    // postgresql://user:password@host/…
    if (const auto scheme = shown.find("://"); scheme != std::string::npos) {
        const auto authorityEnd = shown.find_first_of("/?", scheme + 3);
        const auto at = shown.rfind('@', authorityEnd == std::string::npos ? std::string::npos : authorityEnd);
        if (at != std::string::npos && at > scheme) {
            const auto colon = shown.find(':', scheme + 3);
            if (colon != std::string::npos && colon < at) shown.replace(colon + 1, at - colon - 1, "***");
        }
    }
    // …?password=…&…
    for (size_t from = 0; (from = shown.find("password=", from)) != std::string::npos;) {
        if (from > 0 && shown[from - 1] != '?' && shown[from - 1] != '&' && shown[from - 1] != ' ') {
            from += 9;
            continue;
        }
        const auto end = shown.find_first_of("& ", from + 9);
        shown.replace(from + 9, (end == std::string::npos ? shown.size() : end) - from - 9, "***");
        from += 12;
    }
    return shown;
}

std::string PostgresBackendStore::DollarParameters(std::string_view sql, int& parameters) {
    std::string out;
    parameters = 0;
    bool quoted = false;
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'') quoted = !quoted;
        if (quoted || c != '?') {
            out += c;
            continue;
        }
        size_t end = i + 1;
        while (end < sql.size() && sql[end] >= '0' && sql[end] <= '9') ++end;
        if (end == i + 1) throw StoreError("a statement's parameters are numbered (?1, ?2 …)");
        const int number = std::atoi(std::string(sql.substr(i + 1, end - i - 1)).c_str());
        if (number < 1) throw StoreError("a statement's parameters are numbered from 1");
        parameters = std::max(parameters, number);
        out += '$';
        out += sql.substr(i + 1, end - i - 1);
        i = end - 1;
    }
    return out;
}

std::string PostgresBackendStore::PostgresMigration(std::string_view migration) {
    std::string out(migration);
    for (size_t at = 0; (at = out.find(" INTEGER", at)) != std::string::npos;) {
        out.replace(at, 8, " BIGINT");
        at += 7;
    }
    // SQLite numbers every row in insertion order; the backend reads events and inventory in it.
    for (const char* table : {"events", "inventory"}) {
        if (out.find(std::string("CREATE TABLE ") + table + " (") != std::string::npos) {
            out += std::string(";\nALTER TABLE ") + table + " ADD COLUMN rowid BIGSERIAL";
        }
    }
    return out;
}

std::unique_ptr<BackendStore> PostgresBackendStore::Open(const std::string& connectionString, std::string& error,
                                                         const Schema& schema) {
    const std::string what(schema.what);
    const std::string shown = WithoutPassword(connectionString);
    PGconn* connection = PQconnectdb(connectionString.c_str());
    if (!connection || PQstatus(connection) != CONNECTION_OK) {
        std::string message = connection ? PQerrorMessage(connection) : "out of memory";
        while (!message.empty() && message.back() == '\n') message.pop_back();
        error = "cannot open " + what + " " + shown + ": " + message;
        PQfinish(connection);
        return nullptr;
    }
    PQsetNoticeProcessor(connection, Quiet, nullptr);
    std::unique_ptr<PostgresBackendStore> store(new PostgresBackendStore(connection, shown));
    const int known = static_cast<int>(schema.migrations.size());
    try {
        store->Exec("BEGIN");
        store->Exec("SELECT pg_advisory_xact_lock(" + std::to_string(kMigrationLock) + ")");
        store->Exec("CREATE TABLE IF NOT EXISTS backend_schema (version INTEGER NOT NULL)");
        int version = 0;
        {
            auto read = store->Prepare("SELECT version FROM backend_schema");
            if (read.Step()) {
                version = static_cast<int>(read.Int(0));
            } else {
                store->Exec("INSERT INTO backend_schema (version) VALUES (0)");
            }
        }
        if (version > known) {
            store->Exec("ROLLBACK");
            error = what + " " + shown + " was written by a newer backend (schema " + std::to_string(version) +
                    ", this one knows " + std::to_string(known) + "); it was left as it is";
            return nullptr;
        }
        for (int next = version; next < known; ++next) {
            store->Exec(PostgresMigration(schema.migrations[static_cast<size_t>(next)]));
            store->Exec("UPDATE backend_schema SET version = " + std::to_string(next + 1));
        }
        store->Exec("COMMIT");
    } catch (const StoreError& e) {
        error = what + " " + shown + " cannot be used: " + e.what();
        return nullptr;
    }
    return store;
}

PostgresBackendStore::~PostgresBackendStore() { PQfinish(connection_); }

PGconn* PostgresBackendStore::Connection() const {
    if (PQstatus(connection_) != CONNECTION_OK) {
        if (inTransaction_) throw PostgresError("the database connection was lost", "08006");
        PQreset(connection_);
        prepared_.clear();
        if (PQstatus(connection_) != CONNECTION_OK) {
            throw PostgresError("the database connection was lost and cannot be opened again", "08006");
        }
    }
    return connection_;
}

void PostgresBackendStore::Exec(const std::string& sql) const {
    PGconn* connection = Connection();
    Checked(PQexec(connection, sql.c_str()), connection, "a statement failed");
}

std::string PostgresBackendStore::PreparedName(const std::string& sql, int parameters, const std::string& typeKey,
                                               const unsigned* types) const {
    PGconn* connection = Connection();
    const std::string key = typeKey + "|" + sql;
    if (const auto found = prepared_.find(key); found != prepared_.end()) return found->second;
    const std::string name = "qb" + std::to_string(prepared_.size());
    Checked(PQprepare(connection, name.c_str(), sql.c_str(), parameters, types), connection,
            "cannot prepare a statement");
    prepared_.emplace(key, name);
    return name;
}

BackendStore::Statement PostgresBackendStore::Prepare(std::string_view sql) const {
    return Statement(std::make_unique<Cursor>(*this, sql));
}

bool PostgresBackendStore::InTransaction(const std::function<bool()>& work) {
    thread_local std::minstd_rand jitter(std::random_device{}());
    for (int attempt = 1;; ++attempt) {
        Exec("BEGIN ISOLATION LEVEL READ COMMITTED");
        inTransaction_ = true;
        try {
            const bool commit = work();
            Exec(commit ? "COMMIT" : "ROLLBACK");
            inTransaction_ = false;
            return commit;
        } catch (const PostgresError& e) {
            inTransaction_ = false;
            if (PQstatus(connection_) == CONNECTION_OK) Exec("ROLLBACK");
            if (!e.IsConflict()) throw;
            if (attempt >= kAttempts) {
                throw StoreBusy("gave up after " + std::to_string(kAttempts) + " conflicting tries: " + e.what());
            }
        } catch (...) {
            inTransaction_ = false;
            if (PQstatus(connection_) == CONNECTION_OK) Exec("ROLLBACK");
            throw;
        }
        // Waits a little, longer with every try, so the processes in conflict fall apart.
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<int>(500, 2000 * attempt)(jitter)));
    }
}

void PostgresBackendStore::LockPlayer(const std::string& playerId) {
    Prepare("SELECT 1 FROM accounts WHERE player_id = ?1 FOR UPDATE").Bind(1, playerId).Run();
}

int PostgresBackendStore::SchemaVersion() const {
    auto read = Prepare("SELECT version FROM backend_schema");
    return read.Step() ? static_cast<int>(read.Int(0)) : 0;
}

}  // namespace kq::qb::services

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <thread>

#include "services/backend/BackendSchema.hpp"
#include "services/backend/BackendStore.hpp"
#include "services/backend/postgres/PostgresBackendStore.hpp"
#include "tests/services/PostgresCluster.hpp"

namespace kq::qb::services {
namespace {

using testsupport::PostgresCluster;

// A connection string shown in a message or a log keeps everything but its password.
TEST(PostgresConnectionTextTest, APasswordNeverShows) {
    struct Case {
        const char* connection;
        const char* shown;
    };
    const Case cases[] = {
        {"postgresql://qb:s3cret@db.example/qb", "postgresql://qb:***@db.example/qb"},
        {"postgres://qb:s3cret@db.example:5432/qb?sslmode=require", "postgres://qb:***@db.example:5432/qb?sslmode=require"},
        {"postgresql://qb@db.example/qb?password=s3cret&sslmode=require",
         "postgresql://qb@db.example/qb?password=***&sslmode=require"},
        {"postgresql:///qb?host=/tmp/x&user=qb&password=s3cret", "postgresql:///qb?host=/tmp/x&user=qb&password=***"},
        {"postgresql:///qb?host=/tmp/x&user=qb", "postgresql:///qb?host=/tmp/x&user=qb"},
        {"postgresql://qb@db.example/qb?passfile=/home/qb/.pgpass", "postgresql://qb@db.example/qb?passfile=/home/qb/.pgpass"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.connection);
        const std::string shown = PostgresBackendStore::WithoutPassword(c.connection);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(shown.find("s3cret"), std::string::npos);
    }
}

// The stores' "?N" parameters reach PostgreSQL as "$N"; a quoted "?" is text and stays.
TEST(PostgresConnectionTextTest, NumberedParametersBecomeDollarParameters) {
    struct Case {
        const char* sql;
        const char* sent;
        int parameters;
    };
    const Case cases[] = {
        {"SELECT 1", "SELECT 1", 0},
        {"SELECT a FROM t WHERE a = ?1 AND b = ?2", "SELECT a FROM t WHERE a = $1 AND b = $2", 2},
        {"VALUES (?1, ?3, ?3)", "VALUES ($1, $3, $3)", 3},
        {"SELECT '?1', ?2", "SELECT '?1', $2", 2},
        {"SELECT 'it''s ?', ?10", "SELECT 'it''s ?', $10", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        int parameters = -1;
        EXPECT_EQ(PostgresBackendStore::DollarParameters(c.sql, parameters), c.sent);
        EXPECT_EQ(parameters, c.parameters);
    }
    int parameters = 0;
    EXPECT_THROW(PostgresBackendStore::DollarParameters("SELECT ?", parameters), StoreError) << "unnumbered";
    EXPECT_THROW(PostgresBackendStore::DollarParameters("SELECT ?0", parameters), StoreError) << "numbered from 1";
}

class PostgresBackendStoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (PostgresCluster::ServerBinaries().empty()) return;
        cluster_ = new PostgresCluster;
        if (!cluster_->Start(startError_)) {
            delete cluster_;
            cluster_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete cluster_;
        cluster_ = nullptr;
    }
    void SetUp() override {
        if (PostgresCluster::ServerBinaries().empty()) {
            GTEST_SKIP() << "the PostgreSQL server binaries are not installed (scripts/setup installs the package "
                            "postgresql): the PostgreSQL store's tests did not run";
        }
        ASSERT_TRUE(cluster_) << startError_;
        const std::string name = "qb_store_" + std::to_string(++databases_);
        std::string error;
        ASSERT_TRUE(cluster_->CreateDatabase(name, error)) << error;
        connection_ = cluster_->ConnectionString(name);
    }
    std::unique_ptr<BackendStore> OpenStore() {
        std::string error;
        auto store = BackendStore::Open(connection_, error);
        EXPECT_TRUE(store) << error;
        return store;
    }

    static inline PostgresCluster* cluster_ = nullptr;
    static inline std::string startError_;
    static inline int databases_ = 0;
    std::string connection_;
};

TEST_F(PostgresBackendStoreTest, ANewerSchemaIsRefusedByNameAndLeftAsItIs) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->SchemaVersion(), BackendStore::kSchemaVersion);
    EXPECT_TRUE(OpenStore()) << "a database at this schema opens again";
    store->Prepare("UPDATE backend_schema SET version = 99").Run();
    std::string error;
    EXPECT_FALSE(BackendStore::Open(connection_, error));
    EXPECT_NE(error.find("newer backend (schema 99, this one knows 4)"), std::string::npos) << error;
    EXPECT_NE(error.find(connection_), std::string::npos) << "named: " << error;
    EXPECT_EQ(store->SchemaVersion(), 99) << "left as it is";
}

// Processes that start together on a new database migrate it once, each finding it ready.
TEST_F(PostgresBackendStoreTest, StoresOpeningTogetherMigrateOnce) {
    std::atomic<int> opened{0};
    std::vector<std::string> errors(4);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < errors.size(); ++i) {
        threads.emplace_back([&, i] {
            if (BackendStore::Open(connection_, errors[i])) ++opened;
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(opened, 4) << errors[0] << errors[1] << errors[2] << errors[3];
    auto store = OpenStore();
    ASSERT_TRUE(store);
    auto rows = store->Prepare("SELECT COUNT(*), MAX(version) FROM backend_schema");
    ASSERT_TRUE(rows.Step());
    EXPECT_EQ(rows.Int(0), 1);
    EXPECT_EQ(rows.Int(1), BackendStore::kSchemaVersion);
}

// Both stores build their tables from one list of migrations: the same tables with the same
// columns (PostgreSQL's events and inventory name SQLite's built-in row order "rowid").
TEST_F(PostgresBackendStoreTest, TheTablesAreThoseOfTheSqliteStore) {
    std::string error;
    auto sqlite = BackendStore::Open(":memory:", error);
    ASSERT_TRUE(sqlite) << error;
    std::map<std::string, std::set<std::string>> expected;
    auto tables = sqlite->Prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
    while (tables.Step()) {
        const std::string table = tables.Text(0);
        auto columns = sqlite->Prepare("SELECT name FROM pragma_table_info(?1)");
        columns.Bind(1, table);
        while (columns.Step()) expected[table].insert(columns.Text(0));
    }
    ASSERT_FALSE(expected.empty());
    expected["events"].insert("rowid");
    expected["inventory"].insert("rowid");
    expected["backend_schema"] = {"version"};

    auto store = OpenStore();
    ASSERT_TRUE(store);
    std::map<std::string, std::set<std::string>> actual;
    auto columns = store->Prepare(
        "SELECT table_name, column_name FROM information_schema.columns WHERE table_schema = 'public'");
    while (columns.Step()) actual[columns.Text(0)].insert(columns.Text(1));
    EXPECT_EQ(actual, expected);
}

// Values read the same as from SQLite: a truth value as 1 or 0, NULL as 0 and "".
TEST_F(PostgresBackendStoreTest, ValuesReadAsTheSqliteStoreReadsThem) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    store->Prepare("INSERT INTO accounts (player_id, custom_id, created_ms, last_login_ms) VALUES (?1, ?2, ?3, ?3)")
        .Bind(1, "P1")
        .Bind(2, "C1")
        .Bind(3, std::int64_t{1'798'000'000'000})
        .Run();
    auto read = store->Prepare(
        "SELECT custom_id IS NOT NULL, facebook_id IS NOT NULL, facebook_id, created_ms FROM accounts WHERE player_id = ?1");
    read.Bind(1, "P1");
    ASSERT_TRUE(read.Step());
    EXPECT_EQ(read.Int(0), 1);
    EXPECT_EQ(read.Int(1), 0);
    EXPECT_TRUE(read.IsNull(2));
    EXPECT_EQ(read.Text(2), "");
    EXPECT_EQ(read.Int(3), 1'798'000'000'000) << "milliseconds need 64 bits";
    EXPECT_FALSE(read.Step());
    read.Reset();
    EXPECT_FALSE(read.Step()) << "after Reset no parameter is bound: NULL matches nothing";
}

// A transaction refused for a conflict is rolled back and run again, a bounded number of times;
// one still refused then is given up as busy with nothing of it kept. Other failures are not
// tried again.
TEST_F(PostgresBackendStoreTest, AConflictIsTriedAgainABoundedNumberOfTimesThenGivenUpChangingNothing) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    struct Case {
        const char* what;
        int conflictsBeforeSuccess;  // tries that meet a unique key taken
        bool syntaxError;
        int attempts;
        bool busy;
        int rowsKept;
    };
    const int most = PostgresBackendStore::kAttempts;
    const Case cases[] = {
        {"no conflict", 0, false, 1, false, 1},
        {"a conflict that clears", 2, false, 3, false, 1},
        {"conflicts on every try", most, false, most, true, 0},
        {"a fault that is no conflict", 0, true, 1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store->Prepare("DELETE FROM statistics").Run();
        int attempts = 0;
        bool busy = false;
        try {
            store->InTransaction([&] {
                ++attempts;
                store->Prepare("INSERT INTO statistics (player_id, name, value) VALUES ('P', 'kept', ?1)")
                    .Bind(1, std::int64_t{attempts})
                    .Run();
                if (c.syntaxError) store->Prepare("SELEKT 1").Run();
                if (attempts <= c.conflictsBeforeSuccess) {
                    store->Prepare("INSERT INTO statistics (player_id, name, value) VALUES ('P', 'kept', 0)").Run();
                }
                return true;
            });
        } catch (const StoreBusy&) {
            busy = true;
        } catch (const StoreError&) {
            EXPECT_TRUE(c.syntaxError);
        }
        EXPECT_EQ(attempts, c.attempts);
        EXPECT_EQ(busy, c.busy);
        auto rows = store->Prepare("SELECT COUNT(*), MAX(value) FROM statistics");
        ASSERT_TRUE(rows.Step());
        EXPECT_EQ(rows.Int(0), c.rowsKept);
        if (c.rowsKept > 0) {
            EXPECT_EQ(rows.Int(1), c.attempts) << "the last try's row, once";
        }
    }
}

}  // namespace
}  // namespace kq::qb::services

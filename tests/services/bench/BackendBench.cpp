// LevelCompleted calls per second against the local backend: in-process on ":memory:", in-process
// on a file (WAL, synchronous=FULL: the disk's flush decides) and over loopback HTTP, each with 1,
// 1,000 and 100,000 players stored. The players are written straight into the database, so that
// the set-up does not dominate; the measured player is the last one.
// Then the service as processes (qb_services --backend) with 100,000 players stored, sixteen
// clients sending at once: on a SQLite file with one process, and on PostgreSQL (a cluster the benchmark
// starts on a Unix socket in a folder of its own, fsync on, stopped at the end) with one and with
// three processes, the clients spread over them.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/backendclient/BackendWire.hpp"
#include "platform/engine/Log.hpp"
#include "services/backend/LocalBackend.hpp"
#include "services/backend/LocalBackendServer.hpp"
#include "tests/services/BackendProcess.hpp"
#include "tests/services/PostgresCluster.hpp"

namespace {
using kq::qb::services::BackendStore;
using kq::qb::services::LocalBackend;
using kq::qb::services::LocalBackendServer;
using Json = nlohmann::ordered_json;

enum class Where { Memory, File, Loopback };

struct Fixture {
    std::unique_ptr<BackendStore> store;
    std::unique_ptr<LocalBackend> backend;
    std::unique_ptr<LocalBackendServer> server;
    std::string ticket;
    std::string path;

    Fixture(Where where, int players) {
        engine::Log::SetConsoleEnabled(false);
        path = where == Where::Memory ? std::string(":memory:")
                                      : (std::filesystem::temp_directory_path() /
                                         ("qb_bench_backend_" + std::to_string(::getpid()) + ".sqlite"))
                                            .string();
        if (where != Where::Memory) std::filesystem::remove(path);
        std::string error;
        store = BackendStore::Open(path, error);
        backend = std::make_unique<LocalBackend>(*store, std::map<std::string, std::string>{},
                                                 std::vector<std::string>{"L1"});
        store->InTransaction([&] {
            auto row = store->Prepare(
                "INSERT INTO accounts (player_id, custom_id, created_ms, last_login_ms) VALUES (?1, ?2, 0, 0)");
            for (int i = 1; i < players; ++i) {
                char id[40];
                std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", i);
                row.Bind(1, "P" + std::to_string(i)).Bind(2, std::string(id)).Run();
                row.Reset();
            }
            return true;
        });
        const auto login = Call("LoginWithCustomID",
                                Json{{"CustomId", "ffffffff-ffff-4fff-8fff-ffffffffffff"}, {"CreateAccount", true}});
        ticket = login.Data ? (*login.Data)["SessionTicket"].get<std::string>() : std::string();
        if (where == Where::Loopback) {
            server = std::make_unique<LocalBackendServer>(*backend);
            server->Start(0);
        }
    }
    ~Fixture() {
        server.reset();
        backend.reset();
        store.reset();
        if (path != ":memory:") {
            for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
        }
    }

    backendclient::BackendResult Call(const std::string& call, const Json& body) {
        net::Request request;
        request.method = net::Method::Post;
        request.target = "/Client/" + call;
        request.body = body.dump();
        if (!ticket.empty()) request.headers[std::string(backendclient::kSessionHeader)] = ticket;
        return backendclient::BackendWire::Decode(backend->Handle(request));
    }
};

Json Win(std::int64_t i) {
    return {{"FunctionName", "LevelCompleted"},
            {"FunctionParameter",
             {{"levelId", "L1"}, {"starsEarned", 1}, {"operationUid", "levelCompleted_B_L1_" + std::to_string(i)}}}};
}

void LevelCompleted(benchmark::State& state, Where where) {
    Fixture fixture(where, static_cast<int>(state.range(0)));
    std::unique_ptr<httplib::Client> client;
    if (where == Where::Loopback) client = std::make_unique<httplib::Client>("127.0.0.1", fixture.server->Port());
    std::int64_t i = 0;
    for (auto _ : state) {
        bool ok = false;
        if (client) {
            const auto result = client->Post("/Client/ExecuteCloudScript", {{"X-QB-Session", fixture.ticket}},
                                             Win(i++).dump(), "application/json");
            ok = result && result->status == 200;
        } else {
            ok = fixture.Call("ExecuteCloudScript", Win(i++)).Succeeded();
        }
        if (!ok) {
            state.SkipWithError("a call failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void PlayerCounts(benchmark::internal::Benchmark* b) { b->Arg(1)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond); }

BENCHMARK_CAPTURE(LevelCompleted, InMemory, Where::Memory)->Apply(PlayerCounts);
BENCHMARK_CAPTURE(LevelCompleted, OnFile, Where::File)->Apply(PlayerCounts);
BENCHMARK_CAPTURE(LevelCompleted, OverLoopbackHttp, Where::Loopback)->Apply(PlayerCounts);

enum class Store { Sqlite, Postgres };
constexpr int kStoredPlayers = 100000;
constexpr int kClients = 16;
constexpr int kCallsPerClient = 20;  // per iteration

// One cluster for every PostgreSQL run; stopped when the benchmark ends.
testsupport::PostgresCluster* SharedCluster(std::string& error) {
    static std::unique_ptr<testsupport::PostgresCluster> cluster;
    static std::string startError;
    if (!cluster && startError.empty()) {
        if (testsupport::PostgresCluster::ServerBinaries().empty()) {
            startError = "the PostgreSQL server binaries are not installed (the package postgresql)";
        } else {
            auto started = std::make_unique<testsupport::PostgresCluster>();
            if (started->Start(startError, /*durable=*/true)) cluster = std::move(started);
        }
    }
    error = startError;
    return cluster.get();
}

// The database for a run, with its stored players: a fresh PostgreSQL database, or a fresh
// SQLite file in `folder`. "" when it cannot be made.
std::string StoredPlayers(Store where, int run, const std::filesystem::path& folder, std::string& error) {
    std::string database;
    if (where == Store::Postgres) {
        auto* cluster = SharedCluster(error);
        if (!cluster) return {};
        const std::string name = "qb_bench_" + std::to_string(run);
        if (!cluster->CreateDatabase(name, error)) return {};
        database = cluster->ConnectionString(name);
    } else {
        database = (folder / "backend.sqlite").string();
    }
    auto store = BackendStore::Open(database, error);
    if (!store) return {};
    store->InTransaction([&] {
        auto row = store->Prepare(
            "INSERT INTO accounts (player_id, custom_id, created_ms, last_login_ms) VALUES (?1, ?2, 0, 0)");
        for (int i = 1; i <= kStoredPlayers; ++i) {
            char id[40];
            std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", i);
            row.Bind(1, "P" + std::to_string(i)).Bind(2, std::string(id)).Run();
            row.Reset();
        }
        return true;
    });
    return database;
}

// LevelCompleted calls per second (real time) of sixteen clients at once, each its own player
// winning the standard funnel's levels in order, spread over `processes` service processes.
void ServiceProcesses(benchmark::State& state, Store where) {
    static int runs = 0;
    const int processes = static_cast<int>(state.range(0));
    const auto folder = std::filesystem::temp_directory_path() /
                        ("qb_bench_processes_" + std::to_string(::getpid()) + "_" + std::to_string(++runs));
    std::filesystem::create_directories(folder);
    std::string error;
    const std::string database = StoredPlayers(where, runs, folder, error);
    if (database.empty()) {
        std::filesystem::remove_all(folder);
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<std::unique_ptr<testsupport::BackendProcess>> servers;
    for (int p = 0; p < processes; ++p) {
        // The connection string through the environment, as with a password in it.
        servers.push_back(std::make_unique<testsupport::BackendProcess>(
            "", std::vector<std::string>{"--exit-with-stdin"}, std::vector<std::string>{"QB_BACKEND_DB=" + database}));
        if (servers.back()->Port() <= 0) {
            state.SkipWithError(("a service process did not start: " + servers.back()->FirstLine()).c_str());
            return;
        }
    }
    const std::vector<std::string> levels = testsupport::StandardLevels();
    struct Client {
        std::unique_ptr<httplib::Client> http;
        std::string ticket;
        size_t won = 0;
    };
    std::vector<Client> clients(kClients);
    for (int c = 0; c < kClients; ++c) {
        auto& client = clients[static_cast<size_t>(c)];
        const int port = servers[static_cast<size_t>(c % processes)]->Port();
        char id[40];
        std::snprintf(id, sizeof id, "ffffffff-ffff-4fff-8fff-%012d", c);
        const auto login = testsupport::BackendProcess::CallOn(port, "LoginWithCustomID", {{"CustomId", id}, {"CreateAccount", true}});
        if (login.is_null() || login["status"] != 200) {
            state.SkipWithError("a client could not log in");
            return;
        }
        client.ticket = login["data"]["SessionTicket"].get<std::string>();
        client.http = std::make_unique<httplib::Client>("127.0.0.1", port);
        // A connection per call, as the loopback run above: a kept connection met the small
        // writes' delayed acknowledgements and measured those (about 11 ms a call).
        client.http->set_keep_alive(false);
    }
    std::atomic<bool> failed{false};
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (auto& client : clients) {
            threads.emplace_back([&] {
                for (int k = 0; k < kCallsPerClient && !failed; ++k) {
                    const std::string& level = levels[client.won % levels.size()];
                    const Json win = {{"FunctionName", "LevelCompleted"},
                                      {"FunctionParameter",
                                       {{"levelId", level},
                                        {"starsEarned", 1},
                                        {"operationUid", "levelCompleted_B_" + level + "_" + std::to_string(client.won)}}}};
                    const auto result = client.http->Post("/Client/ExecuteCloudScript", {{"X-QB-Session", client.ticket}},
                                                          win.dump(), "application/json");
                    if (!result || result->status != 200) {
                        failed = true;
                        break;
                    }
                    ++client.won;
                }
            });
        }
        for (auto& thread : threads) thread.join();
        if (failed) {
            state.SkipWithError("a call failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kClients * kCallsPerClient);
    clients.clear();
    servers.clear();
    std::filesystem::remove_all(folder);
}

BENCHMARK_CAPTURE(ServiceProcesses, Sqlite, Store::Sqlite)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServiceProcesses, Postgres, Store::Postgres)->Arg(1)->Arg(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

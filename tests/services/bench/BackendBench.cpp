// LevelCompleted calls per second against the local backend: in-process on ":memory:", in-process
// on a file (WAL, synchronous=FULL: the disk's flush decides) and over loopback HTTP, each with 1,
// 1,000 and 100,000 players stored. The players are written straight into the database, so that
// the set-up does not dominate; the measured player is the last one.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/backendclient/BackendWire.hpp"
#include "platform/engine/Log.hpp"
#include "services/backend/LocalBackend.hpp"
#include "services/backend/LocalBackendServer.hpp"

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

}  // namespace

BENCHMARK_MAIN();

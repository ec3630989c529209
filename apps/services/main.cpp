// qb_services: the local stand-ins of the game's remote services as loopback servers.
//   qb_services --store DIR [--port N]                       the object store
//   qb_services --backend --backend-db FILE [--backend-content DIR] [--backend-title-data FILE] [--port N]
//               [--player-level N] [--fakestore DIR] [--exit-with-stdin]
//                                                            the backend on its SQLite database
// --backend-db also takes a PostgreSQL connection string ("postgresql://…"), and without the flag
// the variable QB_BACKEND_DB gives it, so that no password stands on a command line; several
// processes may serve one PostgreSQL database (only one a SQLite file).
// --fakestore DIR also serves the desktop store (its key and transactions kept in DIR) under /Store/
// on the backend's port, and hands the backend the store's public key to check receipts with.
// --port 0 takes a free port; the line "qb_services: ... on http://127.0.0.1:PORT" says which, once
// listening. It runs until SIGINT or SIGTERM, which end it after the running request, or with
// --exit-with-stdin until its standard input closes (the game that started it has ended, however).
// --player-level N sets the main-sequence level of every account the database holds before serving,
// and of every account made while it serves.
#include <sys/file.h>
#include <unistd.h>
#include <fcntl.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "services/backend/BackendContent.hpp"
#include "services/backend/BackendPool.hpp"
#include "services/backend/BackendStore.hpp"
#include "services/backend/LocalBackend.hpp"
#include "services/backend/LocalBackendServer.hpp"
#include "foundation/environment/BuildSettings.hpp"
#include "services/fakestore/FakeStore.hpp"
#include "services/objectstore/ObjectStore.hpp"
#include "services/objectstore/ObjectStoreServer.hpp"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
// The connections (and backends) of a process on PostgreSQL.
constexpr int kPostgresConnections = 4;
void RequestStop(int) { stopRequested = 1; }

constexpr const char* kUsage =
    "usage: qb_services --store DIR [--port N]\n"
    "       qb_services --backend --backend-db FILE|postgresql://... [--backend-content DIR] [--backend-title-data FILE] [--port N]\n"
    "                   [--player-level N] [--fakestore DIR] [--exit-with-stdin]\n";

// Ends the run when the standard input reaches its end or fails: the process that holds its other
// end (the game) has closed it or has died.
void StopWhenStdinCloses() {
    std::thread([] {
        char buffer[256];
        for (;;) {
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got > 0) continue;
            if (got < 0 && errno == EINTR) continue;
            stopRequested = 1;
            return;
        }
    }).detach();
}

void WaitForStop() {
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// The title data file: one JSON object of key -> text.
bool ReadTitleData(const std::string& path, std::map<std::string, std::string>& titleData) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || json.is_discarded() || !json.is_object()) return false;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) return false;
        titleData[key] = value.get<std::string>();
    }
    return true;
}

int RunBackend(const std::string& database, const std::string& content, const std::string& titleDataPath, int port,
               std::optional<int> playerLevel, const std::string& fakeStoreFolder) {
    // One server per SQLite file: a second one would interleave its writes with the first's. A
    // PostgreSQL database takes many: their transactions keep out of each other's way.
    if (!kq::qb::services::BackendStore::IsPostgresConnection(database)) {
        const std::string lockPath = database + ".lock";
        const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
            std::cerr << "qb_services: the backend database " << database << " is in use by another server\n";
            return 1;
        }
    }
    std::map<std::string, std::string> titleData;
    if (!titleDataPath.empty() && !ReadTitleData(titleDataPath, titleData)) {
        std::cerr << "qb_services: the title data " << titleDataPath << " is not a JSON object of texts\n";
        return 1;
    }
    std::string error;
    auto served = kq::qb::services::LoadBackendContent(content, error);
    if (!served) {
        std::cerr << "qb_services: " << error << "\n";
        return 1;
    }
    // A SQLite file takes one connection; a PostgreSQL database a small pool, so that the process
    // serves that many calls at once.
    const int connections = kq::qb::services::BackendStore::IsPostgresConnection(database) ? kPostgresConnections : 1;
    std::vector<std::unique_ptr<kq::qb::services::BackendStore>> stores;
    for (int i = 0; i < connections; ++i) {
        stores.push_back(kq::qb::services::BackendStore::Open(database, error));
        if (!stores.back()) {
            std::cerr << "qb_services: " << error << "\n";
            return 1;
        }
    }
    if (playerLevel) {
        const int accounts = kq::qb::services::SetEveryTitleLevelNumber(*stores.front(), *playerLevel);
        std::cout << "qb_services: main-sequence level " << *playerLevel << " set for " << accounts << " account(s)"
                  << std::endl;
    }
    std::vector<std::unique_ptr<kq::qb::services::LocalBackend>> backends;
    for (auto& store : stores) {
        backends.push_back(std::make_unique<kq::qb::services::LocalBackend>(*store, titleData, *served));
        backends.back()->SetNewAccountTitleLevelNumber(playerLevel);
    }
    std::vector<kq::qb::services::LocalBackend*> members;
    for (auto& backend : backends) members.push_back(backend.get());
    kq::qb::services::BackendPool pool(std::move(backends));
    kq::qb::services::LocalBackendServer server(pool);
    std::unique_ptr<kq::qb::services::FakeStore> fakeStore;
    if (!fakeStoreFolder.empty()) {
        auto products = kq::qb::services::LoadStoreProducts(content + "/server/store-products.json", error);
        if (products) {
            fakeStore = kq::qb::services::FakeStore::Open(fakeStoreFolder, std::move(*products),
                                                          kq::lib::BuildSettings::PackageIdentifier(), error);
        }
        if (!fakeStore) {
            std::cerr << "qb_services: " << error << "\n";
            return 1;
        }
        for (auto* backend : members) backend->SetStoreReceiptKey(fakeStore->PublicKey());
        server.Serve("/Store/", *fakeStore);
    }
    const int bound = server.Start(port);
    if (bound < 0) {
        std::cerr << "qb_services: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    if (fakeStore) std::cout << "qb_services: store on http://127.0.0.1:" << bound << "/Store" << std::endl;
    std::cout << "qb_services: backend on http://127.0.0.1:" << bound << std::endl;
    WaitForStop();
    server.Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything listens, so that a stop asked right after the ready line is not lost.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    std::string store;
    std::string database;
    std::string titleData;
    std::string content = QB_DEFAULT_BACKEND_CONTENT;
    std::string fakeStore;
    bool backend = false;
    bool exitWithStdin = false;
    std::optional<int> playerLevel;
    int port = 8765;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--store" && i + 1 < argc) store = argv[++i];
        else if (flag == "--backend") backend = true;
        else if (flag == "--backend-db" && i + 1 < argc) database = argv[++i];
        else if (flag == "--backend-title-data" && i + 1 < argc) titleData = argv[++i];
        else if (flag == "--backend-content" && i + 1 < argc) content = argv[++i];
        else if (flag == "--port" && i + 1 < argc) port = std::atoi(argv[++i]);
        else if (flag == "--exit-with-stdin") exitWithStdin = true;
        else if (flag == "--fakestore" && i + 1 < argc) fakeStore = argv[++i];
        else if (flag == "--player-level" && i + 1 < argc) {
            const std::string text = argv[++i];
            if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos) {
                std::cerr << "qb_services: --player-level takes a level from 0 to 9999999, not \"" << text << "\"\n";
                return 2;
            }
            playerLevel = std::stoi(text);
        }
        else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (backend) {
        if (database.empty()) {
            if (const char* fromEnvironment = std::getenv("QB_BACKEND_DB")) database = fromEnvironment;
        }
        if (database.empty() || !store.empty()) {
            std::cerr << kUsage;
            return 2;
        }
        if (exitWithStdin) StopWhenStdinCloses();
        return RunBackend(database, content, titleData, port, playerLevel, fakeStore);
    }
    if (store.empty() || playerLevel || !fakeStore.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    kq::qb::services::ObjectStoreServer server(std::make_shared<kq::qb::services::ObjectStore>(store));
    const int bound = server.Start(port);
    if (bound < 0) {
        std::cerr << "qb_services: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    std::cout << "qb_services: object store " << store << " on http://127.0.0.1:" << bound << std::endl;
    WaitForStop();
    server.Stop();
    return 0;
}

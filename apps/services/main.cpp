// qb_services: the local stand-ins of the game's remote services as one loopback server.
// Now it serves the object store: qb_services --store DIR [--port N]. It runs until killed.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "services/objectstore/ObjectStore.hpp"
#include "services/objectstore/ObjectStoreServer.hpp"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }
}  // namespace

int main(int argc, char** argv) {
    std::string store;
    int port = 8765;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--store" && i + 1 < argc) store = argv[++i];
        else if (flag == "--port" && i + 1 < argc) port = std::atoi(argv[++i]);
        else {
            std::cerr << "usage: qb_services --store DIR [--port N]\n";
            return 2;
        }
    }
    if (store.empty()) {
        std::cerr << "usage: qb_services --store DIR [--port N]\n";
        return 2;
    }
    kq::qb::services::ObjectStoreServer server(std::make_shared<kq::qb::services::ObjectStore>(store));
    const int bound = server.Start(port);
    if (bound < 0) {
        std::cerr << "qb_services: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    std::cout << "qb_services: object store " << store << " on http://127.0.0.1:" << bound << std::endl;
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Stop();
    return 0;
}

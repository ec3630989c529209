#pragma once
// The local backend as an HTTP server on 127.0.0.1, for clients in other processes: every POST
// goes to the backend (a LocalBackend, or a BackendPool of them) in the wire format. It listens on its own thread from Start until Stop (or
// destruction); Stop lets the running request finish. Over 64 waiting requests a call is answered
// 409 ServiceBusy at once.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "services/backend/LocalBackend.hpp"

namespace httplib {
class Server;
}

namespace kq::qb::services {

class LocalBackendServer {
public:
    static constexpr int kMaxWaiting = 64;

    explicit LocalBackendServer(net::IRequestHandler& backend);
    ~LocalBackendServer();
    LocalBackendServer(const LocalBackendServer&) = delete;
    LocalBackendServer& operator=(const LocalBackendServer&) = delete;

    // Before Start: POSTs whose path starts with `prefix` go to `handler` (which must outlive the
    // server) instead of the backend.
    void Serve(std::string prefix, net::IRequestHandler& handler);
    // Binds 127.0.0.1:port (0: any free port) and starts serving; the bound port, or -1.
    int Start(int port = 0);
    void Stop();
    int Port() const { return port_; }

private:
    net::IRequestHandler& backend_;
    std::string otherPrefix_;
    net::IRequestHandler* other_ = nullptr;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<int> waiting_{0};
    int port_ = -1;
};

}  // namespace kq::qb::services

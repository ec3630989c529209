#pragma once
// The object store as an HTTP server on 127.0.0.1, for clients in other processes. It listens
// on its own thread from Start until Stop (or destruction).
#include <memory>
#include <thread>

#include "services/objectstore/ObjectStore.hpp"

namespace httplib {
class Server;
}

namespace kq::qb::services {

class ObjectStoreServer {
public:
    explicit ObjectStoreServer(std::shared_ptr<ObjectStore> store);
    ~ObjectStoreServer();
    ObjectStoreServer(const ObjectStoreServer&) = delete;
    ObjectStoreServer& operator=(const ObjectStoreServer&) = delete;

    // Binds 127.0.0.1:port (0: any free port) and starts serving; the bound port, or -1 when
    // the port cannot be bound or the server does not come up.
    int Start(int port = 0);
    void Stop();
    int Port() const { return port_; }

private:
    std::shared_ptr<ObjectStore> store_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = -1;
};

}  // namespace kq::qb::services

#pragma once
// Serving an httplib server on 127.0.0.1 from a thread of its own, as the services' servers do.
#include <thread>

namespace httplib {
class Server;
}

namespace kq::qb::services {

// Binds 127.0.0.1:port (0: any free port) and listens on `thread`; returns once the loop is up
// (stop reaches only a running server). The bound port, or -1.
int ListenOnLoopback(httplib::Server& server, std::thread& thread, int port);
// Stops the server (the running requests finish) and joins its thread; nothing when not running.
void StopListening(httplib::Server& server, std::thread& thread);

}  // namespace kq::qb::services

/*
 * Starts an HTTP server on the loopback address with its accept loop on a separate thread, and
 * shuts the two down together.
 */
#include "services/LoopbackListener.hpp"

#include <httplib.h>

#include <chrono>

namespace kq::qb::services {

int ListenOnLoopback(httplib::Server& server, std::thread& thread, int port) {
    const int bound = port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound < 0) return -1;
    // The lambda holds the server by reference, so the server must outlive the thread; call
    // StopListening before destroying it.
    thread = std::thread([&server] { server.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls every millisecond, for five seconds at most.
    while (!server.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!server.is_running()) {
        StopListening(server, thread);
        return -1;
    }
    return bound;
}

void StopListening(httplib::Server& server, std::thread& thread) {
    // Makes a second call harmless, since a joined thread is no longer joinable.
    if (!thread.joinable()) return;
    server.stop();
    thread.join();
}

}  // namespace kq::qb::services

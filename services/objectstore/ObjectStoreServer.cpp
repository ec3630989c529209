#include "services/objectstore/ObjectStoreServer.hpp"

#include <httplib.h>

#include <chrono>

namespace kq::qb::services {

ObjectStoreServer::ObjectStoreServer(std::shared_ptr<ObjectStore> store)
    : store_(std::move(store)), server_(std::make_unique<httplib::Server>()) {
    // HEAD requests reach the GET handler; the store leaves the body out for them.
    server_->Get(".*", [this](const httplib::Request& in, httplib::Response& out) {
        net::Request request;
        request.method = in.method == "HEAD" ? net::Method::Head : net::Method::Get;
        request.target = in.target;  // as sent, so the store decodes it exactly once
        request.url = in.target;
        const net::Response answer = store_->Handle(request);
        out.status = answer.status;
        const std::string type = answer.Header("Content-Type");
        for (const auto& [name, value] : answer.headers) {
            if (name != "Content-Type" && name != "Content-Length") out.set_header(name, value);
        }
        if (request.method == net::Method::Head) {
            if (answer.status == 200) {
                out.set_header("Content-Length", answer.Header("Content-Length"));
                out.set_header("Content-Type", type);
            }
        } else if (answer.status == 200) {
            out.set_content(answer.body, type);
        }
    });
}

ObjectStoreServer::~ObjectStoreServer() { Stop(); }

int ObjectStoreServer::Start(int port) {
    if (thread_.joinable()) return port_;
    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
    } else {
        port_ = server_->bind_to_port("127.0.0.1", port) ? port : -1;
    }
    if (port_ < 0) return -1;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Stop works only on a running server, so Start returns once the loop is up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!server_->is_running()) {
        Stop();
        port_ = -1;
    }
    return port_;
}

void ObjectStoreServer::Stop() {
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
}

}  // namespace kq::qb::services

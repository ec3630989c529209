/*
 * Bridges HTTP requests to the in-process store. One catch-all route turns a request into a
 * net::Request, has the store answer it, and copies status, headers and body into the reply. The
 * loopback helper runs the server on the thread kept here. The destructor stops it first, because
 * the route's handler captures this and uses the store.
 */
#include "services/objectstore/ObjectStoreServer.hpp"

#include <httplib.h>

#include "services/LoopbackListener.hpp"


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
            // These two are set apart below: set_content takes the type, and the library supplies
            // the length of a GET body.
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
    // A joinable thread means an earlier start, whose port is answered whatever port is asked for
    // now.
    if (thread_.joinable()) return port_;
    port_ = ListenOnLoopback(*server_, thread_, port);
    return port_;
}

void ObjectStoreServer::Stop() { StopListening(*server_, thread_); }

}  // namespace kq::qb::services

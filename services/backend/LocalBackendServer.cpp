#include "services/backend/LocalBackendServer.hpp"

#include <httplib.h>

#include "services/LoopbackListener.hpp"


#include "platform/backendclient/BackendWire.hpp"

namespace kq::qb::services {
namespace {

void Send(const net::Response& answer, httplib::Response& out) {
    out.status = answer.status;
    out.set_content(answer.body, "application/json");
}

}  // namespace

LocalBackendServer::LocalBackendServer(net::IRequestHandler& backend)
    : backend_(backend), server_(std::make_unique<httplib::Server>()) {
    // Bodies far over the backend's own limit are not even read.
    server_->set_payload_max_length(4 * LocalBackend::kMaxBodyBytes);
    server_->Post(".*", [this](const httplib::Request& in, httplib::Response& out) {
        struct Waiting {
            std::atomic<int>& count;
            ~Waiting() { --count; }
        } waiting{waiting_};
        if (++waiting_ > kMaxWaiting) {
            Send(backendclient::BackendWire::ErrorResponse(
                     {409, backendclient::BackendErrorCode::ServiceBusy, "Too many waiting requests"}),
                 out);
            return;
        }
        net::Request request;
        request.method = net::Method::Post;
        request.target = in.path;
        request.url = in.target;
        request.body = in.body;
        for (const auto& [name, value] : in.headers) request.headers[name] = value;
        const bool other = other_ && in.path.starts_with(otherPrefix_);
        Send(other ? other_->Handle(request) : backend_.Handle(request), out);
    });
}

LocalBackendServer::~LocalBackendServer() { Stop(); }

void LocalBackendServer::Serve(std::string prefix, net::IRequestHandler& handler) {
    otherPrefix_ = std::move(prefix);
    other_ = &handler;
}

int LocalBackendServer::Start(int port) {
    if (thread_.joinable()) return port_;
    port_ = ListenOnLoopback(*server_, thread_, port);
    return port_;
}

void LocalBackendServer::Stop() { StopListening(*server_, thread_); }

}  // namespace kq::qb::services

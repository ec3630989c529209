/*
 * Sends backend calls as HTTP posts and carries the login session from one to the next. Call
 * builds the headers and body, then hands the client a callback that decodes the response, keeps a
 * login's ticket, logs a failure and finally runs the completion. Ticket access goes through the
 * session's mutex.
 */
#include "platform/backendclient/WebBackendTransport.hpp"

#include <mutex>

#include "platform/backendclient/BackendWire.hpp"
#include "platform/engine/Log.hpp"

namespace backendclient {

// Shared with the calls in flight, so that a login answer arriving after the transport is gone
// touches nothing that has ended.
struct WebBackendTransport::Session {
    mutable std::mutex mutex;
    // Empty means no session; HasSession and the header code in Call both rely on this.
    std::string ticket;
};

WebBackendTransport::WebBackendTransport(net::WebClient& client, BackendSettings settings)
    : client_(client), settings_(std::move(settings)), session_(std::make_shared<Session>()) {}

bool WebBackendTransport::HasSession() const {
    std::lock_guard lock(session_->mutex);
    return !session_->ticket.empty();
}

void WebBackendTransport::ClearSession() {
    std::lock_guard lock(session_->mutex);
    session_->ticket.clear();
}

void WebBackendTransport::Call(const std::string& callName, const Json& request, const std::string& requestId,
                               BackendCompletion done) {
    net::Headers headers;
    headers["Content-Type"] = "application/json";
    headers[std::string(kTitleIdHeader)] = settings_.TitleId;
    headers[std::string(kRequestIdHeader)] = requestId;
    {
        // The lock ends with this block, before Post, so a callback that runs inside Post can take
        // the mutex without deadlock.
        std::lock_guard lock(session_->mutex);
        if (!session_->ticket.empty()) headers[std::string(kSessionHeader)] = session_->ticket;
    }
    // A null request would be sent as the text "null", but the wire format needs an object, so it
    // becomes {}.
    const Json body = request.is_null() ? Json::object() : request;
    const bool isLogin = callName.starts_with("Login");
    client_.Post(
        BackendWire::CallUrl(settings_.Endpoint, callName), std::move(headers),
        body.dump(-1, ' ', false, Json::error_handler_t::replace),
        [session = session_, callName, isLogin, done = std::move(done)](const net::Response& response) {
            BackendResult result = BackendWire::Decode(response);
            // A login answer without a text ticket still succeeds and leaves the previous ticket
            // in place.
            if (result.Succeeded() && isLogin && result.Data && result.Data->is_object()) {
                const auto ticket = result.Data->find("SessionTicket");
                if (ticket != result.Data->end() && ticket->is_string()) {
                    std::lock_guard lock(session->mutex);
                    // Stored before the completion runs, so a call started from there already
                    // carries the new ticket. The lock is released first, as that call takes it
                    // again.
                    session->ticket = ticket->get<std::string>();
                }
            }
            if (!result.Succeeded()) {
                engine::Log::Info("Backend call " + callName + " failed: HTTP " + std::to_string(result.Error->HttpCode) +
                                  " " + ErrorCodeText(result.Error->Error));
            }
            if (done) done(result);
        },
        settings_.RequestTimeoutSeconds);
}

}  // namespace backendclient

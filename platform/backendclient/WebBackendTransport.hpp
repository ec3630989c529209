#pragma once
// Backend calls over a WebClient, in the wire format of BackendWire: over HTTP to a backend
// process, or to an in-process backend mounted on the client (for example under "backend://local").
//
// The session ticket of a login answer ("SessionTicket" of the data of a call whose name starts
// with "Login") is kept in memory only and sent with every later call; it is never stored, and no
// log line carries it or any other header.
#include <memory>
#include <string>

#include "platform/backendclient/BackendSettings.hpp"
#include "platform/backendclient/IBackendTransport.hpp"
#include "platform/net/WebClient.hpp"

namespace backendclient {

class WebBackendTransport final : public IBackendTransport {
public:
    // The client must outlive the transport's calls.
    WebBackendTransport(net::WebClient& client, BackendSettings settings);

    void Call(const std::string& callName, const Json& request, const std::string& requestId,
              BackendCompletion done) override;

    bool HasSession() const;
    // Forgets the session ticket (a logout); later calls go without one until the next login.
    void ClearSession();

private:
    struct Session;

    net::WebClient& client_;
    BackendSettings settings_;
    std::shared_ptr<Session> session_;
};

}  // namespace backendclient

#pragma once
// How the game reaches its backend: the endpoint the gateway talks to, the transport the project
// context binds, and the local backend mounted in-process (the level runner and the tests).
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/backendclient/IBackendTransport.hpp"
#include "platform/di/Container.hpp"
#include "platform/backendclient/WebBackendTransport.hpp"
#include "platform/net/WebClient.hpp"
#include "services/backend/BackendContent.hpp"
#include "services/backend/BackendStore.hpp"

namespace kq::apps {

// Where the local backend answers when it is mounted on the game's web client.
inline constexpr const char* kInProcessBackendEndpoint = "backend://local";

// The endpoint the project's gateway is built with: "backend://local" unless the game set the
// address of a backend process ("http://127.0.0.1:PORT").
void SetGameBackendEndpoint(std::string endpoint);
const std::string& GameBackendEndpoint();
// True for the address of a running backend the game may use: https://, or http:// on a loopback
// address (the local backend only), as for the object store.
bool IsAllowedBackendUrl(const std::string& url);

// The project's transport. The gateway writes the client settings (title, endpoint, timeout) when
// it starts; the transport takes them at its first call and keeps its session from then on.
class GameBackendTransport final : public backendclient::IBackendTransport {
public:
    using Inject = di::Deps<net::WebClient&>;
    explicit GameBackendTransport(net::WebClient& web) : web_(web) {}
    void Call(const std::string& callName, const backendclient::Json& request, const std::string& requestId,
              backendclient::BackendCompletion done) override;

private:
    net::WebClient& web_;
    std::unique_ptr<backendclient::WebBackendTransport> inner_;
};

// The local backend (services/backend/LocalBackend) over its own database, mounted on a web client
// under "backend://local" for as long as this lives; it must go before the web client does.
class InProcessBackend {
public:
    // database: ":memory:" or a file (made when missing); content: what the backend serves
    // (LoadBackendContent). None, with the reason in `error`, when the database cannot be opened.
    static std::unique_ptr<InProcessBackend> Mount(net::WebClient& web, const std::string& database,
                                                   std::map<std::string, std::string> titleData,
                                                   qb::services::BackendContent content, std::string& error);
    ~InProcessBackend();
    InProcessBackend(const InProcessBackend&) = delete;
    InProcessBackend& operator=(const InProcessBackend&) = delete;

    qb::services::BackendStore& Store() { return *store_; }

private:
    InProcessBackend(net::WebClient& web, std::unique_ptr<qb::services::BackendStore> store)
        : web_(web), store_(std::move(store)) {}

    net::WebClient& web_;
    std::unique_ptr<qb::services::BackendStore> store_;
};

// The folder of content the backend serves and the title data file the game's own backend hands
// out, as the build placed them.
std::string DefaultBackendContentFolder();
std::string DefaultTitleDataFile();
// The title data file's map (one JSON object of key -> text); none when it does not read.
std::optional<std::map<std::string, std::string>> ReadBackendTitleData(const std::string& path);

}  // namespace kq::apps

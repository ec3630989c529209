/*
 * Holds the process-wide backend endpoint and carries the game's calls to it, either over the
 * network or to a backend mounted on the same web client. GameBackendTransport builds its real
 * transport on the first call, so the endpoint has to be set before then. InProcessBackend ties a
 * store and its mount to one lifetime.
 */
#include "apps/backend/GameBackend.hpp"

#include "apps/TitleDataFile.hpp"
#include "foundation/assets/AssetBundleServiceConfiguration.hpp"
#include "platform/backendclient/BackendSettings.hpp"
#include "services/backend/BackendContent.hpp"
#include "services/backend/LocalBackend.hpp"

namespace kq::apps {

namespace {
// A function-local static is built on first use, so the endpoint has its default even when read
// during static initialisation.
std::string& Endpoint() {
    static std::string endpoint = kInProcessBackendEndpoint;
    return endpoint;
}
}  // namespace

void SetGameBackendEndpoint(std::string endpoint) { Endpoint() = std::move(endpoint); }
const std::string& GameBackendEndpoint() { return Endpoint(); }

// The object store scheme is refused first, whatever the shared endpoint check says of it; that
// check decides the rest.
bool IsAllowedBackendUrl(const std::string& url) {
    return url.rfind("objectstore://", 0) != 0 && lib::assetbundles::IsAcceptedEndpoint(url);
}

void GameBackendTransport::Call(const std::string& callName, const backendclient::Json& request,
                                const std::string& requestId, backendclient::BackendCompletion done) {
    if (!inner_) {
        // The gateway writes the settings before its first request; a call ahead of that still
        // goes to the game's endpoint.
        auto settings = backendclient::BackendClientSettings::Current().value_or(
            backendclient::BackendSettings{"", GameBackendEndpoint(), 10});
        // Runs once per transport, so a later SetGameBackendEndpoint is not looked up here again.
        inner_ = std::make_unique<backendclient::WebBackendTransport>(web_, std::move(settings));
    }
    inner_->Call(callName, request, requestId, std::move(done));
}

std::unique_ptr<InProcessBackend> InProcessBackend::Mount(net::WebClient& web, const std::string& database,
                                                          std::map<std::string, std::string> titleData,
                                                          qb::services::BackendContent content, std::string& error) {
    auto store = qb::services::BackendStore::Open(database, error);
    // Nothing is mounted yet, so the reason from Open is all the caller needs.
    if (!store) return nullptr;
    std::unique_ptr<InProcessBackend> backend(new InProcessBackend(web, std::move(store)));
    // The mounted backend works on the store this object owns, so the object must exist before the
    // mount.
    web.Mount(kInProcessBackendEndpoint, std::make_shared<qb::services::LocalBackend>(
                                             *backend->store_, std::move(titleData), std::move(content)));
    return backend;
}

// The destructor body runs before the members are destroyed, so the address is unmounted while the
// store still exists.
InProcessBackend::~InProcessBackend() { web_.Unmount(kInProcessBackendEndpoint); }

std::string DefaultBackendContentFolder() { return QB_DEFAULT_BACKEND_CONTENT; }
std::string DefaultTitleDataFile() { return QB_DEFAULT_TITLE_DATA; }

std::optional<std::map<std::string, std::string>> ReadBackendTitleData(const std::string& path) {
    auto read = ReadTitleDataFile(path);
    if (!read) return std::nullopt;
    std::map<std::string, std::string> titleData;
    // If a key occurs more than once, the last value wins.
    for (const auto& [key, value] : *read) titleData[key] = value;
    return titleData;
}

}  // namespace kq::apps

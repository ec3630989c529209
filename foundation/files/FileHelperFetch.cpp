// The two fetch routines of FileHelper: a web GET awaited frame by frame.
#include <memory>

#include "foundation/files/FileHelper.hpp"
#include "platform/crypto/SecureRandom.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib {
namespace {

// Lives in the routine's frame: a routine that is stopped takes its request down with it.
struct AbortOnExit {
    std::shared_ptr<net::WebRequest> request;
    ~AbortOnExit() {
        if (request && !request->IsDone()) request->Abort();
    }
};

using Answer = std::shared_ptr<std::optional<net::Response>>;

Answer StartGet(net::WebClient& client, const std::string& address, net::Headers headers,
                std::shared_ptr<net::WebRequest>& request) {
    auto answer = std::make_shared<std::optional<net::Response>>();
    request = client.Get(address, std::move(headers), [answer](const net::Response& response) { *answer = response; });
    return answer;
}

// Logs the warning of a fetch that failed; true when it failed.
bool FetchFailed(const net::Response& response, const std::string& address) {
    if (response.Succeeded()) return false;
    engine::Log::Warning(response.error + " when loading " + address);
    return true;
}

}  // namespace

engine::Routine FileHelper::GetTextFileContentAsync(net::WebClient& client, std::string filePath,
                                                    TextCallback callback, bool caching) {
    net::Headers headers;
    if (!caching) {
        filePath += "?v=" + crypto::SecureRandom::NewGuid();
        headers["Cache-Control"] = "max-age=0, no-cache, no-store";
        headers["Pragma"] = "no-cache";
    }
    AbortOnExit guard;
    const Answer answer = StartGet(client, filePath, std::move(headers), guard.request);
    // Named, not a temporary: GCC 12 destroys a temporary with a non-trivial destructor twice
    // inside a co_await expression.
    const engine::WaitUntil answered{[answer] { return answer->has_value(); }};
    co_await answered;

    const net::Response& response = **answer;
    if (FetchFailed(response, filePath)) {
        if (callback) callback(false, std::nullopt);
        co_return;
    }
    if (callback) callback(true, response.body);
}

engine::Routine FileHelper::GetBinaryFileContentAsync(net::WebClient& client, std::string filePath,
                                                      BinaryCallback callback) {
    AbortOnExit guard;
    const Answer answer = StartGet(client, filePath, {}, guard.request);
    // Named, not a temporary: GCC 12 destroys a temporary with a non-trivial destructor twice
    // inside a co_await expression.
    const engine::WaitUntil answered{[answer] { return answer->has_value(); }};
    co_await answered;

    const net::Response& response = **answer;
    if (FetchFailed(response, filePath) || response.body.empty()) {
        if (response.Succeeded()) engine::Log::Warning("data is empty");
        if (callback) callback(false, std::nullopt);
        co_return;
    }
    if (callback) callback(true, response.Bytes());
}

}  // namespace kq::lib

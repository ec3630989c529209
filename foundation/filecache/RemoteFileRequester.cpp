#include "foundation/filecache/RemoteFileRequester.hpp"

#include "platform/engine/Log.hpp"

namespace kq::lib::filecache {
namespace {

using Answer = std::shared_ptr<std::optional<net::Response>>;

// Lives in the routine's frame: a routine that is stopped takes its request down with it.
struct AbortOnExit {
    std::shared_ptr<net::WebRequest> request;
    ~AbortOnExit() {
        if (request && !request->IsDone()) request->Abort();
    }
};

std::optional<std::string> OptionalHeader(const net::Response& response, std::string_view name) {
    if (!response.headers.contains(name)) return std::nullopt;
    return response.Header(name);
}

}  // namespace

RemoteFileRequester::RemoteFileRequester(const std::string& id, engine::RoutineHost& routineHost, net::WebClient& client)
    : routineHost_(routineHost), client_(client) {
    if (auto loaded = FileCache::LoadFromDisk(id)) {
        fileCache_ = std::move(*loaded);
    } else {
        engine::Log::Info("Local cache is null -> creating new one");
        fileCache_ = FileCache(id);
    }
    for (const std::string& url : fileCache_.GetCachedFileIds()) GetTexture(url, nullptr, false);
}

void RemoteFileRequester::GetTexture(const std::string& url, OnLoadingComplete onLoadingComplete, bool useCache) {
    if (useCache) {
        // Only an entry with its image is a hit; one without must be fetched again, or it would
        // be answered with nothing for as long as the server keeps its date.
        const auto cached = fileCache_.cachedObjects.find(url);
        if (cached != fileCache_.cachedObjects.end() && cached->second.data) {
            if (onLoadingComplete) onLoadingComplete(cached->second.data);
            return;
        }
    }
    if (auto inFlight = onCompleteCallbacks_.find(url); inFlight != onCompleteCallbacks_.end()) {
        if (onLoadingComplete) inFlight->second.push_back(std::move(onLoadingComplete));
        return;
    }
    auto& callbacks = onCompleteCallbacks_[url];
    if (onLoadingComplete) callbacks.push_back(std::move(onLoadingComplete));
    routineHost_.StartRoutine(Load(url, lifetime_.Token()));
}

engine::Routine RemoteFileRequester::Load(std::string url, engine::LifetimeToken alive) {
    const std::optional<CacheObject> cached = fileCache_.GetObject(url);
    AbortOnExit guard;
    if (cached && cached->data) {
        const Answer head = std::make_shared<std::optional<net::Response>>();
        guard.request = client_.Head(url, {}, [head](const net::Response& response) { *head = response; });
        // Named, not a temporary: GCC 12 destroys a temporary with a non-trivial destructor
        // twice inside a co_await expression.
        const engine::WaitUntil headAnswered{[head] { return head->has_value(); }};
        co_await headAnswered;
        if (alive.Expired()) co_return;
        // A failed HEAD has no header: it counts as a change unless the entry has none either.
        if (OptionalHeader(**head, "Last-Modified") == cached->lastModified) {
            Finish(url, cached->data);
            co_return;
        }
    }

    const Answer get = std::make_shared<std::optional<net::Response>>();
    guard.request = client_.Get(url, {}, [get](const net::Response& response) { *get = response; });
    const engine::WaitUntil getAnswered{[get] { return get->has_value(); }};
    co_await getAnswered;
    if (alive.Expired()) co_return;

    const net::Response& response = **get;
    auto texture = std::make_shared<render::Texture2D>(1, 1);
    if (!response.Succeeded() || !texture->LoadImage(response.Bytes())) {
        engine::Log::Warning("Loading " + url + " failed.");
        Finish(url, cached ? cached->data : nullptr);
        co_return;
    }
    fileCache_.Remove(url);
    fileCache_.AddObject(CacheObject{url, OptionalHeader(response, "Last-Modified"),
                                     OptionalHeader(response, "Content-Type"), texture});
    fileCache_.WriteToDisk();
    engine::Log::Info("Loading done! (" + url + ")");
    Finish(url, texture);
}

void RemoteFileRequester::Finish(const std::string& url, const std::shared_ptr<render::Texture2D>& texture) {
    const auto it = onCompleteCallbacks_.find(url);
    if (it == onCompleteCallbacks_.end()) return;
    std::vector<OnLoadingComplete> callbacks = std::move(it->second);
    onCompleteCallbacks_.erase(it);
    for (const auto& callback : callbacks) callback(texture);
}

}  // namespace kq::lib::filecache

#pragma once
// Loads images by address through a disk cache that lives across runs. A cached entry is
// revalidated with a HEAD request against its "Last-Modified" header before it is reused; an
// entry that holds no image (any type other than PNG, read back from the file) is never reused
// and is downloaded again. One download per address at a time: later callers are chained onto it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/filecache/FileCache.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/RoutineScheduler.hpp"
#include "platform/net/WebClient.hpp"

namespace kq::lib::filecache {

class RemoteFileRequester {
public:
    // Called with the texture, or none when there is no image for the address.
    using OnLoadingComplete = std::function<void(std::shared_ptr<render::Texture2D>)>;

    // Loads the cache of `id` (or starts an empty one) and revalidates every cached address at
    // once. The routine host runs the downloads and the client makes them; both must outlive
    // the requester's routines (a routine of a requester that is gone ends without effect).
    RemoteFileRequester(const std::string& id, engine::RoutineHost& routineHost, net::WebClient& client);

    // With `useCache` and a cached image for `url`, answers at once; otherwise joins the download
    // in flight for `url` or starts one.
    void GetTexture(const std::string& url, OnLoadingComplete onLoadingComplete, bool useCache = true);

    const FileCache& Cache() const { return fileCache_; }
    bool IsLoading(const std::string& url) const { return onCompleteCallbacks_.contains(url); }

private:
    engine::Routine Load(std::string url, engine::LifetimeToken alive);
    // Calls and forgets the chained callbacks of the address.
    void Finish(const std::string& url, const std::shared_ptr<render::Texture2D>& texture);

    FileCache fileCache_;
    engine::RoutineHost& routineHost_;
    net::WebClient& client_;
    std::map<std::string, std::vector<OnLoadingComplete>> onCompleteCallbacks_;
    engine::Lifetime lifetime_;
};

}  // namespace kq::lib::filecache

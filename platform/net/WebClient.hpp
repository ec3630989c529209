#pragma once
// Web requests: GET (text or bytes) with request headers, HEAD with response headers, POST with a
// body and its own timeout, progress in bytes downloaded, abort.
//
// Addresses are served by, in this order: an in-process handler mounted under a prefix of the
// address; the local file system ("file://" addresses and absolute paths; a query is ignored);
// HTTP and HTTPS through a worker thread per request. Every completion is handed to `post`,
// which runs it on the main thread (by default through the engine's main-thread queue), and
// runs exactly once: an aborted request completes with
// the error "Request aborted", also when its answer had already arrived.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/MainThreadQueue.hpp"
#include "platform/net/IRequestHandler.hpp"
#include "platform/net/WebMessage.hpp"

namespace net {

using PostToMainThread = std::function<void(std::function<void()>)>;
using Completion = std::function<void(const Response&)>;

// One request in flight, shared by its caller and its transport.
class WebRequest {
public:
    explicit WebRequest(std::string url) : url_(std::move(url)) {}

    const std::string& Url() const { return url_; }
    // Ends the request; its completion reports kAbortedError. Later calls do nothing.
    void Abort();
    bool IsAborted() const { return aborted_; }
    // The completion has run.
    bool IsDone() const { return done_; }
    // Body bytes received so far.
    std::uint64_t BytesDownloaded() const { return bytesDownloaded_; }

    // Transport side: how to interrupt the transfer, and progress.
    void SetStopper(std::function<void()> stopper);
    void AddBytesDownloaded(std::uint64_t count) { bytesDownloaded_ += count; }
    void MarkDone() { done_ = true; }

private:
    std::string url_;
    std::atomic<bool> aborted_{false};
    std::atomic<bool> done_{false};
    std::atomic<std::uint64_t> bytesDownloaded_{0};
    std::mutex stopperMutex_;
    std::function<void()> stopper_;
};

class WebClient {
public:
    // Completions go through the queue, which must outlive the client's requests.
    explicit WebClient(engine::MainThreadQueue& queue);
    explicit WebClient(PostToMainThread post);
    // Aborts what is still running and waits for its worker threads.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    std::shared_ptr<WebRequest> Get(std::string url, Headers headers, Completion done);
    std::shared_ptr<WebRequest> Head(std::string url, Headers headers, Completion done);
    // Sends `body` (its type in the Content-Type header, default "application/json"). A positive
    // `timeoutSeconds` bounds this request's connection attempt and each silent read instead of
    // the client's timeouts.
    std::shared_ptr<WebRequest> Post(std::string url, Headers headers, std::string body, Completion done,
                                     int timeoutSeconds = 0);

    // Serves every address that starts with `prefix` by the handler, inside the process.
    void Mount(std::string prefix, std::shared_ptr<IRequestHandler> handler);
    void Unmount(const std::string& prefix);

    // Seconds a connection attempt and a silent read may take over the network.
    void SetTimeouts(int connectSeconds, int readSeconds);

private:
    struct Mounted {
        std::string prefix;
        std::shared_ptr<IRequestHandler> handler;
    };
    struct Worker {
        std::thread thread;
        std::shared_ptr<WebRequest> request;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    std::shared_ptr<WebRequest> Start(Method method, std::string url, Headers headers, std::string body,
                                      Completion done, int timeoutSeconds);
    std::function<void(Response)> Deliverer(const std::shared_ptr<WebRequest>& request, Completion done) const;
    void ReapFinishedWorkers();

    PostToMainThread post_;
    std::vector<Mounted> mounts_;
    std::vector<Worker> workers_;
    int connectSeconds_ = 10;
    int readSeconds_ = 30;
};

}  // namespace net

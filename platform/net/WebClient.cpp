/*
 * Answers requests from one of three places and hands each response to its completion through
 * post_. Start tries them in order: a mounted handler, a local file, then HTTP on a thread of its
 * own; the first two run on the calling thread. Deliverer wraps the completion so that status
 * errors and aborts look alike whichever way was taken. Abort reaches a running transfer through
 * the stopper that RunHttp sets on the WebRequest. Finished threads are joined at a later Start,
 * the rest when the client is destroyed.
 */
#include "platform/net/WebClient.hpp"

#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace net {
namespace {

constexpr std::string_view kFileScheme = "file://";

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

Response AbortedResponse() {
    Response response;
    response.error = std::string(kAbortedError);
    return response;
}

// Local files answer like a server would: 200 with the bytes, or an error naming the path.
Response ReadLocalFile(Method method, std::string_view address, WebRequest& request) {
    std::string path(StartsWith(address, kFileScheme) ? address.substr(kFileScheme.size()) : address);
    // Drops a query: "/data/a.json?v=2" is read as "/data/a.json". Without a question mark find
    // gives npos and the path stays whole.
    path = path.substr(0, path.find('?'));
    Response response;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        response.error = "Cannot open file " + path;
        return response;
    }
    const auto size = std::filesystem::file_size(path, error);
    if (method == Method::Get) {
        std::ifstream in(path, std::ios::binary);
        response.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            response.error = "Cannot read file " + path;
            return response;
        }
        request.AddBytesDownloaded(response.body.size());
    }
    response.status = 200;
    // A HEAD request reports the size without reading the file or counting bytes. Should file_size
    // fail, the length of the body read so far is given instead.
    response.headers["Content-Length"] = std::to_string(error ? response.body.size() : size);
    return response;
}

// "http://host:port/path?query" -> ("http://host:port", "/path?query").
std::pair<std::string, std::string> SplitHttpAddress(const std::string& url) {
    const size_t hostStart = url.find("://") + 3;
    const size_t pathStart = url.find_first_of("/?", hostStart);
    if (pathStart == std::string::npos) return {url, "/"};
    std::string target = url.substr(pathStart);
    // A query right after the host still needs a path: "?x=1" becomes "/?x=1".
    if (target[0] == '?') target.insert(0, "/");
    return {url.substr(0, pathStart), target};
}

Response RunHttp(Method method, const std::string& url, const Headers& headers, const std::string& body,
                 WebRequest& request, int connectSeconds, int readSeconds) {
    // Named copies, not structured bindings: the request lambda below captures the target.
    const auto address = SplitHttpAddress(url);
    const std::string& origin = address.first;
    const std::string& target = address.second;
    httplib::Client client(origin);
    if (!client.is_valid()) {
        Response response;
        response.error = "Unsupported address " + url;
        return response;
    }
    client.set_connection_timeout(connectSeconds);
    client.set_read_timeout(readSeconds);
    client.set_follow_location(true);
    // Set before IsAborted is asked: an abort that came earlier found nothing to stop and is
    // caught by the test, a later one finds the stopper. The other way round, an abort between the
    // two steps would miss both.
    request.SetStopper([&client] { client.stop(); });
    Response response;
    if (request.IsAborted()) {
        request.SetStopper(nullptr);
        return AbortedResponse();
    }
    httplib::Headers sent(headers.begin(), headers.end());
    auto send = [&]() -> httplib::Result {
        if (method == Method::Post) {
            std::string contentType = "application/json";
            if (const auto it = headers.find("Content-Type"); it != headers.end()) contentType = it->second;
            // Post takes the type as an argument of its own, so it is removed from the headers to
            // keep it from being sent twice.
            sent.erase("Content-Type");
            httplib::Result posted = client.Post(target, sent, body, contentType);
            if (posted) {
                response.body = posted->body;
                request.AddBytesDownloaded(posted->body.size());
            }
            return posted;
        }
        if (method == Method::Head) return client.Head(target, sent);
        // The body is taken piece by piece, so the byte count rises during the transfer, and
        // either callback cancels it by returning false once the request is aborted.
        return client.Get(
            target, sent, [&request](const httplib::Response&) { return !request.IsAborted(); },
            [&request, &response](const char* data, size_t length) {
                response.body.append(data, length);
                request.AddBytesDownloaded(length);
                return !request.IsAborted();
            });
    };
    httplib::Result result = send();
    // The stopper holds the local client by reference, so it is cleared before the function
    // returns. SetStopper takes the mutex under which Abort calls the stopper and so waits for one
    // that is still running.
    request.SetStopper(nullptr);
    if (!result) {
        // Part of a body may have arrived before the failure; a fresh Response drops it.
        response = Response();
        response.error = request.IsAborted() ? std::string(kAbortedError) : httplib::to_string(result.error());
        return response;
    }
    response.status = result->status;
    for (const auto& [name, value] : result->headers) response.headers[name] = value;
    return response;
}

}  // namespace

void WebRequest::Abort() {
    if (aborted_.exchange(true)) return;
    std::lock_guard lock(stopperMutex_);
    if (stopper_) stopper_();
}

void WebRequest::SetStopper(std::function<void()> stopper) {
    std::lock_guard lock(stopperMutex_);
    stopper_ = std::move(stopper);
}

// The queue is held by reference and must outlive the client, whose threads may post to it until
// the destructor has joined them.
WebClient::WebClient(engine::MainThreadQueue& queue)
    : WebClient([&queue](std::function<void()> completion) { queue.Post(std::move(completion)); }) {}

WebClient::WebClient(PostToMainThread post) : post_(std::move(post)) {
    if (!post_) throw std::invalid_argument("WebClient needs a way to post completions to the main thread");
}

WebClient::~WebClient() {
    // All are aborted before the first join, so the threads wind down side by side instead of one
    // after another. The joins are required: destroying a joinable std::thread ends the program.
    for (auto& worker : workers_) worker.request->Abort();
    for (auto& worker : workers_) worker.thread.join();
}

std::shared_ptr<WebRequest> WebClient::Get(std::string url, Headers headers, Completion done) {
    return Start(Method::Get, std::move(url), std::move(headers), {}, std::move(done), 0);
}

std::shared_ptr<WebRequest> WebClient::Head(std::string url, Headers headers, Completion done) {
    return Start(Method::Head, std::move(url), std::move(headers), {}, std::move(done), 0);
}

std::shared_ptr<WebRequest> WebClient::Post(std::string url, Headers headers, std::string body, Completion done,
                                            int timeoutSeconds) {
    return Start(Method::Post, std::move(url), std::move(headers), std::move(body), std::move(done), timeoutSeconds);
}

void WebClient::Mount(std::string prefix, std::shared_ptr<IRequestHandler> handler) {
    // Removing the old entry first keeps prefixes unique. Two different prefixes of equal length
    // cannot both match one address, so the order the sort leaves them in does not matter.
    Unmount(prefix);
    mounts_.push_back(Mounted{std::move(prefix), std::move(handler)});
    // The longest prefix wins when mounts nest.
    std::sort(mounts_.begin(), mounts_.end(),
              [](const Mounted& a, const Mounted& b) { return a.prefix.size() > b.prefix.size(); });
}

void WebClient::Unmount(const std::string& prefix) {
    std::erase_if(mounts_, [&prefix](const Mounted& mounted) { return mounted.prefix == prefix; });
}

void WebClient::SetTimeouts(int connectSeconds, int readSeconds) {
    connectSeconds_ = connectSeconds;
    readSeconds_ = readSeconds;
}

std::function<void(Response)> WebClient::Deliverer(const std::shared_ptr<WebRequest>& request, Completion done) const {
    // Touches only the request and the callback, so it is safe after the client is gone.
    return [post = post_, request, done = std::move(done)](Response response) {
        // A 404 is a completed transfer and has no error yet; it gets one here, so a completion
        // can tell failure by error alone. Responses of mounted handlers are treated the same way.
        if (response.error.empty() && response.status >= 400) response.error = HttpErrorText(response.status);
        post([request, done, response = std::move(response)]() mutable {
            // Asked again at delivery, because an abort may come after the response arrived but
            // before this runs; the completion then gets the abort error instead of the data.
            // MarkDone comes first, so the request already counts as done inside the callback.
            if (request->IsAborted()) response = AbortedResponse();
            request->MarkDone();
            if (done) done(response);
        });
    };
}

std::shared_ptr<WebRequest> WebClient::Start(Method method, std::string url, Headers headers, std::string body,
                                             Completion done, int timeoutSeconds) {
    ReapFinishedWorkers();
    auto request = std::make_shared<WebRequest>(url);
    auto deliver = Deliverer(request, std::move(done));

    for (const auto& mounted : mounts_) {
        if (!StartsWith(url, mounted.prefix)) continue;
        Request inProcess{method, url, url.substr(mounted.prefix.size()), std::move(headers), std::move(body)};
        // Gives the handler a target with a leading slash however the prefix was written: a prefix
        // ending in "/api/" leaves "list", which becomes "/list".
        if (!StartsWith(inProcess.target, "/")) inProcess.target.insert(0, "/");
        Response response = mounted.handler->Handle(inProcess);
        request->AddBytesDownloaded(response.body.size());
        deliver(std::move(response));
        return request;
    }
    if (method == Method::Post && (StartsWith(url, kFileScheme) || StartsWith(url, "/"))) {
        Response response;
        response.error = "Cannot post to a file: " + url;
        deliver(std::move(response));
        return request;
    }
    if (StartsWith(url, kFileScheme) || StartsWith(url, "/")) {
        deliver(ReadLocalFile(method, url, *request));
        return request;
    }
    if (!StartsWith(url, "http://") && !StartsWith(url, "https://")) {
        Response response;
        response.error = "Unsupported address " + url;
        deliver(std::move(response));
        return request;
    }
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // A positive timeout from Post replaces both limits; Get and Head pass 0 and so use the
    // client's own.
    const int connect = timeoutSeconds > 0 ? timeoutSeconds : connectSeconds_;
    const int read = timeoutSeconds > 0 ? timeoutSeconds : readSeconds_;
    std::thread thread([method, url, headers = std::move(headers), body = std::move(body), request, deliver, finished,
                        connect, read] {
        deliver(RunHttp(method, url, headers, body, *request, connect, read));
        *finished = true;
    });
    workers_.push_back(Worker{std::move(thread), request, finished});
    return request;
}

void WebClient::ReapFinishedWorkers() {
    std::erase_if(workers_, [](Worker& worker) {
        // The thread sets this flag last, after deliver, so the join that follows hardly waits.
        // Threads still at work are passed over, which keeps Start from blocking on them.
        if (!*worker.finished) return false;
        worker.thread.join();
        return true;
    });
}

}  // namespace net

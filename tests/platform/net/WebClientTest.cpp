/*
 * Drives WebClient through its kinds of address and checks the Response handed to the callback:
 * handlers mounted in-process, local files, and a real HTTP server on the loopback interface. Get,
 * Head and Post start a request and return; the callback runs later, when the test pumps queue_
 * with RunPending or RunQueueUntil. Mounted and file answers are there after a single RunPending,
 * while HTTP answers have to be waited for. Callbacks write into locals of the test, so those
 * locals have to outlive the pump that runs them.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/net/WebClient.hpp"
#include "tests/support/LoopbackPort.hpp"
#include "tests/support/QueueWait.hpp"

namespace net {
namespace {
using namespace std::chrono_literals;

// Answers in-process: echoes what it was asked.
class EchoHandler final : public IRequestHandler {
public:
    // The target is what remains of the address after the mounted prefix. The body is filled for
    // Get alone, so a Head through the same handler comes back empty.
    Response Handle(const Request& request) override {
        ++calls;
        Response response;
        response.status = request.target.starts_with("/missing") ? 404 : 200;
        response.headers["X-Target"] = request.target;
        // The two spellings rely on the header map ignoring case. With a case-sensitive map, count
        // would find nothing for a caller that sent "Cache-Control" and the header would come back
        // empty.
        response.headers["X-Cache"] = request.headers.count("cache-control") ? request.headers.at("Cache-Control") : "";
        if (request.method == Method::Get) response.body = "echo " + request.target;
        return response;
    }
    int calls = 0;
};

// A real HTTP server on a free loopback port.
class LoopbackServer {
public:
    // Routes are registered and the port is bound before the thread starts, so port_ is already
    // settled when the server begins to accept and when Url is first called.
    LoopbackServer() {
        server_.Get("/hello", [](const httplib::Request& request, httplib::Response& response) {
            response.set_header("X-Seen-Pragma", request.get_header_value("Pragma"));
            // The explicit length keeps the embedded NUL: 5 + 1 + 5 = 11 bytes. Built from the
            // bare literal, the string would end after "hello".
            response.set_content(std::string("hello\0bytes", 11), "application/octet-stream");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            // This body has no end of its own. It streams 1024 bytes about every 5 ms until the
            // server stops or the client goes away, which keeps a transfer running for as long as
            // a test needs to abort it.
            response.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
                // Returning false ends the stream. Without this check a worker could keep feeding
                // a connected client, and the join in the destructor would wait for it.
                if (stopping_) return false;
                std::this_thread::sleep_for(5ms);
                const std::string chunk(1024, 'x');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        server_.Get("/gone", [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
        server_.Post("/post", [](const httplib::Request& request, httplib::Response& response) {
            // The caller picks the status through X-Status. An absent header reads as an empty
            // string, which std::stoi would reject with an exception, so that case is answered
            // with 200 first.
            response.status = request.get_header_value("X-Status").empty() ? 200 : std::stoi(request.get_header_value("X-Status"));
            response.set_header("X-Seen-Type", request.get_header_value("Content-Type"));
            response.set_content("posted " + request.body, "text/plain");
        });
        server_.Post("/post-slow", [](const httplib::Request&, httplib::Response& response) {
            // Longer than the 1 s timeout used against this route. The handler sleeps on after its
            // client has given up, so tearing the server down can take the rest of the two
            // seconds.
            std::this_thread::sleep_for(2s);
            response.set_content("late", "text/plain");
        });
        // Binding apart from listening yields the port number on this thread; the kernel picks a
        // free one, so parallel test runs do not collide.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() only reaches a running server.
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    // The order matters: the flag first, so that a running /slow body ends, then stop() to make
    // the listening call return, then the join. Destroying a thread that is still joinable would
    // terminate the program.
    ~LoopbackServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    std::thread thread_;
    // Written by the test's thread and read by the server's workers, hence atomic.
    std::atomic<bool> stopping_{false};
    int port_ = -1;
};

using testsupport::UnusedLoopbackPort;

class WebClientTest : public ::testing::Test {
protected:
    engine::MainThreadQueue queue_;
    // Must stay below queue_: it is built from the queue, and members are destroyed in reverse
    // order, so the queue is still there while the client shuts down.
    WebClient client_{queue_};
};

TEST_F(WebClientTest, InProcessHandlerAnswersUnderItsPrefixAndCompletesThroughThePost) {
    auto echo = std::make_shared<EchoHandler>();
    client_.Mount("objectstore:///data/store", echo);
    int completions = 0;
    Response seen;
    const auto request = client_.Get("objectstore:///data/store/bucket/key?v=1", {{"Cache-Control", "no-cache"}},
                                     [&](const Response& r) { ++completions; seen = r; });
    // The handler has already run when Get returns; what waits for the pump is the callback.
    EXPECT_EQ(echo->calls, 1);
    EXPECT_EQ(completions, 0) << "completions never run inside the call";
    queue_.RunPending();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(seen.Succeeded());
    EXPECT_EQ(seen.body, "echo /bucket/key?v=1");
    EXPECT_EQ(seen.Header("x-target"), "/bucket/key?v=1") << "header names ignore case";
    EXPECT_EQ(seen.Header("X-Cache"), "no-cache") << "request headers reach the handler";
    // Counts body bytes alone: "echo " is 5 and the target 15, so 20.
    EXPECT_EQ(request->BytesDownloaded(), seen.body.size());

    // The target "/missing" makes the handler answer 404. It supplies no error text, so the status
    // line expected below is made up on the client's side.
    client_.Head("objectstore:///data/store/missing", {}, [&](const Response& r) { seen = r; });
    queue_.RunPending();
    EXPECT_EQ(seen.status, 404);
    EXPECT_EQ(seen.error, "HTTP/1.1 404 Not Found");
    EXPECT_TRUE(seen.body.empty());

    client_.Unmount("objectstore:///data/store");
    // With the prefix gone the address has no handler left. The count stays at 2, from the Get and
    // the Head above, and the failure still arrives through the callback instead of an exception.
    client_.Get("objectstore:///data/store/bucket/key", {}, [&](const Response& r) { seen = r; });
    queue_.RunPending();
    EXPECT_EQ(echo->calls, 2);
    EXPECT_EQ(seen.error, "Unsupported address objectstore:///data/store/bucket/key");
}

TEST_F(WebClientTest, AbortBeforeDeliveryReportsAbortedOnce) {
    client_.Mount("mem://", std::make_shared<EchoHandler>());
    std::vector<Response> seen;
    const auto request = client_.Get("mem://x", {}, [&](const Response& r) { seen.push_back(r); });
    // The abort falls between the return of Get and the pump, so it has to replace an answer that
    // was waiting for delivery. The second call must not add a second completion.
    request->Abort();
    request->Abort();
    queue_.RunPending();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].error, kAbortedError);
    EXPECT_TRUE(seen[0].body.empty());
}

TEST_F(WebClientTest, LocalFilesIgnoreTheQuery) {
    const auto path = std::filesystem::temp_directory_path() / ("qb_net_" + std::to_string(::getpid()) + ".json");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the first request reads it. The process id in the name keeps parallel runs apart.
    std::ofstream(path) << R"({"a":1})";
    std::vector<Response> seen;
    client_.Get(path.string() + "?v=123", {}, [&](const Response& r) { seen.push_back(r); });
    client_.Get("file://" + path.string(), {}, [&](const Response& r) { seen.push_back(r); });
    client_.Head(path.string(), {}, [&](const Response& r) { seen.push_back(r); });
    client_.Get(path.string() + ".missing", {}, [&](const Response& r) { seen.push_back(r); });
    queue_.RunPending();
    // Removed ahead of the assertions, because a failing ASSERT leaves the test at once and would
    // leave the file behind. The checks below index the answers in the order of the requests.
    std::filesystem::remove(path);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].body, R"({"a":1})");
    EXPECT_EQ(seen[1].body, R"({"a":1})");
    EXPECT_TRUE(seen[2].body.empty());
    // Head reports the size of the file, 7 characters for {"a":1}, without delivering them.
    EXPECT_EQ(seen[2].Header("Content-Length"), "7");
    EXPECT_FALSE(seen[3].Succeeded());
    EXPECT_NE(seen[3].error.find(".missing"), std::string::npos);
}

TEST_F(WebClientTest, HttpGetCarriesHeadersAndBinaryBodies) {
    LoopbackServer server;
    std::vector<Response> seen;
    client_.Get(server.Url("/hello?v=abc"), {{"Pragma", "no-cache"}}, [&](const Response& r) { seen.push_back(r); });
    client_.Head(server.Url("/hello"), {}, [&](const Response& r) { seen.push_back(r); });
    client_.Get(server.Url("/gone"), {}, [&](const Response& r) { seen.push_back(r); });
    ASSERT_TRUE(testsupport::RunQueueUntil(queue_, [&] { return seen.size() == 3; }));
    // HTTP answers may arrive in any order. Sorting by body length puts the 11-byte GET first; the
    // other two are told apart by status in the loop below.
    std::sort(seen.begin(), seen.end(), [](const Response& a, const Response& b) { return a.body.size() > b.body.size(); });
    const auto& get = seen[0];
    EXPECT_TRUE(get.Succeeded()) << get.error;
    EXPECT_EQ(get.body, std::string("hello\0bytes", 11));
    EXPECT_EQ(get.Header("X-Seen-Pragma"), "no-cache");
    bool sawHead = false, sawGone = false;
    for (size_t i = 1; i < 3; ++i) {
        if (seen[i].status == 200) {
            sawHead = true;
            EXPECT_TRUE(seen[i].body.empty());
            EXPECT_EQ(seen[i].Header("Content-Type"), "application/octet-stream");
        } else {
            sawGone = true;
            EXPECT_EQ(seen[i].error, "HTTP/1.1 404 Not Found");
        }
    }
    EXPECT_TRUE(sawHead && sawGone);
}

TEST_F(WebClientTest, HttpProgressThenAbortEndsTheTransfer) {
    LoopbackServer server;
    int completions = 0;
    Response seen;
    const auto request = client_.Get(server.Url("/slow"), {}, [&](const Response& r) {
        ++completions;
        seen = r;
    });
    // Bounds the polling loop, so that a stalled transfer fails the check after 5 s and does not
    // hang the run.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (request->BytesDownloaded() < 4096 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    // The queue has not been pumped yet, so the counter is updated by the transfer itself. 4096
    // bytes are four chunks of the /slow body.
    EXPECT_GE(request->BytesDownloaded(), 4096u) << "progress is visible while the body streams";
    request->Abort();
    ASSERT_TRUE(testsupport::RunQueueUntil(queue_, [&] { return completions > 0; }));
    EXPECT_EQ(seen.error, kAbortedError);
    // An aborted request reports status 0 although part of the server's reply had already come in.
    EXPECT_EQ(seen.status, 0);
    // Leaves time for a wrongly posted second completion to reach the queue, where the next pump
    // would expose it.
    std::this_thread::sleep_for(20ms);
    queue_.RunPending();
    EXPECT_EQ(completions, 1);
}

TEST_F(WebClientTest, NetworkErrorsAndUnknownSchemesFail) {
    // A port that was free a moment ago: nothing listens there.
    const int port = UnusedLoopbackPort();
    std::vector<Response> seen;
    client_.Get("http://127.0.0.1:" + std::to_string(port) + "/x", {}, [&](const Response& r) { seen.push_back(r); });
    // A scheme nobody handles must fail in the same shape as a refused connection. Both answers
    // get identical checks, so their order does not matter.
    client_.Get("ftp://example/x", {}, [&](const Response& r) { seen.push_back(r); });
    ASSERT_TRUE(testsupport::RunQueueUntil(queue_, [&] { return seen.size() == 2; }));
    for (const auto& r : seen) {
        EXPECT_FALSE(r.Succeeded());
        EXPECT_EQ(r.status, 0);
    }
}

// Works without the fixture because the client has to die inside the test while the queue lives
// on. The counter and the response sit outside the inner block, since the callback runs after the
// client is gone.
TEST(WebClientLifetimeTest, DestroyingTheClientAbortsWhatRuns) {
    engine::MainThreadQueue queue;
    LoopbackServer server;
    int completions = 0;
    Response seen;
    {
        WebClient client(queue);
        client.Get(server.Url("/slow"), {}, [&](const Response& r) {
            ++completions;
            seen = r;
        });
        // Gives the transfer time to get going before the client is destroyed. The returned
        // request handle was dropped at once, which must not cancel the completion.
        std::this_thread::sleep_for(20ms);
    }
    // One pump without waiting: the aborted completion must be in the queue by the time the
    // client's destructor returns.
    queue.RunPending();
    EXPECT_EQ(completions, 1) << "a dropped request still ends";
    EXPECT_EQ(seen.error, kAbortedError);
}

}  // namespace
}  // namespace net

namespace net {
namespace {

TEST_F(WebClientTest, PostCarriesItsBodyToAMountAndOverTheNetwork) {
    auto echo = std::make_shared<EchoHandler>();
    // Keeps a copy of the request, so that method, target, body and headers can be checked after
    // the call has ended.
    struct Recorder final : IRequestHandler {
        Response Handle(const Request& request) override {
            seen = request;
            Response response;
            response.status = 201;
            response.body = "got " + request.body;
            return response;
        }
        Request seen;
    };
    auto recorder = std::make_shared<Recorder>();
    client_.Mount("backend://local", recorder);
    Response answer;
    client_.Post("backend://local/Client/GetTime", {{"X-QB-RequestId", "r1"}}, R"({"a":1})",
                 [&](const Response& r) { answer = r; });
    // Status 0 is what a default Response holds, so it shows that the callback has not run yet.
    EXPECT_EQ(answer.status, 0) << "completions never run inside the call";
    queue_.RunPending();
    EXPECT_EQ(recorder->seen.method, Method::Post);
    EXPECT_EQ(recorder->seen.target, "/Client/GetTime");
    EXPECT_EQ(recorder->seen.body, R"({"a":1})");
    EXPECT_EQ(recorder->seen.headers.at("x-qb-requestid"), "r1");
    EXPECT_EQ(answer.status, 201);
    EXPECT_EQ(answer.body, R"(got {"a":1})");

    LoopbackServer server;
    std::vector<Response> seen;
    client_.Post(server.Url("/post"), {{"Content-Type", "application/json"}}, "[1,2]",
                 [&](const Response& r) { seen.push_back(r); });
    client_.Post(server.Url("/post"), {{"X-Status", "409"}}, "{}", [&](const Response& r) { seen.push_back(r); });
    ASSERT_TRUE(testsupport::RunQueueUntil(queue_, [&] { return seen.size() == 2; }));
    // The two posts can finish in either order, so the answers are told apart by status and not by
    // position.
    const auto& ok = seen[0].status == 200 ? seen[0] : seen[1];
    const auto& busy = seen[0].status == 200 ? seen[1] : seen[0];
    EXPECT_EQ(ok.body, "posted [1,2]");
    EXPECT_EQ(ok.Header("X-Seen-Type"), "application/json");
    EXPECT_EQ(busy.status, 409);
    EXPECT_EQ(busy.body, "posted {}") << "an error status keeps its body";
    EXPECT_EQ(busy.error, "HTTP/1.1 409 Conflict");
}

TEST_F(WebClientTest, APostsOwnTimeoutEndsASilentServer) {
    LoopbackServer server;
    std::optional<Response> seen;
    const auto started = std::chrono::steady_clock::now();
    // The final argument is this request's own timeout, in seconds.
    client_.Post(server.Url("/post-slow"), {}, "{}", [&](const Response& r) { seen = r; }, 1);
    ASSERT_TRUE(testsupport::RunQueueUntil(queue_, [&] { return seen.has_value(); }, 10s));
    EXPECT_EQ(seen->status, 0);
    EXPECT_FALSE(seen->error.empty());
    // The limit lies between the 1 s timeout and the server's 2 s reply, so a client that waited
    // for the late answer would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1900ms) << "the per-request timeout, not the client's 30 s";

    // The same short timeout against a port with no listener: however the attempt ends, it must
    // give status 0 and a message.
    std::optional<Response> refused;
    client_.Post("http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/x", {}, "{}",
                 [&](const Response& r) { refused = r; }, 1);
    ASSERT_TRUE(testsupport::RunQueueUntil(queue_, [&] { return refused.has_value(); }, 10s));
    EXPECT_EQ(refused->status, 0);
    EXPECT_FALSE(refused->error.empty());
}

TEST_F(WebClientTest, PostToAFileIsRefused) {
    std::optional<Response> seen;
    client_.Post("/tmp/qb_no_post", {}, "x", [&](const Response& r) { seen = r; });
    // The refusal is delivered like any other answer, through the queue. The optional tells "not
    // called" apart from an empty Response.
    queue_.RunPending();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->error, "Cannot post to a file: /tmp/qb_no_post");
}

}  // namespace
}  // namespace net

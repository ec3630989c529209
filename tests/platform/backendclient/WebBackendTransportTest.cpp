/*
 * Runs the web transport against a fake backend and checks headers, session handling, error
 * mapping and what reaches the log. The same test runs twice, once with the backend mounted inside
 * the process and once behind a real HTTP server on loopback, and both must behave alike. Requests
 * go out through the web client, the backend records what it saw, and completions come back when
 * the test pumps the main-thread queue. A second fixture covers connection failures, which need a
 * real socket.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/backendclient/BackendWire.hpp"
#include "platform/backendclient/WebBackendTransport.hpp"
#include "platform/engine/Log.hpp"
#include "tests/support/LoopbackPort.hpp"
#include "tests/support/QueueWait.hpp"

namespace backendclient {
namespace {
using namespace std::chrono_literals;

// Distinctive enough that finding it in a log message can only mean the session ticket was written
// there.
constexpr const char* kTicket = "ticket-7f3a9c-do-not-log";

// What the backend received, kept so that a test can check the sending side after the call has
// completed.
struct SeenRequest {
    std::string call;
    std::string titleId;
    std::string session;
    std::string requestId;
    std::string body;
};

// Answers the way the backend does, whether in the process or behind a socket: a login hands out
// a ticket, "Echo" answers what it saw, "Refuse" fails with a backend error, "Garbage" with a
// body that is not the wire format, "Slow" answers after two seconds.
class FakeBackend {
public:
    // Shared by both routes, and called on server threads when the backend is behind a socket, so
    // the record is guarded by the mutex.
    net::Response Handle(const std::string& target, const net::Headers& headers, const std::string& body) {
        SeenRequest seen;
        seen.call = BackendWire::CallNameOf(target);
        // A missing header reads as an empty string, so the session checks cannot tell an absent
        // header from an empty one.
        auto header = [&headers](std::string_view name) {
            const auto it = headers.find(name);
            return it == headers.end() ? std::string() : it->second;
        };
        seen.titleId = header(kTitleIdHeader);
        seen.session = header(kSessionHeader);
        seen.requestId = header(kRequestIdHeader);
        seen.body = body;
        {
            // The lock covers only the append, so a "Slow" call does not block Seen while it
            // sleeps.
            std::lock_guard lock(mutex_);
            seen_.push_back(seen);
        }
        if (seen.call == "LoginWithCustomID") return BackendWire::SuccessResponse({{"PlayFabId", "P1"}, {"SessionTicket", kTicket}});
        // Parses without exceptions: a malformed body gives a discarded value instead of throwing
        // inside the handler.
        if (seen.call == "Echo") return BackendWire::SuccessResponse({{"body", Json::parse(body, nullptr, false)}});
        if (seen.call == "Refuse")
            return BackendWire::ErrorResponse({400, BackendErrorCode::WrongPrice, "The price is not the catalogue's"});
        // After sleeping, this falls through to the same answer as "Garbage", as does any unlisted
        // call name.
        if (seen.call == "Slow") std::this_thread::sleep_for(2s);
        net::Response garbage;
        garbage.status = 200;
        garbage.body = "<html>oops</html>";
        return garbage;
    }
    // Returns a copy, so the caller can read it without the lock while further requests arrive.
    std::vector<SeenRequest> Seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<SeenRequest> seen_;
};

// Adapts the fake backend to the client's in-process handler interface. It holds a reference only,
// so the backend must outlive the calls made through it.
class MountedBackend final : public net::IRequestHandler {
public:
    explicit MountedBackend(FakeBackend& backend) : backend_(backend) {}
    net::Response Handle(const net::Request& request) override {
        if (request.method != net::Method::Post) return BackendWire::ErrorResponse({405, BackendErrorCode::UnknownCall, "POST only"});
        return backend_.Handle(request.target, request.headers, request.body);
    }

private:
    FakeBackend& backend_;
};

// The fake backend on a free loopback port, for as long as the test runs.
class LoopbackBackend {
public:
    explicit LoopbackBackend(FakeBackend& backend) {
        server_.Post(R"(/Client/(\w+))", [&backend](const httplib::Request& in, httplib::Response& out) {
            net::Headers headers;
            // Assigning by key keeps the last value when a header name is repeated.
            for (const auto& [name, value] : in.headers) headers[name] = value;
            const net::Response answer = backend.Handle(in.path, headers, in.body);
            out.status = answer.status;
            out.set_content(answer.body, "application/json");
        });
        // Binding comes before the thread starts, so the port is known when the constructor
        // returns. The wait below then holds until the server runs, so neither a first call nor a
        // very early stop can come before the listen loop.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LoopbackBackend() {
        // Stopping must come before the join, because the thread stays in its listen loop until
        // then. Without the join, destroying a running thread would terminate the process.
        server_.stop();
        thread_.join();
    }
    std::string Endpoint() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
};

using testsupport::UnusedLoopbackPort;

class WebBackendTransportTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            loopback_ = std::make_unique<LoopbackBackend>(backend_);
            endpoint_ = loopback_->Endpoint();
        } else {
            client_.Mount("backend://local", std::make_shared<MountedBackend>(backend_));
            endpoint_ = "backend://local";
        }
    }

    // Makes one call and pumps the queue until it completes, so calls made through here reach the
    // backend strictly one after another.
    BackendResult CallAndWait(WebBackendTransport& transport, const std::string& call, const Json& request,
                              const std::string& requestId) {
        std::optional<BackendResult> result;
        int completions = 0;
        transport.Call(call, request, requestId, [&](const BackendResult& r) {
            ++completions;
            result = r;
        });
        EXPECT_EQ(completions, 0) << "the completion never runs inside the call";
        EXPECT_TRUE(testsupport::RunQueueUntil(queue_, [&] { return result.has_value(); }));
        // One more pass, so that a completion wrongly posted twice would be counted.
        queue_.RunPending();
        EXPECT_EQ(completions, 1);
        // If the wait timed out, the expectation above has already failed; an empty result lets
        // the test go on without dereferencing nothing.
        return result.value_or(BackendResult{});
    }

    engine::MainThreadQueue queue_;
    net::WebClient client_{queue_};
    FakeBackend backend_;
    // Declared after backend_, so the server is stopped and its thread joined before the backend
    // it refers to is destroyed.
    std::unique_ptr<LoopbackBackend> loopback_;
    std::string endpoint_;
};

TEST_P(WebBackendTransportTest, CallsCarryTheHeadersAndTheSessionOfTheLoginButNoLogShowsIt) {
    engine::CaptureLogSink log;
    WebBackendTransport transport(client_, BackendSettings{"QBTITLE", endpoint_, 5});

    const BackendResult before = CallAndWait(transport, "Echo", Json{{"a", 1}}, "req-1");
    ASSERT_TRUE(before.Succeeded());
    EXPECT_EQ((*before.Data)["body"], (Json{{"a", 1}}));
    EXPECT_FALSE(transport.HasSession());

    const BackendResult login = CallAndWait(transport, "LoginWithCustomID", Json{{"CustomId", "x"}}, "req-2");
    ASSERT_TRUE(login.Succeeded());
    EXPECT_TRUE(transport.HasSession());

    // A null Json as argument, which must arrive as the empty object checked below.
    EXPECT_TRUE(CallAndWait(transport, "Echo", Json(), "req-3").Succeeded());
    const BackendResult refused = CallAndWait(transport, "Refuse", Json::object(), "req-4");
    ASSERT_FALSE(refused.Succeeded());
    EXPECT_EQ(*refused.Error, (BackendError{400, BackendErrorCode::WrongPrice, "The price is not the catalogue's"}));
    const BackendResult garbage = CallAndWait(transport, "Garbage", Json::object(), "req-5");
    ASSERT_FALSE(garbage.Succeeded());
    // The HTTP exchange itself succeeded, so the status stays 200 although the body could not be
    // read as a result.
    EXPECT_EQ(garbage.Error->HttpCode, 200);
    EXPECT_EQ(garbage.Error->Error, BackendErrorCode::ConnectionError);

    const auto seen = backend_.Seen();
    // The indices below match the call order: two calls up to and including the login, then three
    // that should carry its ticket.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].titleId, "QBTITLE");
    EXPECT_EQ(seen[0].requestId, "req-1");
    EXPECT_EQ(seen[0].session, "") << "no ticket before the login";
    EXPECT_EQ(seen[1].session, "");
    EXPECT_EQ(seen[2].session, kTicket);
    EXPECT_EQ(seen[2].body, "{}") << "a call without arguments sends the empty object";
    EXPECT_EQ(seen[3].session, kTicket);
    EXPECT_EQ(seen[4].requestId, "req-5");

    transport.ClearSession();
    EXPECT_TRUE(CallAndWait(transport, "Echo", Json::object(), "req-6").Succeeded());
    EXPECT_EQ(backend_.Seen().back().session, "");

    // Without this the loop below would pass on an empty log and prove nothing.
    EXPECT_FALSE(log.Entries().empty()) << "the failures were logged";
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find(kTicket), std::string::npos) << entry.message;
}

INSTANTIATE_TEST_SUITE_P(MountAndLoopback, WebBackendTransportTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Loopback" : "Mount"; });

class WebBackendTransportNetworkTest : public ::testing::Test {
protected:
    engine::MainThreadQueue queue_;
    net::WebClient client_{queue_};
};

TEST_F(WebBackendTransportNetworkTest, RefusedAndTimedOutConnectionsAreHttpCodeZero) {
    engine::CaptureLogSink log;
    FakeBackend backend;
    LoopbackBackend server(backend);
    // The first address has no listener, so the connection is refused; the second accepts but
    // answers late.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()), "Echo"},
        {server.Endpoint(), "Slow"},
    };
    for (const auto& [endpoint, call] : cases) {
        SCOPED_TRACE(call);
        // The limit of 1 is shorter than the two seconds "Slow" sleeps, so the call gives up
        // first, well inside the 10 s allowed for the queue.
        WebBackendTransport transport(client_, BackendSettings{"QB", endpoint, 1});
        std::optional<BackendResult> result;
        transport.Call(call, Json::object(), "r", [&](const BackendResult& r) { result = r; });
        ASSERT_TRUE(testsupport::RunQueueUntil(queue_, [&] { return result.has_value(); }, 10s));
        ASSERT_FALSE(result->Succeeded());
        EXPECT_EQ(result->Error->HttpCode, 0);
        EXPECT_EQ(result->Error->Error, BackendErrorCode::ConnectionError);
    }
}

}  // namespace
}  // namespace backendclient

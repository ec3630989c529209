/*
 * Accepts connections on one thread and serves each on a worker thread of its own, so a held
 * request does not keep others waiting. A worker reads the whole request, asks the plan for a
 * fault, records it, and then resets the connection, answers by itself or passes the request on
 * through a new HTTP client. The mutex covers the worker list and the fault record; the stop flag
 * and the forward count are atomic. The plan runs on the workers, outside the mutex, so whatever
 * it refers to must outlive the proxy.
 */
#pragma once
// A loopback HTTP proxy in front of a backend process that injects faults: per request it asks its
// plan what to do, then forwards faithfully, refuses (resets) the connection before forwarding,
// forwards and cuts the connection so the answer is lost, answers 500/503 with or without
// forwarding, answers 409 ServiceBusy, or holds the request past the client's timeout. One request
// per connection; every connection is closed after its answer.
#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// The values index the name table in FaultName, so a new fault needs its name at the same position
// there.
enum class Fault { None, Refuse, LoseAnswer, Answer500, Answer503, Forward500, Forward503, Busy409, Answer400, Delay };

inline const char* FaultName(Fault fault) {
    static const char* names[] = {"None", "Refuse", "LoseAnswer", "Answer500", "Answer503",
                                  "Forward500", "Forward503", "Busy409", "Answer400", "Delay"};
    return names[static_cast<int>(fault)];
}

class FaultProxy {
public:
    using Plan = std::function<Fault(const std::string& target)>;

    FaultProxy(int backendPort, Plan plan, double delaySeconds)
        : backendPort_(backendPort), plan_(std::move(plan)), delaySeconds_(delaySeconds) {
        // Port 0 lets the system pick a free port, which getsockname reads back below, so several
        // proxies can run side by side. If bind or listen fails, port_ stays -1 and no thread is
        // started.
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 64) != 0) {
            return;
        }
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, in the constructor's body: the loop uses the mutex and the worker list,
        // which are declared after the thread and must exist by then.
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }
    ~FaultProxy() {
        // The flag is set before the listener is shut down, so the accept loop finds it on its
        // next turn. The acceptor is joined before the workers are walked, because it is what adds
        // to that list.
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        if (acceptor_.joinable()) acceptor_.join();
        std::lock_guard lock(mutex_);
        for (auto& worker : workers_) worker.join();
    }

    int Port() const { return port_; }
    // The faults injected so far, by request, in arrival order.
    std::vector<Fault> Injected() const {
        std::lock_guard lock(mutex_);
        return injected_;
    }
    // Requests the backend has been handed.
    int Forwarded() const { return forwarded_; }

private:
    void AcceptLoop() {
        while (!stopping_) {
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0) return;
            std::lock_guard lock(mutex_);
            // Finished workers stay in the list until the destructor joins them; a thread
            // destroyed while still joinable would end the process.
            workers_.emplace_back([this, connection] { Serve(connection); });
        }
    }

    // Splits the request at the blank line: head keeps no trailing line break, body gets the rest.
    // False means the peer closed or failed before the request was complete.
    static bool ReadRequest(int connection, std::string& head, std::string& body) {
        std::string data;
        char buffer[4096];
        size_t headEnd = std::string::npos;
        while (headEnd == std::string::npos) {
            const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            data.append(buffer, static_cast<size_t>(n));
            headEnd = data.find("\r\n\r\n");
        }
        head = data.substr(0, headEnd);
        // The last read may have brought part of the body along, so those bytes count towards the
        // length below.
        body = data.substr(headEnd + 4);
        size_t length = 0;
        std::string lower = head;
        // Header names ignore case, so the search runs on a lowered copy while head keeps its
        // spelling for Forward.
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (const auto at = lower.find("content-length:"); at != std::string::npos) {
            // The name with its colon is 15 characters long, and stoul skips the space after it.
            // Without the header the length stays 0 and nothing more is read.
            length = std::stoul(lower.substr(at + 15));
        }
        while (body.size() < length) {
            const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            body.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }

    static void Reset(int connection) {
        // Lingering switched on with a time of zero makes close send a reset instead of an orderly
        // end, so the client sees a broken connection and not an empty answer.
        linger hard{1, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        ::close(connection);
    }

    static void Answer(int connection, int status, const std::string& body) {
        // The length must be the body's exact byte count, as the client uses it to tell where the
        // answer ends.
        const std::string response = "HTTP/1.1 " + std::to_string(status) +
                                     " X\r\nContent-Type: application/json\r\nContent-Length: " +
                                     std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        ::send(connection, response.data(), response.size(), MSG_NOSIGNAL);
        ::close(connection);
    }

    static std::string ErrorBody(int http, int code, const std::string& message) {
        return R"({"error":{"HttpCode":)" + std::to_string(http) + R"(,"Error":)" + std::to_string(code) +
               R"(,"ErrorMessage":")" + message + R"("}})";
    }

    // Forwards the request; the backend's status and body, or status 0 when it did not answer.
    std::pair<int, std::string> Forward(const std::string& head, const std::string& body) {
        // Counted before the call, so a request the backend never answered is included.
        ++forwarded_;
        const auto lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        // The path lies between the first and the last space: in "POST /a HTTP/1.1" it starts at 5
        // and the last space is at 7, which gives "/a".
        const auto pathStart = requestLine.find(' ') + 1;
        const std::string path = requestLine.substr(pathStart, requestLine.rfind(' ') - pathStart);
        httplib::Headers headers;
        size_t at = lineEnd + 2;
        while (at < head.size()) {
            auto next = head.find("\r\n", at);
            // The last header has no line break after it, since ReadRequest cut it off, so the
            // line runs to the end of head.
            if (next == std::string::npos) next = head.size();
            const std::string line = head.substr(at, next - at);
            const auto colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                std::string value = line.substr(colon + 1);
                while (!value.empty() && value.front() == ' ') value.erase(0, 1);
                // Only these headers are passed on, matched with this exact case. The new client
                // writes its own Host and Content-Length.
                if (name.starts_with("X-QB-")) headers.emplace(name, value);
            }
            at = next + 2;
        }
        httplib::Client client("127.0.0.1", backendPort_);
        client.set_read_timeout(10);
        const auto result = client.Post(path, headers, body, "application/json");
        if (!result) return {0, {}};
        return {result->status, result->body};
    }

    void Serve(int connection) {
        std::string head, body;
        if (!ReadRequest(connection, head, body)) {
            ::close(connection);
            return;
        }
        // This is the whole request line with method and version, not just the path, and the plan
        // receives it in that form.
        const std::string target = head.substr(0, head.find("\r\n"));
        const Fault fault = plan_(target);
        {
            std::lock_guard lock(mutex_);
            // Recorded before the fault is carried out, so a held request is already listed while
            // it waits.
            injected_.push_back(fault);
        }
        switch (fault) {
            case Fault::None: {
                const auto [status, answer] = Forward(head, body);
                if (status == 0) Reset(connection);
                else Answer(connection, status, answer);
                return;
            }
            case Fault::Refuse:
                // The request has been read by now, but the backend never sees it, so a retry is
                // its first arrival there.
                Reset(connection);
                return;
            case Fault::LoseAnswer:
                // The backend does the work and its answer is dropped, so a client that retries
                // sends something already applied.
                Forward(head, body);
                Reset(connection);
                return;
            case Fault::Answer500:
            case Fault::Answer503:
            case Fault::Forward500:
            case Fault::Forward503:
            case Fault::Busy409:
            case Fault::Answer400: {
                // The injected answer, and whether the backend sees the request first.
                struct Injected {
                    Fault fault;
                    bool forwarded;
                    int http;
                    int code;
                };
                static constexpr Injected kAnswers[] = {
                    {Fault::Answer500, false, 500, 9000}, {Fault::Answer503, false, 503, 9000},
                    {Fault::Forward500, true, 500, 9000}, {Fault::Forward503, true, 503, 9000},
                    {Fault::Busy409, false, 409, 9006},   {Fault::Answer400, false, 400, 1000},
                };
                for (const auto& injected : kAnswers) {
                    // Each fault has one row, so exactly one answer is sent. A second matching row
                    // would write to a connection that Answer has already closed.
                    if (injected.fault != fault) continue;
                    if (injected.forwarded) Forward(head, body);
                    Answer(connection, injected.http, ErrorBody(injected.http, injected.code, FaultName(fault)));
                }
                return;
            }
            case Fault::Delay:
                // The request is not forwarded, neither before nor after the wait. 1.6 seconds
                // become 1600 milliseconds.
                std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(delaySeconds_ * 1000)));
                Reset(connection);
                return;
        }
    }

    int backendPort_;
    Plan plan_;
    double delaySeconds_;
    int listener_ = -1;
    int port_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> forwarded_{0};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::vector<Fault> injected_;
};

}  // namespace testsupport

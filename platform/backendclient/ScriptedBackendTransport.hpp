#pragma once
// A backend transport for tests: each call takes the next scripted step of its call name (an
// answer, an error with its HTTP code, a delay before either, or no answer ever) and records what
// it was sent. Time is the test's: delayed answers are handed to the main thread when Advance
// reaches them. A call with no step left fails with UnknownCall (HTTP 404).
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/backendclient/IBackendTransport.hpp"

namespace backendclient {

struct ScriptedStep {
    enum class Kind { Answer, Failure, Silence };
    Kind What = Kind::Answer;
    Json Data;
    BackendError Error;
    double DelaySeconds = 0.0;

    static ScriptedStep Answer(Json data, double delaySeconds = 0.0);
    static ScriptedStep Failure(BackendError error, double delaySeconds = 0.0);
    static ScriptedStep Silence();
};

struct SentCall {
    std::string CallName;
    Json Request;
    std::string RequestId;
};

class ScriptedBackendTransport final : public IBackendTransport {
public:
    using PostToMainThread = std::function<void(std::function<void()>)>;
    explicit ScriptedBackendTransport(PostToMainThread post);

    void Script(const std::string& callName, ScriptedStep step);
    void Call(const std::string& callName, const Json& request, const std::string& requestId,
              BackendCompletion done) override;

    // Moves the transport's time on; every delayed answer whose time has come is posted, in order.
    void Advance(double seconds);
    const std::vector<SentCall>& Calls() const { return calls_; }
    // Answers waiting for their delay.
    size_t WaitingCount() const { return waiting_.size(); }

private:
    struct Waiting {
        double At;
        BackendResult Result;
        BackendCompletion Done;
    };
    void Deliver(BackendResult result, BackendCompletion done);

    PostToMainThread post_;
    std::map<std::string, std::deque<ScriptedStep>> steps_;
    std::vector<SentCall> calls_;
    std::vector<Waiting> waiting_;
    double now_ = 0.0;
};

}  // namespace backendclient

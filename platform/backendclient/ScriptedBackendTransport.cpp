/*
 * Plays back prepared answers on a clock that the test moves by hand. Script fills a queue per
 * call name, and Call records the request and uses up the front step. The result then goes
 * straight to the post function or waits in a list until Advance reaches its deadline. Both ways
 * end in Deliver, so the post function decides when a completion really runs.
 */
#include "platform/backendclient/ScriptedBackendTransport.hpp"

#include <algorithm>
#include <stdexcept>

namespace backendclient {

ScriptedStep ScriptedStep::Answer(Json data, double delaySeconds) {
    ScriptedStep step;
    step.What = Kind::Answer;
    step.Data = std::move(data);
    step.DelaySeconds = delaySeconds;
    return step;
}

ScriptedStep ScriptedStep::Failure(BackendError error, double delaySeconds) {
    ScriptedStep step;
    step.What = Kind::Failure;
    step.Error = std::move(error);
    step.DelaySeconds = delaySeconds;
    return step;
}

ScriptedStep ScriptedStep::Silence() {
    ScriptedStep step;
    step.What = Kind::Silence;
    return step;
}

ScriptedBackendTransport::ScriptedBackendTransport(PostToMainThread post) : post_(std::move(post)) {
    // An empty function would otherwise throw only at the first delivery, far from the mistake.
    if (!post_) throw std::invalid_argument("ScriptedBackendTransport needs a way to post to the main thread");
}

void ScriptedBackendTransport::Script(const std::string& callName, ScriptedStep step) {
    steps_[callName].push_back(std::move(step));
}

void ScriptedBackendTransport::Call(const std::string& callName, const Json& request, const std::string& requestId,
                                    BackendCompletion done) {
    calls_.push_back(SentCall{callName, request, requestId});
    // The index operator creates an empty queue for a new name, so names never scripted and names
    // used up take the same branch below.
    auto& queue = steps_[callName];
    ScriptedStep step;
    if (queue.empty()) {
        step = ScriptedStep::Failure(
            BackendError{404, BackendErrorCode::UnknownCall, "No scripted answer for " + callName});
    } else {
        step = std::move(queue.front());
        queue.pop_front();
    }
    // The call stays recorded and the step is spent, but the completion is discarded and
    // WaitingCount does not grow.
    if (step.What == ScriptedStep::Kind::Silence) return;
    BackendResult result;
    if (step.What == ScriptedStep::Kind::Answer) result.Data = std::move(step.Data);
    else result.Error = std::move(step.Error);
    if (step.DelaySeconds > 0.0) {
        // The deadline counts from the clock at the time of the call: at 2.0 with a delay of 1.5
        // it is 3.5.
        waiting_.push_back(Waiting{now_ + step.DelaySeconds, std::move(result), std::move(done)});
        return;
    }
    Deliver(std::move(result), std::move(done));
}

void ScriptedBackendTransport::Advance(double seconds) {
    now_ += seconds;
    // Earlier deadlines first; equal ones in calling order.
    std::stable_sort(waiting_.begin(), waiting_.end(), [](const Waiting& a, const Waiting& b) { return a.At < b.At; });
    // The list is sorted, so this only finds the boundary: deadlines 1, 2 and 5 at time 2 leave
    // due pointing at the 5.
    auto due = std::stable_partition(waiting_.begin(), waiting_.end(), [this](const Waiting& w) { return w.At <= now_; });
    // Due entries leave the list before the first delivery, because a completion run directly by
    // the post function may start a delayed call and grow waiting_.
    std::vector<Waiting> ready(std::make_move_iterator(waiting_.begin()), std::make_move_iterator(due));
    waiting_.erase(waiting_.begin(), due);
    for (auto& w : ready) Deliver(std::move(w.Result), std::move(w.Done));
}

void ScriptedBackendTransport::Deliver(BackendResult result, BackendCompletion done) {
    post_([result = std::move(result), done = std::move(done)] {
        if (done) done(result);
    });
}

}  // namespace backendclient

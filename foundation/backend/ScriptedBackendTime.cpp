/*
 * Answers time requests from a script of prepared steps. GetTime passes to Send, which takes the
 * next step and parks the callback in pending_ with a due time; Tick must then be called
 * repeatedly, as it alone delivers answers. New requests and retries draw from the same script, so
 * their order decides which step each one gets.
 */
#include "foundation/backend/ScriptedBackendTime.hpp"

#include <utility>

#include "foundation/text/Format.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"

namespace kq::lib::backend {

ScriptedBackendTime::ScriptedBackendTime(std::function<timeprovider::UtcTime()> deviceUtcNow)
    : deviceUtcNow_(std::move(deviceUtcNow)) {
    if (!deviceUtcNow_) {
        deviceUtcNow_ = [] {
            return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
        };
    }
}

ScriptedBackendTime::Step ScriptedBackendTime::NextStep() {
    // The fallback is copied, not used up, so it serves every request after the script runs out.
    if (script_.empty()) return fallback_;
    Step step = std::move(script_.front());
    script_.pop_front();
    return step;
}

void ScriptedBackendTime::GetTime(Callback callback) { Send(std::move(callback)); }

void ScriptedBackendTime::Send(Callback callback) {
    Step step = NextStep();
    if (step.Kind == Outcome::Locked) {
        ++lockedCount_;
        return;
    }
    ++sentCount_;
    const double due = engine::Time::RealtimeSinceStartup() + step.DelaySeconds;
    pending_.push_back(Pending{due, std::move(step), std::move(callback)});
}

void ScriptedBackendTime::Tick() {
    const double now = engine::Time::RealtimeSinceStartup();
    // Due answers leave pending_ before any callback runs, because a callback that sends a request
    // appends to pending_ and could upset this loop. They keep their order in pending_, not the
    // order of their due times.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->DueRealtime <= now + engine::Time::Epsilon) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Callbacks may send new requests; those wait for a later tick.
    for (Pending& answer : due) {
        switch (answer.Answer.Kind) {
            case Outcome::DeviceTime:
                answer.OnAnswer(GetTimeResult{deviceUtcNow_()});
                break;
            case Outcome::Success:
                answer.OnAnswer(GetTimeResult{answer.Answer.Time});
                break;
            case Outcome::RetrySafeFailure: {
                Step retry = NextStep();
                if (retry.Kind == Outcome::Locked) {
                    ++lockedCount_;
                    break;
                }
                ++sentCount_;
                // Counted from this tick, not from the failed answer's due time: at 10 s, a retry
                // delay of 2 and a step delay of 0.5 give 12.5 s.
                const double delay = retryDelaySeconds_ + retry.DelaySeconds;
                pending_.push_back(Pending{now + delay, std::move(retry), std::move(answer.OnAnswer)});
                break;
            }
            case Outcome::FinalFailure:
                engine::Log::Warning(Format(FailureWarning, answer.Answer.ErrorCode, answer.Answer.ErrorMessage));
                answer.OnAnswer(std::nullopt);
                break;
            case Outcome::Locked:
                break;
        }
    }
}

}  // namespace kq::lib::backend

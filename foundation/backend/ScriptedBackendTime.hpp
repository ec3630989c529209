#pragma once
// A backend time request that answers as it is told: the stand-in of the backend client's time
// request until that client exists, and the scriptable double of the clock's tests.
//
// Each send takes the next scripted step (the fallback once the script is used up). Answers come
// in the tick after their delay of real time has passed; a retry-safe failure is sent again after
// RetryDelaySeconds and takes the next step.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "foundation/backend/IBackendTimeService.hpp"
#include "platform/di/Lifecycle.hpp"

namespace kq::lib::backend {

class ScriptedBackendTime final : public IBackendTimeService, public di::ITickable {
public:
    enum class Outcome {
        DeviceTime,        // success with the device's UTC time
        Success,           // success with Step::Time
        RetrySafeFailure,  // sent again after the retry delay
        FinalFailure,      // the warning, then the callback with none
        Locked,            // nothing sent, no callback
    };
    struct Step {
        Outcome Kind = Outcome::DeviceTime;
        timeprovider::UtcTime Time{};
        std::string ErrorCode;
        std::string ErrorMessage;
        double DelaySeconds = 0.0;  // real time from the send to the answer

        static Step Device() { return Step{}; }
        static Step Succeed(timeprovider::UtcTime time, double delaySeconds = 0.0) {
            return Step{Outcome::Success, time, {}, {}, delaySeconds};
        }
        static Step RetrySafe() { return Step{Outcome::RetrySafeFailure, {}, {}, {}, 0.0}; }
        static Step Fail(std::string code, std::string message) {
            return Step{Outcome::FinalFailure, {}, std::move(code), std::move(message), 0.0};
        }
        static Step Locked() { return Step{Outcome::Locked, {}, {}, {}, 0.0}; }
    };

    static constexpr double DefaultRetryDelaySeconds = 2.0;
    static constexpr const char* FailureWarning = "Getting playfab time failed. {0}: {1}";

    // `deviceUtcNow` gives the device's UTC time for DeviceTime answers.
    explicit ScriptedBackendTime(std::function<timeprovider::UtcTime()> deviceUtcNow = {});

    void Push(Step step) { script_.push_back(std::move(step)); }
    void SetFallback(Step step) { fallback_ = std::move(step); }
    void SetRetryDelaySeconds(double seconds) { retryDelaySeconds_ = seconds; }

    void GetTime(Callback callback) override;
    // Delivers the answers that are due.
    void Tick() override;

    // Requests that reached the backend, retries included.
    int SentCount() const { return sentCount_; }
    // Requests not answered yet (locked ones never are).
    int PendingCount() const { return static_cast<int>(pending_.size()) + lockedCount_; }

private:
    struct Pending {
        double DueRealtime;
        Step Answer;
        Callback OnAnswer;
    };

    void Send(Callback callback);
    Step NextStep();

    std::function<timeprovider::UtcTime()> deviceUtcNow_;
    std::deque<Step> script_;
    Step fallback_;
    std::vector<Pending> pending_;
    double retryDelaySeconds_ = DefaultRetryDelaySeconds;
    int sentCount_ = 0;
    int lockedCount_ = 0;
};

}  // namespace kq::lib::backend

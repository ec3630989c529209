/*
 * Shows the time until or since a date and reports when the span turns negative. Setup and
 * OnEnable start the routine through Begin, OnDisable stops it, and Run recomputes the span from
 * the clock at each step, so late steps add up to no drift.
 */
#include "ui/framework/TimerController.hpp"

#include <chrono>

#include "foundation/text/Duration.hpp"

namespace qb::ui::framework {

void TimerController::Setup(kq::lib::timeprovider::UtcTime dateUtc, TimerCountDownDirection direction,
                            std::function<void()> onFinished) {
    interval_ = 1.0;
    running_.Stop();
    dateUtc_ = dateUtc;
    // A default time means no date, which keeps OnEnable from starting the routine.
    hasDate_ = dateUtc != kq::lib::timeprovider::UtcTime{};
    direction_ = direction;
    onFinished_ = std::move(onFinished);
    if (IsActiveAndEnabled()) Begin();
}

void TimerController::OnEnable() {
    if (!running_.IsRunning() && hasDate_) Begin();
}

void TimerController::OnDisable() { running_.Stop(); }

void TimerController::Begin() {
    if (clock_ == nullptr) return;
    running_ = StartRoutine(Run());
}

engine::Routine TimerController::Run() {
    while (true) {
        const auto now = clock_->ServerTimeUtc();
        const auto span = direction_ == TimerCountDownDirection::FutureCountDown ? dateUtc_ - now : now - dateUtc_;
        // From 2.5 s ahead, the steps show spans of about 2.5, 1.5 and 0.5 s, then the callback
        // runs.
        if (span < std::chrono::milliseconds::zero()) {
            if (onFinished_) onFinished_();
            co_return;
        }
        if (auto* view = view_.Get()) view->SetTimerText(kq::lib::Duration::Format(kq::lib::TimeSpan(span), true));
        co_await engine::WaitRealtime{interval_};
    }
}

}  // namespace qb::ui::framework

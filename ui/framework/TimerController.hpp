#pragma once
// A countdown (or count-up) label on the game clock. While enabled with a date set, it steps at
// once and then every second of real time: the span is date - now (FutureCountDown) or now - date
// (PastCountDown); a negative span runs the finished callback and ends the countdown, any other
// is shown through the duration texts with zero parts kept. So a span of exactly zero is shown
// once and the callback runs a second later.
#include <functional>
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/engine/Routine.hpp"
#include "foundation/timeprovider/IServerClock.hpp"
#include "platform/ui/RichTextLabel.hpp"

namespace qb::ui::framework {

class TimerView : public engine::Component {
public:
    void SetLabel(::ui::RichTextLabel* label) { timer_ = engine::ObjectRef<::ui::RichTextLabel>(label); }
    void SetTimerText(const std::string& text) {
        if (auto* label = timer_.Get()) label->SetText(text);
    }

private:
    engine::ObjectRef<::ui::RichTextLabel> timer_;
};

class TimerController : public engine::Component {
public:
    enum class TimerCountDownDirection { PastCountDown = 0, FutureCountDown = 1 };

    void SetView(TimerView* view) { view_ = engine::ObjectRef<TimerView>(view); }
    // The clock it reads (injected); not owned.
    void Construct(const kq::lib::timeprovider::IServerClock& clock) { clock_ = &clock; }

    void Setup(kq::lib::timeprovider::UtcTime dateUtc, TimerCountDownDirection direction, std::function<void()> onFinished);
    bool IsRunning() const { return running_.IsRunning(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Run();
    void Begin();

    engine::ObjectRef<TimerView> view_;
    const kq::lib::timeprovider::IServerClock* clock_ = nullptr;
    kq::lib::timeprovider::UtcTime dateUtc_{};
    bool hasDate_ = false;
    TimerCountDownDirection direction_ = TimerCountDownDirection::FutureCountDown;
    std::function<void()> onFinished_;
    double interval_ = 1.0;
    engine::RoutineHandle running_;
};

}  // namespace qb::ui::framework

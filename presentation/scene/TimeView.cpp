#include "presentation/scene/TimeView.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "level/signals/LevelTimeChangedSignal.hpp"
#include "level/signals/LevelTimeUpSignal.hpp"
#include "platform/render/Shader.hpp"

namespace kq::qb::bubbleshooter {
namespace {

int NormalizedTimeId() {
    static const int id = render::Shader::PropertyToID("_NormalizedTime");
    return id;
}

}  // namespace

void TimeView::Construct(di::SignalBus& signalBus, LevelTimeManager& manager) {
    signalBus_ = &signalBus;
    levelTimeManager_ = &manager;
    namespace signals = lib::bubbleshooter::signals;
    // The level bus ends with the scene; the token keeps a destroyed view from being called before.
    signalBus.Subscribe<signals::LevelTimeUpSignal>(this, [this, alive = Token()] {
        if (!alive.Alive()) return;
        UpdateTimeText(0.0f);
        UpdateTimeProgress();
    });
    signalBus.Subscribe<signals::LevelTimeChangedSignal>(this, [this, alive = Token()](const signals::LevelTimeChangedSignal& s) {
        if (!alive.Alive()) return;
        UpdateTimeText(std::ceil(s.LevelTime));
        UpdateTimeProgress();
    });
}

float TimeView::NormalizedProgress() const {
    if (levelTimeManager_ == nullptr) return 0.0f;
    const float allocated = levelTimeManager_->TimeAllocated();
    if (!(allocated > 0.0f)) return 1.0f;
    return std::clamp(1.0f - std::max(0.0f, levelTimeManager_->LevelTimeLeft()) / allocated, 0.0f, 1.0f);
}

void TimeView::UpdateTimeText(float secondsLeft) {
    if (!std::isfinite(secondsLeft)) return;  // no whole number to show (a limitless level)
    if (time != nullptr) {
        // Only whole numbers are passed; written without a fraction.
        time->SetText(std::to_string(static_cast<long long>(secondsLeft)));
    }
    const float s = std::ceil(secondsLeft);
    if (signalBus_ != nullptr && s >= 1.0f && s <= 10.0f) {
        signalBus_->Fire(lib::audio::PlayAudioEventSignal(s > 3.0f ? "ui_clock_tick_slow" : "ui_clock_tick_fast", 1.0f,
                                                          false));
    }
}

void TimeView::UpdateTimeProgress() {
    if (progressRenderer == nullptr || levelTimeManager_ == nullptr) return;
    const float value = levelTimeManager_->HasInfiniteTime() ? 0.0f : NormalizedProgress();
    render::MaterialPropertyBlock block = progressRenderer->PropertyBlock();
    block.SetFloat(NormalizedTimeId(), progressResponseCurve.Evaluate(value));
    progressRenderer->SetPropertyBlock(block);
}

void TimeView::Start() {
    // The first frame shows the time left, also while the clock waits for the first shot; the
    // per-frame comparison starts with the running time.
    if (levelTimeManager_ == nullptr || levelTimeManager_->HasInfiniteTime()) return;
    if (time != nullptr && !time->Text().empty()) return;  // a time signal has shown it already
    UpdateTimeText(std::max(std::ceil(levelTimeManager_->LevelTimeLeft()), 0.0f));
    UpdateTimeProgress();
}

void TimeView::Update() {
    if (levelTimeManager_ == nullptr) return;
    if (levelTimeManager_->TimeIsRunning() && !levelTimeManager_->IsPaused()) {
        const float left = levelTimeManager_->LevelTimeLeft();
        const auto s = static_cast<std::int32_t>(std::max(std::ceil(std::isfinite(left) ? left : 0.0f), 0.0f));
        if (lastSecondsLeftDisplayValue_ == -1 || lastSecondsLeftDisplayValue_ != s) {
            UpdateTimeText(static_cast<float>(s));
            lastSecondsLeftDisplayValue_ = s;
        }
    }
    UpdateTimeProgress();
}

}  // namespace kq::qb::bubbleshooter

#pragma once
// The beat-the-clock level's clock on the platform: whole seconds left in a label, the elapsed
// fraction in the fill renderer's "_NormalizedTime" (through the renderer's own property block,
// shaped by progressResponseCurve), and a tick sound for each shown value from 10 down to 1
// ("ui_clock_tick_slow" above 3, "ui_clock_tick_fast" from 3). Its first frame shows the time left,
// also before the time runs (a level's clock waits for the first shot). Every frame while the time runs
// unpaused the label changes when the whole second does; the time signals refresh it at once
// (extra time, time up).
#include <cstdint>

#include "foundation/curves/AnimationCurve.hpp"
#include "level/time/LevelTimeManager.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Component.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/ILabel.hpp"

namespace kq::qb::bubbleshooter {

class TimeView final : public engine::Component {
public:
    using InjectMembers = di::Deps<di::SignalBus&, LevelTimeManager&>;
    void Construct(di::SignalBus& signalBus, LevelTimeManager& manager);

    ui::ILabel* time = nullptr;
    render::Renderer* progressRenderer = nullptr;
    lib::curves::AnimationCurve progressResponseCurve = lib::curves::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    // The elapsed fraction, 0..1; a level that allocated no time (0 or less) counts as elapsed.
    float NormalizedProgress() const;
    void UpdateTimeText(float secondsLeft);
    void UpdateTimeProgress();
    int LastSecondsLeftDisplayValue() const { return lastSecondsLeftDisplayValue_; }

protected:
    void Start() override;
    void Update() override;

private:
    di::SignalBus* signalBus_ = nullptr;
    LevelTimeManager* levelTimeManager_ = nullptr;
    std::int32_t lastSecondsLeftDisplayValue_ = -1;
};

}  // namespace kq::qb::bubbleshooter

/*
 * Checks what a TimeView shows and plays for the time left in a level: the label text, the fill
 * value handed to the shader, and the ticking sound. The view is driven by a real
 * LevelTimeManager, whose limit is set through Init and whose remaining time is changed by
 * SetLevelTimeLeft or by running frames. Some tests call the view's update methods directly,
 * others let the signal bus and the frame loop do it. Signals have to be declared before anything
 * subscribes to them, so the fixture does that first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "board/signals/LevelCompleteSignal.hpp"
#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "level/signals/BubbleLaunchedSignal.hpp"
#include "level/signals/LevelPlaySignals.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/render/Shader.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Label.hpp"
#include "presentation/scene/TimeView.hpp"

namespace {

namespace s = kq::lib::bubbleshooter::signals;
using kq::qb::bubbleshooter::LevelTimeManager;
using kq::qb::bubbleshooter::TimeView;

// The audio signal is declared and recorded on the project bus, while the view is given the child
// bus, so recorded sounds have passed from child to parent.
class TimeViewTest : public ::testing::Test {
protected:
    TimeViewTest() {
        s::DeclareProjectLevelPlaySignals(project);
        project.DeclareSignal<kq::qb::level::LevelCompleteSignal>();
        project.DeclareSignal<kq::lib::audio::PlayAudioEventSignal>();
        s::DeclareLevelPlaySignals(bus);
        project.Subscribe<kq::lib::audio::PlayAudioEventSignal>(
            &sounds, [this](const kq::lib::audio::PlayAudioEventSignal& a) { sounds.push_back(a.AudioEventId()); });
        scenes.RegisterScene("clock", 1, {});
        scenes.LoadScene("clock");
        loop.RunFrame();
        auto& object = scenes.CreateObject("Clock");
        label = &object.AddComponent<ui::Label>();
        fill = &object.AddComponent<render::SpriteRenderer>();
        view = &object.AddComponent<TimeView>();
        view->time = label;
        view->progressRenderer = fill;
        // Neither end of the curve is 0 or 1, so a fill that skipped the curve cannot pass by
        // accident.
        view->progressResponseCurve = kq::lib::curves::AnimationCurve::Linear(0.0f, 0.2f, 1.0f, 0.9f);
        view->Construct(bus, clock);
    }
    // Runs before the members are destroyed, so the clock is disposed while its bus still exists.
    ~TimeViewTest() override { clock.Dispose(); }

    void Init(float limit) {
        kq::qb::level::TimeModel model;
        model.Time = limit;
        clock.Initialize(model);
    }
    // Returns -1 when the property was never written. No expected fill is negative, so a missing
    // write fails the comparison.
    float Fill() const { return fill->PropertyBlock().GetFloat(render::Shader::PropertyToID("_NormalizedTime")).value_or(-1.0f); }

    di::SignalBus project;
    di::SignalBus bus{project};
    LevelTimeManager clock{bus};
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    ui::Label* label = nullptr;
    render::SpriteRenderer* fill = nullptr;
    TimeView* view = nullptr;
    std::vector<std::string> sounds;
};

// Calls UpdateTimeText directly, without clock or frames. The rows sit on the borders: 11 is
// silent and 10 slow, 4 is slow and 3 fast, 1 is fast and 0 silent.
TEST_F(TimeViewTest, TicksSlowFromTenToFourAndFastFromThreeToOne) {
    struct Case {
        float shown;
        const char* sound;  // null: silent
    };
    const std::vector<Case> cases = {{12, nullptr}, {11, nullptr}, {10, "ui_clock_tick_slow"}, {7, "ui_clock_tick_slow"},
                                     {4, "ui_clock_tick_slow"},    {3, "ui_clock_tick_fast"},  {1, "ui_clock_tick_fast"},
                                     {0, nullptr}};
    for (const auto& c : cases) {
        sounds.clear();
        view->UpdateTimeText(c.shown);
        EXPECT_EQ(label->Text(), std::to_string(static_cast<int>(c.shown)));
        if (c.sound == nullptr) {
            EXPECT_TRUE(sounds.empty()) << c.shown;
        } else {
            EXPECT_EQ(sounds, (std::vector<std::string>{c.sound})) << c.shown;
        }
    }
}

TEST_F(TimeViewTest, ExtraTimeIsShownByTheSignalAndAgainByTheNextRunningFrame) {
    Init(20.0f);
    // The first launched bubble sets the time running; the clock must also be in the loop to
    // receive its ticks.
    bus.Fire(s::BubbleLaunchedSignal{});
    loop.AddTickable(clock);
    loop.RunFrame();
    EXPECT_EQ(label->Text(), "20");
    EXPECT_EQ(view->LastSecondsLeftDisplayValue(), 20);
    struct Case {
        float extra;
        int slowTicks;
    };
    // At 7 the signal handler plays one tick, and the next frame, which last showed 20 itself,
    // sees a change and plays another, giving 2. At 15 the value is also shown twice, but above
    // ten seconds it is silent.
    for (const auto& c : std::vector<Case>{{7.0f, 2}, {15.0f, 0}}) {
        sounds.clear();
        clock.SetLevelTimeLeft(c.extra);  // the signal handler shows it at once
        EXPECT_EQ(label->Text(), std::to_string(static_cast<int>(c.extra)));
        loop.RunFrame();  // the frame still compares with the value it showed itself
        EXPECT_EQ(view->LastSecondsLeftDisplayValue(), static_cast<int>(c.extra));
        EXPECT_EQ(static_cast<int>(sounds.size()), c.slowTicks) << c.extra;
        for (const auto& sound : sounds) EXPECT_EQ(sound, "ui_clock_tick_slow");
    }
}

TEST_F(TimeViewTest, TheFillFollowsTheCurveWithoutDividingByAZeroAllocation) {
    struct Case {
        float limit;
        float left;
        float progress;  // before the curve
        float fill;      // curve: 0.2 at 0 to 0.9 at 1
    };
    const float inf = std::numeric_limits<float>::infinity();
    // With 20 allocated and 5 left, progress is 1 - 5/20 = 0.75, and the curve gives 0.2 + 0.75 *
    // 0.7 = 0.725. With -3 left, progress is held at 1, so the fill stays at 0.9.
    const std::vector<Case> cases = {
        {inf, inf, 1.0f, 0.2f},    // no limit: the curve's value at 0
        {20.0f, 20.0f, 0.0f, 0.2f},
        {20.0f, 5.0f, 0.75f, 0.725f},
        {20.0f, 0.0f, 1.0f, 0.9f},   // time up
        {20.0f, -3.0f, 1.0f, 0.9f},  // below zero
        {0.0f, 0.0f, 1.0f, 0.9f},    // nothing allocated: elapsed, not NaN
    };
    for (const auto& c : cases) {
        Init(c.limit);
        clock.SetLevelTimeLeft(c.left);
        // Without a limit only the resulting fill is compared, not the progress.
        if (std::isfinite(c.limit)) {
            EXPECT_FLOAT_EQ(view->NormalizedProgress(), c.progress) << c.limit << " " << c.left;
        }
        view->UpdateTimeProgress();
        EXPECT_NEAR(Fill(), c.fill, 1e-5f) << c.limit << " " << c.left;
    }
}

}  // namespace

namespace {

// The level sets its time before the clock is made and runs it from the first shot: the clock's
// first frame already shows the time left (without a tick above ten seconds), and the running
// frames take over from there. A limitless level's clock shows no number.
TEST_F(TimeViewTest, TheFirstFrameShowsTheTimeLeftBeforeTheTimeRuns) {
    struct Case {
        float limit;
        const char* shown;
    };
    // Parts of a second round up, so 7.5 shows as "8"; being within the last ten seconds, it also
    // ticks once on the first frame.
    for (const auto& c : std::vector<Case>{{20.0f, "20"}, {7.5f, "8"}, {std::numeric_limits<float>::infinity(), ""}}) {
        SCOPED_TRACE(c.limit);
        Init(c.limit);
        auto& object = scenes.CreateObject("LaterClock");
        auto& later = object.AddComponent<ui::Label>();
        auto& laterView = object.AddComponent<TimeView>();
        laterView.time = &later;
        laterView.Construct(bus, clock);
        // Cleared after Init and Construct, so the count below covers the coming frame alone.
        sounds.clear();
        EXPECT_EQ(later.Text(), "");
        loop.RunFrame();
        EXPECT_FALSE(clock.TimeIsRunning());
        EXPECT_EQ(later.Text(), c.shown);
        EXPECT_EQ(sounds.size(), c.limit <= 10.0f ? 1u : 0u);
        // Removes this row's view and runs a frame before the next Init, so that it cannot add
        // ticks to the next row's count.
        scenes.Destroy(object);
        loop.RunFrame();
    }
}

}  // namespace

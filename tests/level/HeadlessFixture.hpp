#pragma once
// A level's frame clock, tweens, one loaded scene and the level and project buses with the level's
// signals declared, for the headless presentation tests.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "board/signals/RackResolvedSignal.hpp"
#include "foundation/startup/OrderedInitStatusSignal.hpp"
#include "level/headless/PresentationSignals.hpp"
#include "level/headless/PresentationTiming.hpp"
#include "level/signals/LevelPlaySignals.hpp"
#include "level/signals/LevelSignals.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/tween/TweenManager.hpp"

namespace headlesstest {

using kq::qb::bubbleshooter::PresentationSettings;
using kq::qb::bubbleshooter::PresentationTiming;

class HeadlessLevel {
public:
    explicit HeadlessLevel(PresentationTiming timing = PresentationTiming::Timed) : presentation(timing) {
        kq::lib::bubbleshooter::signals::DeclareProjectLevelPlaySignals(project);
        kq::qb::bubbleshooter::DeclareProjectPresentationSignals(project);
        kq::lib::bubbleshooter::signals::DeclareLevelPlaySignals(bus);
        kq::lib::bubbleshooter::signals::DeclareShotSignals(bus);
        kq::qb::bubbleshooter::DeclarePresentationSignals(bus);
        bus.DeclareSignal<kq::lib::rack::signals::RackResolvedSignal>();
        bus.DeclareSignal<kq::lib::startup::OrderedInitStatusSignal>();
        scenes.RegisterScene("Level", 0, [](engine::Scene) {});
        scenes.LoadScene("Level");
        loop.RunFrames(2);
    }

    // Runs frames until the condition holds (checked after each frame) or the limit is reached;
    // the number of frames run.
    int FramesUntil(const std::function<bool()>& condition, int limit = 600) {
        for (int frames = 1; frames <= limit; ++frames) {
            loop.RunFrame();
            if (condition()) return frames;
        }
        return -1;
    }

    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    engine::SceneManager scenes{loop};
    di::SignalBus project;
    di::SignalBus bus{project};
    PresentationSettings presentation;
};

// Frames of 1/60 s a timed wait of that many seconds takes.
inline int FramesFor(double seconds) { return static_cast<int>(std::ceil(seconds * 60.0 - 1e-4)); }

}  // namespace headlesstest

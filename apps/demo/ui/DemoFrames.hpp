#pragma once
// The frame loop the interface demos share: each frame reads the touch layer, hands it to the
// event system, runs an optional per-frame step, runs the frame and lets the view save or show it.
// A window runs until it is closed (frames 0); headless runs the given number of frames.
#include <functional>

#include "apps/GameView.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/ui/EventSystem.hpp"

namespace kq::apps {

void RunDemoFrames(engine::FrameLoop& loop, input::TouchInput& touch, ui::EventSystem& events, GameView& view,
                   int frames, const std::function<void()>& afterInput = {});

}  // namespace kq::apps

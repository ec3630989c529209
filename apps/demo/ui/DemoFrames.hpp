#pragma once
// The frame loop the interface demos share: each frame reads the touch layer, hands it to the
// event system, runs an optional per-frame step, runs the frame and lets the view save or show it.
// A window runs until it is closed (frames 0); headless runs the given number of frames.
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "apps/GameView.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/ui/EventSystem.hpp"

namespace kq::apps {

// The demo pages' trace: one JSON line per event, {"frame", "kind", "name", "detail"}, frames
// counted from Start.
class DemoTrace {
public:
    // False when the file cannot be written; an empty path writes nothing.
    bool Open(const std::string& path);
    void Start();
    void Line(std::string_view kind, std::string_view name, std::string_view detail = {});

private:
    std::ofstream out_;
    std::int64_t startFrame_ = 0;
};

void RunDemoFrames(engine::FrameLoop& loop, input::TouchInput& touch, ui::EventSystem& events, GameView& view,
                   int frames, const std::function<void()>& afterInput = {});

}  // namespace kq::apps

#pragma once
// The frame loop the interface demos share: each frame reads the touch layer, hands it to the
// event system, runs an optional per-frame step, runs the frame and lets the view save or show it.
// A window runs until it is closed (frames 0); headless runs the given number of frames.
#include <cstdint>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "apps/GameView.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/storyboard/Navigator.hpp"
#include "platform/storyboard/StoryboardData.hpp"
#include "platform/storyboard/TransitionAnimator.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/EventSystem.hpp"
#include "ui/framework/BaseStoryboard.hpp"
#include "ui/framework/UIDeviceButtonHandler.hpp"

namespace kq::apps {

// The demo pages' trace: one JSON line per event, {"frame", "kind", "name", "detail"}, frames
// counted from Start.
class DemoTrace {
public:
    // False (the reason logged) when the file cannot be written; an empty path writes nothing.
    bool Open(const std::string& path);
    void Start();
    void Line(std::string_view kind, std::string_view name, std::string_view detail = {});

private:
    std::ofstream out_;
    std::int64_t startFrame_ = 0;
};

// What a page with screens runs on: the frame loop, the page's one scene (loaded, its first frame
// run), the tweens and a signal bus with the signals screens and the back button fire.
struct DemoWorld {
    explicit DemoWorld(const std::string& scene);
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    tween::TweenManager tweens{loop};
    di::SignalBus bus;
};

// A page's pointer and interface events, read from its view; every click is a "click" line.
struct DemoInput {
    DemoInput(GameView& view, DemoTrace& trace);
    input::TouchInput touch;
    ui::EventSystem events;
};

// Puts a page's storyboard on screen: the trace starts, the initial screen is presented and takes
// the back button, one frame runs, and "<page> ready" is printed for the scripts that drive the window.
::qb::ui::framework::BaseStoryboard& PresentDemoStoryboard(engine::SceneManager& scenes, engine::FrameLoop& loop,
                                                     di::SignalBus& bus, storyboard::Navigator& navigator,
                                                     storyboard::StoryboardData data, DemoTrace& trace,
                                                     ::qb::ui::framework::UIDeviceButtonHandler& backButton,
                                                     const std::string& page);

// A page's fixture read from its text: nullopt, with "The <page> page's fixture does not read."
// logged, when it does not parse or lacks one of the required keys.
std::optional<nlohmann::json> ReadDemoFixture(std::string_view text, std::string_view page,
                                              std::initializer_list<std::string_view> required);

// Reads the fixture's "animators" object into animators by name; false (the reason logged) when
// one does not read.
bool ReadDemoAnimators(const nlohmann::json& fixture,
                       std::map<std::string, std::shared_ptr<storyboard::ITransitionAnimator>>& animators);

// A released back key presses the device's "Cancel" button, as on a phone.
void ForwardBackKey(input::TouchInput& touch, DemoTrace& trace, di::SignalBus& bus);

void RunDemoFrames(engine::FrameLoop& loop, input::TouchInput& touch, ui::EventSystem& events, GameView& view,
                   int frames, const std::function<void()>& afterInput = {});

}  // namespace kq::apps

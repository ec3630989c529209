#include "apps/demo/ui/DemoFrames.hpp"

#include "platform/engine/Time.hpp"

namespace kq::apps {

void RunDemoFrames(engine::FrameLoop& loop, input::TouchInput& touch, ui::EventSystem& events, GameView& view,
                   int frames, const std::function<void()>& afterInput) {
    for (int i = 0; frames == 0 || i < frames; ++i) {
        touch.Update(static_cast<float>(engine::Time::FixedStep));
        events.Update(touch);
        if (afterInput) afterInput();
        loop.RunFrame();
        view.AfterFrame(loop.FramesRun(), engine::Time::GameTime());
        if (view.QuitRequested()) break;
    }
    events.Detach();
}

}  // namespace kq::apps

#include "apps/demo/ui/DemoFrames.hpp"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/engine/Time.hpp"

namespace kq::apps {

bool DemoTrace::Open(const std::string& path) {
    if (path.empty()) return true;
    const std::filesystem::path p(path);
    std::error_code ec;
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    out_.open(path, std::ios::binary | std::ios::trunc);
    return out_.good();
}

void DemoTrace::Start() { startFrame_ = engine::Time::FrameCount(); }

void DemoTrace::Line(std::string_view kind, std::string_view name, std::string_view detail) {
    if (!out_.is_open()) return;
    nlohmann::ordered_json line;
    line["frame"] = engine::Time::FrameCount() - startFrame_;
    line["kind"] = kind;
    line["name"] = name;
    if (!detail.empty()) line["detail"] = detail;
    out_ << line.dump() << "\n";
    out_.flush();
}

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

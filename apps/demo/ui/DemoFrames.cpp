/*
 * Holds what the interface demo pages have in common: a world to run in, pointer input, a JSON
 * trace, fixture reading and the loop that drives them. A page opens its trace, builds a DemoWorld
 * and a DemoInput over its view, sets up its content and ends in RunDemoFrames. A page with
 * screens also reads its fixture and animators and calls PresentDemoStoryboard before the loop.
 * Failures to read or open are logged and handed back as false or nullopt.
 */
#include "apps/demo/ui/DemoFrames.hpp"

#include <cctype>
#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "foundation/signals/FTUEStateEnterSignal.hpp"
#include "foundation/signals/FTUEStateLeaveSignal.hpp"
#include "foundation/signals/UiStoryboardLoadedSignal.hpp"
#include "level/input/ButtonPressedSignal.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"
#include "platform/ui/UiQuery.hpp"
#include "ui/framework/TransitionAnimators.hpp"

namespace kq::apps {

bool DemoTrace::Open(const std::string& path) {
    // With an empty path out_ stays closed and Line returns at once, so callers trace without
    // asking whether a file was wanted.
    if (path.empty()) return true;
    const std::filesystem::path p(path);
    std::error_code ec;
    // The error code keeps a failed directory creation from throwing; the failure then shows when
    // the file does not open.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_.good()) engine::Log::Error("The trace file cannot be written: " + path);
    return out_.good();
}

std::optional<nlohmann::json> ReadDemoFixture(std::string_view text, std::string_view page,
                                              std::initializer_list<std::string_view> required) {
    // Parsing without exceptions gives a discarded value on bad text, which the next line turns
    // into an incomplete fixture.
    auto fixture = nlohmann::json::parse(text, nullptr, false);
    bool complete = !fixture.is_discarded() && fixture.is_object();
    for (const std::string_view key : required) complete = complete && fixture.contains(key);
    if (!complete) {
        engine::Log::Error("The " + std::string(page) + " page's fixture does not read.");
        return std::nullopt;
    }
    return fixture;
}

void DemoTrace::Start() { startFrame_ = engine::Time::FrameCount(); }

void DemoTrace::Line(std::string_view kind, std::string_view name, std::string_view detail) {
    if (!out_.is_open()) return;
    // The ordered type keeps the keys in the order they are added; the plain json type would sort
    // them by name.
    nlohmann::ordered_json line;
    // With Start called at frame 3, an event at frame 10 is written as frame 7.
    line["frame"] = engine::Time::FrameCount() - startFrame_;
    line["kind"] = kind;
    line["name"] = name;
    if (!detail.empty()) line["detail"] = detail;
    out_ << line.dump() << "\n";
    // Flushed per line, so the trace can be followed while the page runs and keeps its lines if
    // the process is killed.
    out_.flush();
}

DemoWorld::DemoWorld(const std::string& scene) {
    scenes.RegisterScene(scene, 0, {});
    scenes.LoadScene(scene, engine::LoadSceneMode::Additive);
    loop.RunFrame();
    bus.DeclareSignal<kq::lib::input::ButtonPressedSignal>();
    bus.DeclareSignal<kq::lib::signals::FTUEStateEnterSignal>();
    bus.DeclareSignal<kq::lib::signals::FTUEStateLeaveSignal>();
    // A page that uses other signals declares them on bus itself.
    bus.DeclareSignal<kq::lib::signals::UiStoryboardLoadedSignal>();
}

DemoInput::DemoInput(GameView& view, DemoTrace& trace) {
    touch.SetSource(view.TouchSource());
    events.Attach(touch);
    // The handler holds trace by reference, so the trace must outlive this input.
    events.onClick = [&trace](ui::Selectable& control) { trace.Line("click", ui::UiQuery::PathOf(control.GetGameObject())); };
}

::qb::ui::framework::BaseStoryboard& PresentDemoStoryboard(engine::SceneManager& scenes, engine::FrameLoop& loop,
                                                     di::SignalBus& bus, storyboard::Navigator& navigator,
                                                     storyboard::StoryboardData data, DemoTrace& trace,
                                                     ::qb::ui::framework::UIDeviceButtonHandler& backButton,
                                                     const std::string& page) {
    std::string objectName = page + "Storyboard";
    // "home" gives "HomeStoryboard". The cast matters because toupper is undefined for negative
    // char values.
    objectName[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(objectName[0])));
    auto& board = scenes.CreateObject(objectName).AddComponent<::qb::ui::framework::BaseStoryboard>();
    board.Construct(bus);
    board.Setup(navigator, std::move(data));
    trace.Start();
    board.PresentInitial();
    // Without a root controller the back button is left uninstalled and the page still runs.
    if (auto* home = board.RootCanvasController()) {
        backButton.Install(*home);
        backButton.SetActive(true);
    }
    loop.RunFrame();
    std::printf("%s ready\n", page.c_str());
    std::fflush(stdout);
    return board;
}

bool ReadDemoAnimators(const nlohmann::json& fixture,
                       std::map<std::string, std::shared_ptr<storyboard::ITransitionAnimator>>& animators) {
    // Indexing a const json needs the key to exist, so callers list "animators" among the keys
    // ReadDemoFixture requires. Animators read before a failing one stay in the map.
    for (const auto& [name, json] : fixture["animators"].items()) {
        std::string error;
        auto animator = ::qb::ui::framework::ReadTransitionAnimator(json, name, {}, error);
        if (animator == nullptr) {
            engine::Log::Error(error);
            return false;
        }
        animators[name] = animator;
    }
    return true;
}

void ForwardBackKey(input::TouchInput& touch, DemoTrace& trace, di::SignalBus& bus) {
    if (!touch.BackReleased()) return;
    trace.Line("back", "Cancel");
    bus.Fire(kq::lib::input::ButtonPressedSignal("Cancel"));
}

void RunDemoFrames(engine::FrameLoop& loop, input::TouchInput& touch, ui::EventSystem& events, GameView& view,
                   int frames, const std::function<void()>& afterInput) {
    for (int i = 0; frames == 0 || i < frames; ++i) {
        // The fixed step, not measured time, advances the touch layer, so input timing does not
        // depend on how fast the machine runs.
        touch.Update(static_cast<float>(engine::Time::FixedStep));
        events.Update(touch);
        if (afterInput) afterInput();
        loop.RunFrame();
        view.AfterFrame(loop.FramesRun(), engine::Time::GameTime());
        // Checked after the frame has been run and shown, so closing the window still completes
        // the current frame.
        if (view.QuitRequested()) break;
    }
    // Undoes the Attach made in DemoInput's constructor, so events can be attached again only
    // through a new Attach.
    events.Detach();
}

}  // namespace kq::apps

/*
 * Runs a storyboard of a home screen and popups so that opening, filling, confirming and closing
 * them can be driven by clicks or the back button. The screens here ask for edges by name, and the
 * navigator answers by having the factory build the target screen from its template. Typed edges
 * hand the new popup to a callback in ScreensHome, which fills it or listens to its answer.
 * RunScreensDemo must register the four screen types and parse the templates before it presents
 * the storyboard; the navigator's events and the saved pictures then go to the trace.
 */
#include "apps/demo/ui/ScreensDemo.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "apps/GameView.hpp"
#include "apps/demo/ui/DemoFrames.hpp"
#include "foundation/signals/FTUEStateEnterSignal.hpp"
#include "foundation/signals/FTUEStateLeaveSignal.hpp"
#include "foundation/signals/UiStoryboardLoadedSignal.hpp"
#include "level/input/ButtonPressedSignal.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/engine/Time.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/storyboard/Navigator.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/UiComponents.hpp"
#include "platform/ui/UiQuery.hpp"
#include "ui/framework/BaseConfirmationPopupCanvasController.hpp"
#include "ui/framework/BasePopupCanvasController.hpp"
#include "ui/framework/BaseStoryboard.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/framework/IDismissable.hpp"
#include "ui/framework/MultipleButtonClickPreventer.hpp"
#include "ui/framework/UIDeviceButtonHandler.hpp"

namespace kq::apps {
namespace {

namespace fw = ::qb::ui::framework;

using fw::FindChild;
using fw::FindChildComponent;

void SetText(engine::GameObject& root, std::string_view path, const std::string& text) {
    if (auto* label = FindChildComponent<ui::Label>(root, path)) label->SetText(text);
}

// Adds to the button's listeners and does not replace them; ScreensPopup::Start has to clear them
// first for that reason.
void OnClick(engine::GameObject& root, std::string_view path, std::function<void()> action) {
    if (auto* button = FindChildComponent<ui::Button>(root, path)) button->onClick.AddListener(std::move(action));
}

// A popup titled with its screen's name; "Action" opens the popup over it (when its storyboard
// has that edge), "Close" and the fill close it, and so does the back button.
class ScreensPopup : public fw::BasePopupCanvasController, public fw::IDismissable {
public:
    // Answers both the popup base and IDismissable with one function. The call is qualified
    // because a plain Dismiss() would call this override again, and the using line keeps the
    // base's other overloads visible, which this declaration would hide.
    void Dismiss() override { BasePopupCanvasController::Dismiss(); }
    using CanvasController::Dismiss;

protected:
    void Awake() override {
        SetOverlayFillDismissButton(FindChildComponent<ui::Button>(GetGameObject(), "Fill"));
        BasePopupCanvasController::Awake();
        OnClick(GetGameObject(), "Frame/Close", [this] { DismissPopup(); });
        // The edge name is built at the click from the screen's own name: on "Popup" it is
        // "Popup->PopupOverPopup".
        OnClick(GetGameObject(), "Frame/Action", [this] { PerformTransitionWithIdentifier(ScreenName() + "->PopupOverPopup"); });
    }
    void Start() override {
        SetText(GetGameObject(), "Frame/Title", ScreenName());
        // An empty body_ means that nobody filled the popup. Reading it in Start rather than Awake
        // leaves time for ScreensFilled::Fill to be called on the finished object.
        if (body_.empty()) body_ = "A popup over the home screen";
        SetText(GetGameObject(), "Frame/Body", body_);
        // The popup over the popup goes back home in one step.
        if (ScreenName() == "PopupOverPopup") {
            SetText(GetGameObject(), "Frame/Action/Caption", "Back home");
            if (auto* action = FindChildComponent<ui::Button>(GetGameObject(), "Frame/Action")) {
                // Drops the listener added in Awake; otherwise one click would also ask for the
                // edge "PopupOverPopup->PopupOverPopup".
                action->onClick.RemoveAllListeners();
                action->onClick.AddListener([this] { PerformTransitionWithIdentifier("PopupOverPopup->Home"); });
            }
            SetText(GetGameObject(), "Frame/Body", "A popup over a popup");
        }
    }

protected:
    std::string body_;
};

// The popup that the typed edge fills before it appears.
class ScreensFilled final : public ScreensPopup {
public:
    // Only stores the text; the base's Start puts it on the label, so a call after Start would not
    // show. With opened at 2 it ends in "opened 2 time(s)".
    void Fill(int opened) { body_ = "Filled before it appeared: opened " + std::to_string(opened) + " time(s)"; }

protected:
    void Start() override {
        ScreensPopup::Start();
        if (auto* action = FindChild(GetGameObject(), "Frame/Action")) action->SetActive(false);
    }
};

// Hands its fill, accept and cancel buttons to the base before the base's Awake, so they are
// already known when that runs. The answer leaves through OnAccepted and OnCancelled, so the
// screen that opened the popup decides what it means.
class ScreensConfirm final : public fw::BaseConfirmationPopupCanvasController, public fw::IDismissable {
public:
    void Dismiss() override { BaseConfirmationPopupCanvasController::Dismiss(); }
    using CanvasController::Dismiss;

protected:
    void Awake() override {
        SetOverlayFillDismissButton(FindChildComponent<ui::Button>(GetGameObject(), "Fill"));
        SetButtons(FindChildComponent<ui::Button>(GetGameObject(), "Frame/Accept"),
                   FindChildComponent<ui::Button>(GetGameObject(), "Frame/Cancel"));
        BaseConfirmationPopupCanvasController::Awake();
    }
};

// The root: its buttons fire the storyboard's edges; it ignores the back button.
class ScreensHome final : public fw::BaseCanvasController {
protected:
    void Awake() override {
        BaseCanvasController::Awake();
        engine::GameObject& root = GetGameObject();
        OnClick(root, "OpenPopup", [this] { PerformTransitionWithIdentifier("Home->Popup"); });
        OnClick(root, "OpenConfirm", [this] {
            PerformTransitionWithIdentifier<ScreensConfirm>("Home->Confirm", [this](ScreensConfirm& confirm) {
                confirm.OnAccepted.AddListener([this] { Status("You said yes"); });
                confirm.OnCancelled.AddListener([this] { Status("You said no"); });
            });
        });
        OnClick(root, "OpenFilled", [this] {
            // Counts before passing the number on, so the first opening shows 1. The count is kept
            // in the home screen, so it carries over from one popup to the next.
            PerformTransitionWithIdentifier<ScreensFilled>("Home->Filled", [this](ScreensFilled& filled) { filled.Fill(++filled_); });
        });
        if (engine::GameObject* guarded = FindChild(root, "Guarded")) {
            guarded->AddComponent<fw::MultipleButtonClickPreventer>();
            // Counts the clicks that get past the preventer, so a quick second click leaves the
            // number as it was.
            OnClick(root, "Guarded", [this] { SetText(GetGameObject(), "Guard", "Guarded clicks: " + std::to_string(++guarded_)); });
        }
    }

private:
    void Status(const std::string& text) { SetText(GetGameObject(), "Status", text); }
    int filled_ = 0;
    int guarded_ = 0;
};

}  // namespace

int RunScreensDemo(const UiGalleryOptions& options) {
    DemoTrace trace;
    if (!trace.Open(options.tracePath)) return 1;
    const auto read = ReadDemoFixture(ScreensDemoFixture(), "navigation", {"templates"});
    if (!read) return 1;
    const nlohmann::json& fixture = *read;
    DemoWorld world("screens");
    engine::FrameLoop& loop = world.loop;
    engine::SceneManager& scenes = world.scenes;
    di::SignalBus& bus = world.bus;
    fw::UIDeviceButtonHandler backButton(bus);

    engine::ComponentRegistry registry;
    ui::RegisterComponents(registry);
    registry.Register<ScreensHome>("Demo.ScreensHome");
    registry.Register<ScreensPopup>("Demo.ScreensPopup");
    registry.Register<ScreensFilled>("Demo.ScreensFilled");
    registry.Register<ScreensConfirm>("Demo.ScreensConfirm");
    engine::TemplateInstantiator instantiator(scenes, registry);
    std::map<std::string, engine::Template> templates;
    for (const auto& [name, text] : fixture["templates"].items()) {
        // The fixture holds templates as JSON objects while Parse takes text, so each is written
        // out and read again; one failure ends the run.
        auto parsed = engine::Template::Parse(text.dump(), name);
        if (!parsed) return 1;
        templates.emplace(name, std::move(*parsed));
    }
    storyboard::TemplateScreenFactory factory(registry, [&](const std::string& name, engine::Transform* parent) -> engine::GameObject* {
        const auto it = templates.find(name);
        return it != templates.end() ? &instantiator.Instantiate(it->second, parent) : nullptr;
    });
    storyboard::Navigator navigator(loop, factory);
    navigator.SetObserver([&trace](const storyboard::NavigationEvent& e) { trace.Line(storyboard::KindName(e.kind), e.screen, e.detail); });
    auto data = storyboard::ReadStoryboard(fixture["storyboard"], navigator.Checks());
    if (!data) return 1;

    GameView view(options.view);
    if (!view.Open()) return 2;
    DemoInput pointer(view, trace);
    view.afterSave = [&trace](const std::string& png) {
        // Writes the shown interface beside the picture: "a.png" gets "a.ui.json", and a file left
        // from an earlier run is overwritten.
        std::ofstream dump(std::filesystem::path(png).replace_extension(".ui.json"), std::ios::binary | std::ios::trunc);
        dump << ui::UiQuery::Dump().dump(1) << "\n";
        trace.Line("screenshot", std::filesystem::path(png).filename().string());
    };

    PresentDemoStoryboard(scenes, loop, bus, navigator, std::move(*data), trace, backButton, "screens");
    view.StartGameFrames(loop.FramesRun(), engine::Time::GameTime());
    // With options.frames at 0 or less, a run without a window gets 300 frames and one with a
    // window passes 0; a positive option is used as given.
    const int frames = options.frames > 0 ? options.frames : (view.HasWindow() ? 0 : 300);
    // The extra step carries the back key from the touch input to the bus that backButton was
    // built on.
    RunDemoFrames(loop, pointer.touch, pointer.events, view, frames, [&] {
        ForwardBackKey(pointer.touch, trace, bus);
    });
    if (!options.view.screenshotsDir.empty()) std::printf("saved frames: %d\n", view.SavedFrames());
    return 0;
}

}  // namespace kq::apps

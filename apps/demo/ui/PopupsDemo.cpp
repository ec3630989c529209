/*
 * Builds a small world with a home screen, lets its buttons raise the game's popups, and writes
 * what happens to the trace. RunPopupsDemo reads the fixture first, then sets up component types,
 * templates and the navigator, then opens the view, presents the storyboard and runs frames.
 * Screens are made from templates looked up by name, and one injector hands the popups their
 * dependencies as their components are added. PopupsHome gets nothing that way, so it reaches the
 * trace through the pointer gTrace, which has to be set before a button is pressed.
 */
#include "apps/demo/ui/PopupsDemo.hpp"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "apps/GameView.hpp"
#include "apps/demo/ui/DemoFrames.hpp"
#include "foundation/environment/BuildInfo.hpp"
#include "foundation/prefs/PlayerPrefsKeys.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "platform/engine/ComponentMethods.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/UrlOpener.hpp"
#include "platform/prefs/PlayerPrefs.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/storyboard/Navigator.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/UiComponents.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/framework/FrameworkComponents.hpp"
#include "ui/framework/PopupBackground.hpp"
#include "ui/framework/TransitionAnimators.hpp"
#include "ui/framework/UIDeviceButtonHandler.hpp"
#include "ui/popups/AppRatingPopupCanvasController.hpp"
#include "ui/popups/ErrorPopupCanvasController.hpp"
#include "ui/popups/GenericModalPopupCanvasController.hpp"
#include "ui/popups/PopupScreens.hpp"

namespace kq::apps {
namespace {

namespace fw = ::qb::ui::framework;
namespace pp = ::qb::ui::popups;
using fw::FindChildComponent;

// Refers to the trace on RunPopupsDemo's stack and owns nothing. PopupsHome is registered by type
// and gets no trace passed in, so it reads this pointer; while it is null, Line writes nothing.
DemoTrace* gTrace = nullptr;

// Adds a listener beside those the button already has. A path without a button is skipped
// silently, so a renamed node in a template shows up as a button that does nothing.
void OnClick(engine::GameObject& root, std::string_view path, std::function<void()> action) {
    if (auto* button = FindChildComponent<ui::Button>(root, path)) button->onClick.AddListener(std::move(action));
}

// The home screen: each button raises one popup; what comes back is shown in the status line.
class PopupsHome final : public fw::BaseCanvasController {
protected:
    void Awake() override {
        BaseCanvasController::Awake();
        engine::GameObject& root = GetGameObject();
        OnClick(root, "Error", [this] {
            Status("The error popup with its default texts");
            pp::ErrorPopupCanvasController::Present(*this, std::nullopt, std::nullopt, std::nullopt);
        });
        OnClick(root, "ErrorCustom", [this] {
            Status("The error popup with texts of its own");
            pp::ErrorPopupCanvasController::Present(*this, std::string("Not enough coins"),
                                                    std::string("Collect more coins in the levels, then try again."),
                                                    std::string("Back"));
        });
        OnClick(root, "Modal", [this] {
            Status("The modal around an unlocked item");
            pp::GenericModalPopupCanvasController::Present(
                *this, std::string("UnlockedItem"), true, nullptr,
                [](pp::GenericModalPopupCanvasController& popup, engine::GameObject* content) {
                    if (content == nullptr) return;
                    OnClick(*content, "Use", [&popup] { popup.Dismiss(); });
                    Line("modal", "configured", content->Name());
                },
                [](pp::GenericModalPopupCanvasController&) { Line("modal", "completed", ""); });
        });
        OnClick(root, "Rating", [this] {
            PerformTransitionWithIdentifier<pp::AppRatingPopupCanvasController>(
                "Home->AppRatingPopup", [this](pp::AppRatingPopupCanvasController& popup) {
                    // Reads the stored version when the popup calls back, not when it opens, so a
                    // rating made in between is seen. Zero counts as not rated; a stored 12 gives
                    // the status "Rated version 12" and the trace detail "12".
                    popup.Setup([this] {
                        const int rated = prefs::PlayerPrefs::GetInt(kq::lib::PlayerPrefsKeys::LAST_APP_RATED_VERSION_KEY);
                        Status(rated != 0 ? "Rated version " + std::to_string(rated) : "Not rated");
                        Line("rating", "closed", std::to_string(rated));
                    });
                });
        });
    }

private:
    static void Line(const char* name, const char* what, const std::string& detail) {
        if (gTrace != nullptr) gTrace->Line("popups", std::string(name) + " " + what, detail);
    }
    void Status(const std::string& text) {
        if (auto* label = FindChildComponent<ui::Label>(GetGameObject(), "Status")) label->SetText(text);
    }
};

std::optional<engine::Template> ReadTemplate(const nlohmann::json& json, const std::string& name) {
    auto parsed = engine::Template::FromJson(json, name);
    if (!parsed) engine::Log::Error("The popups page's template \"" + name + "\" does not read.");
    return parsed;
}

}  // namespace

// Does the steps that can fail on bad content before the view opens, so a broken fixture ends with
// 1 without a window.
int RunPopupsDemo(const UiGalleryOptions& options) {
    DemoTrace trace;
    if (!trace.Open(options.tracePath)) return 1;
    gTrace = &trace;
    const auto read = ReadDemoFixture(PopupsDemoFixture(), "popups", {"templates", "animators"});
    if (!read) return 1;
    const nlohmann::json& fixture = *read;
    DemoWorld world("popups");
    engine::FrameLoop& loop = world.loop;
    engine::SceneManager& scenes = world.scenes;
    di::SignalBus& bus = world.bus;
    bus.DeclareSignal<kq::lib::signals::ChangeInputStateSignal>();
    fw::UIDeviceButtonHandler backButton(bus);
    fw::CameraCaptureService captures;
    // The page keeps its preferences for the run only; addresses are recorded, or handed to the
    // browser in a window, when they are the build's store page.
    prefs::PlayerPrefs::Use(prefs::PrefsStore::OpenInMemory());
    engine::UrlOpener::Configure(kq::lib::BuildInfo::ApplicationStoreUrl(), {});

    std::map<std::string, std::shared_ptr<storyboard::ITransitionAnimator>> animators;
    if (!ReadDemoAnimators(fixture, animators)) return 1;
    fw::DefaultTransitionAnimatorConfiguration defaults;
    // The key must match the fixture's animator name exactly: operator[] adds an empty pointer for
    // an unknown name instead of failing, and both defaults would then be null.
    defaults.errorPopup = animators["Fade"];
    defaults.genericModalPopup = animators["Fade"];

    engine::ComponentRegistry registry;
    engine::ComponentMethods methods;
    ui::RegisterComponents(registry);
    render::RegisterComponents(registry);
    fw::RegisterComponents(registry, methods);
    registry.Register<PopupsHome>("Demo.PopupsHome");
    kq::lib::utils::ComponentInjectors injectors;
    pp::RegisterPopupScreens(registry, injectors);
    std::map<std::string, std::shared_ptr<const engine::Template>> templates;
    // Breaks a circle: the instantiator needs the injector when it is constructed, and the
    // injector needs the instantiator to build modal content. The pointer is filled in below,
    // before anything is instantiated.
    engine::TemplateInstantiator* make = nullptr;
    // What the game's injection gives the popups (and the popup still's camera parts).
    const engine::ComponentInjector inject = [&](engine::Component& added) {
        // Tests the component against three types in turn; one that matches none is left as it is.
        // The instantiator and the screen factory share this function, so a popup is prepared the
        // same way whichever of them adds the component.
        if (auto* background = dynamic_cast<fw::CanvasBackground*>(&added)) background->Construct(captures);
        if (auto* error = dynamic_cast<pp::ErrorPopupCanvasController*>(&added)) error->Construct(nullptr, &defaults);
        if (auto* modal = dynamic_cast<pp::GenericModalPopupCanvasController*>(&added)) {
            modal->Construct(nullptr, &defaults);
            modal->SetInstantiator([&](const std::string& name, const engine::Template* prefab,
                                       engine::Transform* parent) -> engine::GameObject* {
                // A template passed in directly wins over the name. Otherwise the name is looked
                // up, and an unknown one gives null, which the modal's configure callback in
                // PopupsHome checks for.
                if (prefab != nullptr) return &make->Instantiate(*prefab, parent);
                const auto it = templates.find(name);
                return it != templates.end() ? &make->Instantiate(*it->second, parent) : nullptr;
            });
        }
    };
    engine::TemplateInstantiator instantiator(scenes, registry, inject);
    instantiator.SetMethods(&methods);
    make = &instantiator;
    for (const auto& [name, json] : fixture["templates"].items()) {
        auto parsed = ReadTemplate(json, name);
        if (!parsed) return 1;
        templates.emplace(name, std::make_shared<const engine::Template>(std::move(*parsed)));
    }
    const struct {
        const char* name;
        const char* text;
    } gameTemplates[] = {{pp::ErrorPopupCanvasController::kTemplate, PopupsDemoErrorPopupTemplate()},
                         {pp::GenericModalPopupCanvasController::kTemplate, PopupsDemoGenericModalTemplate()},
                         {"AppRatingPopup", PopupsDemoAppRatingTemplate()}};
    for (const auto& t : gameTemplates) {
        // With exceptions turned off, malformed text gives a discarded JSON value instead of a
        // throw, and ReadTemplate receives that value.
        auto parsed = ReadTemplate(nlohmann::json::parse(t.text, nullptr, false), t.name);
        if (!parsed) return 1;
        // emplace keeps an existing entry, so a fixture template with one of these names would
        // take the place of the game's.
        templates.emplace(t.name, std::make_shared<const engine::Template>(std::move(*parsed)));
    }

    storyboard::TemplateScreenFactory factory(
        registry,
        [&](const std::string& name, engine::Transform* parent) -> engine::GameObject* {
            const auto it = templates.find(name);
            if (it == templates.end()) return nullptr;
            return &instantiator.Instantiate(*it->second, parent);
        },
        inject);
    storyboard::Navigator navigator(loop, factory, [&animators](const std::string& name) -> std::shared_ptr<storyboard::ITransitionAnimator> {
        const auto it = animators.find(name);
        return it != animators.end() ? it->second : nullptr;
    });
    pp::NamePopupScreens(navigator);
    std::unordered_map<std::string, std::string> screenTemplates;
    for (const auto& [className, templateName] : pp::PopupScreenTemplates()) screenTemplates[className] = templateName;
    navigator.SetScreenTemplates(std::move(screenTemplates));
    navigator.SetObserver([&trace](const storyboard::NavigationEvent& e) { trace.Line(storyboard::KindName(e.kind), e.screen, e.detail); });
    auto data = storyboard::ReadStoryboard(fixture["storyboard"], navigator.Checks());
    if (!data) return 1;

    GameView view(options.view);
    if (!view.Open()) return 2;
    engine::UrlOpener::SetWindowed(view.HasWindow());
    auto& sceneCamera = scenes.CreateObject("SceneCamera").AddComponent<render::Camera>();
    sceneCamera.SetBackgroundColor(engine::Color{0.1f, 0.55f, 0.55f, 1.0f});
    sceneCamera.SetDepth(0.0f);

    DemoInput pointer(view, trace);
    // Records the file name without its directory, so traces of runs that save to different places
    // can be compared.
    view.afterSave = [&trace](const std::string& png) { trace.Line("screenshot", std::filesystem::path(png).filename().string()); };
    PresentDemoStoryboard(scenes, loop, bus, navigator, std::move(*data), trace, backButton, "popups");
    // Takes the loop's frame count and the game time after the storyboard has been presented, so
    // frames run during setup are already in them.
    view.StartGameFrames(loop.FramesRun(), engine::Time::GameTime());
    // A positive option wins. Otherwise a window passes 0 and a run without one passes 600:
    // options.frames 50 gives 50, while -1 without a window gives 600.
    const int frames = options.frames > 0 ? options.frames : (view.HasWindow() ? 0 : 600);
    RunDemoFrames(loop, pointer.touch, pointer.events, view, frames, [&] { ForwardBackKey(pointer.touch, trace, bus); });
    // Written after the last frame, so these lines come at the end of the trace and not beside the
    // click that opened the address.
    for (const std::string& url : engine::UrlOpener::Opened()) trace.Line("popups", "opened", url);
    // The trace is destroyed on return, so the pointer is cleared first.
    gTrace = nullptr;
    if (!options.view.screenshotsDir.empty()) std::printf("saved frames: %d\n", view.SavedFrames());
    return 0;
}

}  // namespace kq::apps

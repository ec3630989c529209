/*
 * Runs a storyboard whose home screen raises covering screens: a popup, a spinner, a connection
 * notice, a question and toasts. Templates, animators and the storyboard come from one fixture,
 * and the factory gives a new screen its camera, transition data and services before the navigator
 * shows it. The registry creates screens by class name, so file-level variables carry the trace
 * and the toast service to the home screen; they are set before the storyboard is presented and
 * cleared after the frame loop. The callback run with the frames forwards the back key, traces the
 * scene camera going on or off, and times the toasts' exit.
 */
#include "apps/demo/ui/OverlaysDemo.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "apps/GameView.hpp"
#include "apps/demo/ui/DemoFrames.hpp"
#include "foundation/engine/InstantiatingTemplateFactory.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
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
#include "platform/render/Camera.hpp"
#include "platform/storyboard/Navigator.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/tween/Tweens.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/UiComponents.hpp"
#include "platform/ui/UiQuery.hpp"
#include "ui/framework/BaseStoryboard.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/framework/Overlays.hpp"
#include "ui/framework/PopupBackground.hpp"
#include "ui/framework/Toasters.hpp"
#include "ui/framework/TransitionAnimators.hpp"
#include "ui/framework/UIDeviceButtonHandler.hpp"

namespace kq::apps {
namespace {

namespace fw = ::qb::ui::framework;
using fw::FindChild;
using fw::FindChildComponent;

// This and the next pointer refer to locals of RunOverlaysDemo and own nothing, so they are valid
// only while that function runs its frames.
DemoTrace* gTrace = nullptr;
fw::ToastersService* gToasters = nullptr;
// Shares ownership of the parsed toast template with the template map, so a toast can be built
// from it at any time during the run.
std::shared_ptr<const engine::Template> gToastContent;

// A path that leads to no button is skipped silently, so a screen whose template lacks one still
// wakes and merely misses that action.
void OnClick(engine::GameObject& root, std::string_view path, std::function<void()> action) {
    if (auto* button = FindChildComponent<ui::Button>(root, path)) button->onClick.AddListener(std::move(action));
}

// The popup over the still: its close button dismisses it, animated.
class OverlaysPopup final : public fw::BaseCanvasController {
protected:
    void Awake() override {
        BaseCanvasController::Awake();
        OnClick(GetGameObject(), "Content/Frame/Close", [this] { Dismiss(true, {}); });
    }
};

// The home screen: each button raises one of the covering screens.
class OverlaysHome final : public fw::BaseCanvasController {
protected:
    void Awake() override {
        BaseCanvasController::Awake();
        engine::GameObject& root = GetGameObject();
        // The identifier is matched at run time against the transitions of the fixture's
        // storyboard, so the two have to be renamed together.
        OnClick(root, "OpenPopup", [this] { PerformTransitionWithIdentifier("Home->Popup"); });
        OnClick(root, "ShowSpinner", [this] {
            Status("Busy for two seconds");
            fw::SpinnerCanvasController::ShowSpinner();
            // The link ties the pending call to this screen's token, so it does not outlast the
            // screen. The hiding itself is a static call and needs nothing from the instance.
            tween::DelayedCall(2.0f, [] { fw::SpinnerCanvasController::HideSpinner(); }, true).SetLink(Token());
        });
        OnClick(root, "GoOffline", [this] {
            Status("Connecting…");
            fw::NoInternetConnectionCanvasController::ShowOverlay();
            // The call fails after a while: the waiting overlay turns into the information popup.
            tween::DelayedCall(1.5f, [this] {
                // Runs when the player closes the popup, which can be much later, and writes to
                // this screen's status line; the home screen therefore has to be alive still,
                // beneath the popup.
                fw::NoInternetConnectionCanvasController::ShowInfoPopup([this] { Status("The popup was closed"); });
            }, true).SetLink(Token());
        });
        OnClick(root, "AskQuestion", [this] {
            // The call returns at once, and the answer comes back later through one of the two
            // callbacks.
            fw::GenericConfirmationPopupCanvasController::ShowPopup(
                "Replace today's quest with a new one?", std::string("Replace quest"), std::nullopt, std::nullopt,
                [this] { Status("You said yes"); }, [this] { Status("You said no"); }, true, true);
        });
        OnClick(root, "Toast", [this] {
            ++toasts_;
            for (int i = 0; i < 2; ++i) {
                // Numbers run on across clicks: the first click gives 1 and 2, the second 3 and 4.
                const int n = toasts_ * 2 - 1 + i;
                // The number is captured by value because the content callback may run after the
                // loop has moved on. The service pointer is used without a test, as clicks arrive
                // only during the frame loop, when it is set.
                gToasters->ShowToaster(gToastContent, [n](engine::GameObject& content) {
                    if (auto* label = FindChildComponent<ui::Label>(content, "Caption")) {
                        label->SetText("Daily quest complete! (" + std::to_string(n) + ")");
                    }
                    if (gTrace != nullptr) gTrace->Line("toaster", "shown", std::to_string(n));
                });
            }
        });
    }

private:
    // The text may sit on a "Caption" child or on "Status" itself. Both places are tried, and
    // whichever has a label is written.
    void Status(const std::string& text) {
        if (auto* label = FindChildComponent<ui::Label>(GetGameObject(), "Status/Caption")) label->SetText(text);
        if (auto* label = FindChildComponent<ui::Label>(GetGameObject(), "Status")) label->SetText(text);
    }
    int toasts_ = 0;
};

// Gives a screen what the animators move: its background and content groups, rects and images.
void WireTransitionData(engine::GameObject& root) {
    engine::GameObject* background = nullptr;
    for (const char* name : {"Background", "Dim", "Fill"}) {
        // The first name that matches wins, so "Background" is preferred to "Dim" and "Fill". When
        // none matches, the last lookup leaves the pointer null, which the tests below rely on.
        if ((background = FindChild(root, name)) != nullptr) break;
    }
    engine::GameObject* content = nullptr;
    for (const char* name : {"Content", "Frame", "Wheel"}) {
        if ((content = FindChild(root, name)) != nullptr) break;
    }
    // One of the two is enough to get the component, and the references for the missing one stay
    // empty. A screen with neither gets no transition data at all.
    if (background == nullptr && content == nullptr) return;
    auto& data = root.AddComponent<fw::CanvasControllerTransitionData>();
    auto groupOf = [](engine::GameObject& o) {
        // An existing group is reused, so whatever the template set on it is kept and the object
        // does not get a second one.
        auto* g = o.GetComponent<ui::CanvasGroup>();
        return g != nullptr ? g : &o.AddComponent<ui::CanvasGroup>();
    };
    if (background != nullptr) {
        data.backgroundCanvasGroup = engine::ObjectRef<ui::CanvasGroup>(groupOf(*background));
        data.backgroundTransform = engine::ObjectRef<ui::RectTransform>(background->GetComponent<ui::RectTransform>());
        data.backgroundImages.emplace_back(background->GetComponent<ui::Image>());
    }
    if (content != nullptr) {
        data.contentCanvasGroup = engine::ObjectRef<ui::CanvasGroup>(groupOf(*content));
        data.contentTransform = engine::ObjectRef<ui::RectTransform>(content->GetComponent<ui::RectTransform>());
    }
}

}  // namespace

// Returns 1 when the trace, the fixture, an animator, a template or the storyboard fails to read,
// and 2 when the view does not open. The reading comes first, so broken data ends the run without
// a window appearing.
int RunOverlaysDemo(const UiGalleryOptions& options) {
    DemoTrace trace;
    if (!trace.Open(options.tracePath)) return 1;
    gTrace = &trace;
    const auto read = ReadDemoFixture(OverlaysDemoFixture(), "overlays", {"templates", "animators"});
    if (!read) return 1;
    // Refers into the optional above, which therefore has to stay in scope for as long as the
    // fixture is used.
    const nlohmann::json& fixture = *read;
    DemoWorld world("overlays");
    engine::FrameLoop& loop = world.loop;
    engine::SceneManager& scenes = world.scenes;
    di::SignalBus& bus = world.bus;
    bus.DeclareSignal<kq::lib::signals::ChangeInputStateSignal>();
    fw::UIDeviceButtonHandler backButton(bus);
    fw::CameraCaptureService captures;

    // The animators by name, read from the fixture.
    std::map<std::string, std::shared_ptr<storyboard::ITransitionAnimator>> animators;
    if (!ReadDemoAnimators(fixture, animators)) return 1;
    fw::DefaultTransitionAnimatorConfiguration defaults;
    defaults.spinner = animators["SpinnerScale"];

    engine::ComponentRegistry registry;
    ui::RegisterComponents(registry);
    // The two demo classes are registered under literal names that the fixture has to use as well,
    // while the framework's classes bring their own name constants.
    registry.Register<OverlaysHome>("Demo.OverlaysHome");
    registry.Register<OverlaysPopup>("Demo.OverlaysPopup");
    registry.Register<fw::SpinnerCanvasController>(fw::SpinnerCanvasController::FullName);
    registry.Register<fw::NoInternetConnectionCanvasController>(fw::NoInternetConnectionCanvasController::FullName);
    registry.Register<fw::GenericConfirmationPopupCanvasController>(fw::GenericConfirmationPopupCanvasController::FullName);
    registry.Register<fw::ToastersCanvasController>(fw::ToastersCanvasController::FullName);
    registry.Register<fw::ToasterView>(fw::ToasterView::FullName);
    engine::TemplateInstantiator instantiator(scenes, registry);
    std::map<std::string, std::shared_ptr<const engine::Template>> templates;
    for (const auto& [name, text] : fixture["templates"].items()) {
        // The fixture holds a template as a JSON value but the parser takes text, so it is
        // serialised again first. A single template that does not parse ends the run.
        auto parsed = engine::Template::Parse(text.dump(), name);
        if (!parsed) return 1;
        templates.emplace(name, std::make_shared<const engine::Template>(std::move(*parsed)));
    }
    kq::lib::utils::InstantiatingTemplateFactory templateFactory(instantiator);

    // Every screen carries its own camera (drawing nothing), so a capture can leave out the popup's.
    storyboard::TemplateScreenFactory factory(
        registry,
        [&](const std::string& name, engine::Transform* parent) -> engine::GameObject* {
            // An unknown template name gives the navigator's factory a null screen and creates
            // nothing.
            const auto it = templates.find(name);
            if (it == templates.end()) return nullptr;
            engine::GameObject& screen = instantiator.Instantiate(*it->second, parent);
            auto& cameraObject = scenes.CreateObject(name + "Camera", screen.GetTransform());
            auto& camera = cameraObject.AddComponent<render::Camera>();
            // A mask of 0 selects no layer and the clear flag leaves the picture untouched, so
            // this camera changes nothing on screen. Its depth of 100 puts it after the scene
            // camera, which has 0.
            camera.SetCullingMask(0);
            camera.SetClearFlags(render::CameraClearFlags::Nothing);
            camera.SetDepth(100.0f);
            if (auto* canvas = screen.GetComponent<ui::Canvas>()) canvas->SetWorldCamera(&camera);
            cameraObject.AddComponent<fw::CanvasBackground>().Construct(captures);
            // Done before the screen is returned, so the groups and transforms are in place when a
            // transition first looks for them.
            WireTransitionData(screen);
            return &screen;
        },
        [&](engine::Component& added) {
            // Called for components as they are added, including during later frames. The captured
            // animators, templates and services must therefore outlive the navigator's last
            // screen.
            if (auto* s = dynamic_cast<fw::SpinnerCanvasController*>(&added)) s->Construct(bus, backButton, &defaults);
            if (auto* o = dynamic_cast<fw::NoInternetConnectionCanvasController*>(&added)) {
                o->Construct(bus, backButton);
                o->SetTransitionAnimator(animators["Fade"]);
            }
            if (auto* c = dynamic_cast<fw::GenericConfirmationPopupCanvasController*>(&added)) {
                c->SetTransitionAnimator(animators["Fade"]);
            }
            if (auto* t = dynamic_cast<fw::ToastersCanvasController*>(&added)) {
                t->Construct(bus, backButton, templateFactory);
                t->toasterViewPrefab = templates["ToasterView"];
            }
        });
    // Uses find and not the index operator, so asking for an unknown name returns null without
    // adding an entry to the map.
    storyboard::Navigator navigator(loop, factory, [&animators](const std::string& name) -> std::shared_ptr<storyboard::ITransitionAnimator> {
        const auto it = animators.find(name);
        return it != animators.end() ? it->second : nullptr;
    });
    navigator.RegisterClassName<fw::SpinnerCanvasController>(fw::SpinnerCanvasController::FullName);
    navigator.RegisterClassName<fw::NoInternetConnectionCanvasController>(fw::NoInternetConnectionCanvasController::FullName);
    navigator.RegisterClassName<fw::GenericConfirmationPopupCanvasController>(fw::GenericConfirmationPopupCanvasController::FullName);
    navigator.RegisterClassName<fw::ToastersCanvasController>(fw::ToastersCanvasController::FullName);
    // Links a controller's class name to a key of the template map. A static call such as
    // ShowSpinner knows only its class, and this table leads from there to the template to build.
    navigator.SetScreenTemplates({{fw::SpinnerCanvasController::FullName, "SpinnerCanvas"},
                                  {fw::NoInternetConnectionCanvasController::FullName, "NoInternetConnectionCanvas"},
                                  {fw::GenericConfirmationPopupCanvasController::FullName, "GenericConfirmationPopup"},
                                  {fw::ToastersCanvasController::FullName, "ToastersCanvas"}});
    // Installed before the storyboard is presented, so the opening navigation is traced too.
    navigator.SetObserver([&trace](const storyboard::NavigationEvent& e) { trace.Line(storyboard::KindName(e.kind), e.screen, e.detail); });
    // Read after the class names and screen templates are registered, because the navigator's
    // checks are applied to the storyboard here.
    auto data = storyboard::ReadStoryboard(fixture["storyboard"], navigator.Checks());
    if (!data) return 1;
    // The overlay controllers are driven through static functions, so their state belongs to the
    // process; resetting it keeps an earlier run from leaking into this one.
    fw::SpinnerCanvasController::ResetState();
    fw::NoInternetConnectionCanvasController::ResetState();
    fw::GenericConfirmationPopupCanvasController::ResetState();

    GameView view(options.view);
    if (!view.Open()) return 2;

    // The scene beneath: a camera that clears to teal, listed for captures.
    auto& sceneCamera = scenes.CreateObject("SceneCamera").AddComponent<render::Camera>();
    sceneCamera.SetBackgroundColor(engine::Color{0.1f, 0.55f, 0.55f, 1.0f});
    sceneCamera.SetDepth(0.0f);
    sceneCamera.GetGameObject().AddComponent<fw::CaptureCamera>().Construct(captures);
    // The state last traced. It starts as on, so an enabled camera writes no line until it is
    // first switched off.
    bool sceneCameraOn = true;

    DemoInput pointer(view, trace);
    // Only the file name is traced, so the trace does not depend on the folder the pictures go to.
    view.afterSave = [&trace](const std::string& png) { trace.Line("screenshot", std::filesystem::path(png).filename().string()); };

    fw::ToastersService toasters;
    // Set before the storyboard is presented, since the home screen's toast button reaches the
    // service through this pointer.
    gToasters = &toasters;
    gToastContent = templates["QuestToaster"];
    toasters.StartLoading([&trace] { trace.Line("toaster", "canvas ready"); }, {});

    PresentDemoStoryboard(scenes, loop, bus, navigator, std::move(*data), trace, backButton, "overlays");
    view.StartGameFrames(loop.FramesRun(), engine::Time::GameTime());
    // A positive option wins; otherwise the count is 0 with a window and 600 without one.
    const int frames = options.frames > 0 ? options.frames : (view.HasWindow() ? 0 : 600);
    RunDemoFrames(loop, pointer.touch, pointer.events, view, frames, [&] {
        ForwardBackKey(pointer.touch, trace, bus);
        // Polled and compared with the last state, so a switch gives one line however many frames
        // it lasts.
        if (sceneCamera.Enabled() != sceneCameraOn) {
            sceneCameraOn = sceneCamera.Enabled();
            trace.Line("camera", "SceneCamera", sceneCameraOn ? "on" : "off");
        }
        // The demo's toasters have no clip: each leaves after two seconds.
        if (fw::ToastersCanvasController* canvas = toasters.Canvas()) {
            engine::Transform& t = canvas->GetTransform();
            for (int i = 0; i < t.ChildCount(); ++i) {
                auto* v = t.GetChild(i).GetGameObject().GetComponent<fw::ToasterView>();
                // The CanvasGroup doubles as the mark that a toast has its timer already. Without
                // it a new timer would be started in each frame, so the toast template must not
                // have a CanvasGroup on its root. Children that are no toasts, or are disposed
                // already, are passed over.
                if (v != nullptr && !v->Disposed() && v->GetGameObject().GetComponent<ui::CanvasGroup>() == nullptr) {
                    v->GetGameObject().AddComponent<ui::CanvasGroup>();
                    // Holds a reference that can turn null instead of a raw pointer, because the
                    // toast may be destroyed within the two seconds.
                    tween::DelayedCall(2.0f, [ref = engine::ObjectRef<fw::ToasterView>(v)] {
                        if (fw::ToasterView* view = ref.Get()) view->Dispose();
                    }, true);
                }
            }
        }
    });
    // These are cleared before the locals they point to are destroyed. The toast callback tests
    // the trace pointer for this reason.
    gToasters = nullptr;
    gTrace = nullptr;
    // Static storage would otherwise keep the template alive until the process ends.
    gToastContent.reset();
    if (!options.view.screenshotsDir.empty()) std::printf("saved frames: %d\n", view.SavedFrames());
    return 0;
}

}  // namespace kq::apps

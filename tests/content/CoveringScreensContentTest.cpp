// The covering screens as the build ships them: the loading screen, the spinner and the connection
// overlay lie in the resources folder (they show before any bundle is ready), the popups over the
// game and the toasters in commons_ui. Every template holds its controller and the parts the
// controller looks up by name; every animator asset reads; the loading storyboard leaves through
// "Hide" to nothing; and every toaster template's clip ends by calling Dispose, so a toaster never
// blocks the ones queued behind it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/headless/LevelTemplateComponents.hpp"
#include "platform/animation/AnimatorComponent.hpp"
#include "platform/engine/ComponentMethods.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Template.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/storyboard/StoryboardData.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/UiComponents.hpp"
#include "tests/content/PackedContent.hpp"
#include "ui/framework/FrameworkComponents.hpp"
#include "ui/framework/LoadingScreen.hpp"
#include "ui/framework/Overlays.hpp"
#include "ui/framework/Toasters.hpp"
#include "ui/framework/TransitionAnimators.hpp"

namespace {

namespace fw = qb::ui::framework;
using nlohmann::json;

// Where an asset lies: a file of the build's resources folder, or a packed bundle.
enum class From { Resources, CommonsUi };

// Both sources give the raw text or nothing, so callers need not know where an asset lies. The
// resources file is read from the build's output folder, which tests what the build put there and
// not the source copy. A missing bundle counts as a missing asset.
std::optional<std::string> AssetText(From from, const std::string& name) {
    if (from == From::CommonsUi) {
        const auto bundle = contenttest::Bundle("commons_ui");
        return bundle ? bundle->Text(name) : std::nullopt;
    }
    std::ifstream file(std::filesystem::path(QB_BINARY_DIR) / "resources" / (name + ".json"), std::ios::binary);
    if (!file) return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A missing asset records a failure at once and returns null JSON. Text that does not parse comes
// back discarded with no failure recorded here, so callers that go on to use the object check
// is_object() first.
json AssetJson(From from, const std::string& name) {
    const auto text = AssetText(from, name);
    if (!text) {
        ADD_FAILURE() << name << " is not shipped";
        return json();
    }
    return json::parse(*text, nullptr, false);
}

// The object at the slash-separated path of children below a template's root, or null.
const json* ChildAt(const json& root, const std::string& path) {
    // Walks one name at a time: "Content/Wheel" finds Content under the root and then Wheel under
    // Content. The result points into the JSON passed in, so that must outlive it. An empty path
    // gives the root itself.
    const json* at = &root;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        const json* next = nullptr;
        const auto children = at->find("children");
        if (children == at->end()) return nullptr;
        for (const json& child : *children) {
            // The search does not stop at a match, so among siblings of the same name the last one
            // is taken.
            if (child.value("name", std::string()) == part) next = &child;
        }
        if (next == nullptr) return nullptr;
        at = next;
    }
    return at;
}

// The class name must match exactly. An object without a component list simply has none, but the
// argument must be a JSON object, as value() throws on other types.
bool HasComponent(const json& object, const std::string& className) {
    for (const json& component : object.value("components", json::array())) {
        if (component.value("class", std::string()) == className) return true;
    }
    return false;
}

// One template to check: where it lies, the controller its root must carry, and the children that
// must exist with a given component.
struct ScreenCase {
    From from;
    const char* name;
    const char* controller;
    std::vector<std::pair<std::string, std::string>> parts;  // path, a component it must carry
};

// Runs each template through three checks: it reads as a template, its root carries the
// controller, and each listed part is found by path with its component. A part renamed in a
// template fails here by its path and not at run time.
TEST(CoveringScreensContent, EveryTemplateHoldsItsControllerAndThePartsItLooksUp) {
    // Where a controller publishes its lookup paths as constants, those constants are used, so the
    // test follows when a path changes there. The paths written out as text have to be kept in
    // step by hand.
    const std::vector<ScreenCase> cases = {
        {From::Resources, "LoadingScreenCanvas", fw::LoadingScreenCanvasController::FullName,
         {{"Background", "UI.Image"}, {"Content/Wheel", "Animation.Animator"}}},
        {From::Resources, "SpinnerCanvas", fw::SpinnerCanvasController::FullName,
         {{"Wheel", "UI.Image"}, {"Camera", "UI.CanvasBackground"}}},
        {From::Resources, "NoInternetConnectionCanvas", fw::NoInternetConnectionCanvasController::FullName,
         {{fw::NoInternetConnectionCanvasController::kWaitingPath, "UI.RectTransform"},
          {fw::NoInternetConnectionCanvasController::kButtonPath, "UI.Button"},
          {"Camera", "Render.Camera"}}},
        {From::CommonsUi, "GenericConfirmationPopup", fw::GenericConfirmationPopupCanvasController::FullName,
         {{fw::GenericConfirmationPopupCanvasController::kTitlePath, "UI.Label"},
          {fw::GenericConfirmationPopupCanvasController::kTextPath, "UI.Label"},
          {fw::GenericConfirmationPopupCanvasController::kAcceptPath, "UI.Button"},
          {fw::GenericConfirmationPopupCanvasController::kCancelPath, "UI.Button"},
          {fw::GenericConfirmationPopupCanvasController::kAcceptLabelPath, "UI.Label"},
          {fw::GenericConfirmationPopupCanvasController::kCancelLabelPath, "UI.Label"},
          {fw::GenericConfirmationPopupCanvasController::kClosePath, "UI.Button"},
          {fw::GenericConfirmationPopupCanvasController::kFillPath, "UI.Button"},
          {"Camera", "UI.CanvasBackground"}}},
        {From::CommonsUi, "QuitApplicationConfirmationPopup",
         fw::QuitApplicationConfirmationPopupCanvasController::FullName,
         {{"Frame/Quit", "UI.Button"}, {"Frame/Continue", "UI.Button"}}},
        {From::CommonsUi, "ToastersCanvas", fw::ToastersCanvasController::FullName, {}},
        {From::CommonsUi, "ToasterView", fw::ToasterView::FullName, {{"Panel/Content", "UI.RectTransform"}}},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const json root = AssetJson(c.from, c.name);
        // Stops on both a missing asset and one that did not parse, since the component search
        // below needs an object.
        ASSERT_TRUE(root.is_object());
        EXPECT_TRUE(engine::Template::FromJson(root, c.name).has_value()) << "the template reads";
        EXPECT_TRUE(HasComponent(root, c.controller)) << "the root carries " << c.controller;
        for (const auto& [path, component] : c.parts) {
            const json* part = ChildAt(root, path);
            // Asserted because the pointer is dereferenced next; the trace above adds the
            // template's name to the message.
            ASSERT_NE(part, nullptr) << "no part " << path;
            EXPECT_TRUE(HasComponent(*part, component)) << path << " has no " << component;
        }
    }
    // The texts of the connection popups are on the template, in English.
    const json overlay = AssetJson(From::Resources, "NoInternetConnectionCanvas");
    // The whole template is searched as one text, so the check holds wherever in the tree the
    // labels sit.
    const std::string dumped = overlay.dump();
    for (const char* text : {"Connecting to the server", "No connection", "OK"}) {
        EXPECT_NE(dumped.find(text), std::string::npos) << text;
    }
}

TEST(CoveringScreensContent, TheAnimatorAssetsReadAndTheLoadingStoryboardLeavesThroughHide) {
    struct Case {
        From from;
        const char* name;
    };
    for (const Case& c : {Case{From::Resources, "LoadingScreenFade"}, Case{From::Resources, "SpinnerScaleAndFade"},
                          Case{From::Resources, "ConnectionOverlayFade"}, Case{From::CommonsUi, "PopupCaptureMoveAndFade"},
                          Case{From::CommonsUi, "PopupFade"}, Case{From::CommonsUi, "PopupScaleAndFade"}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_NE(fw::ReadTransitionAnimator(AssetJson(c.from, c.name), c.name, {}, error), nullptr) << error;
        // The error text must stay empty as well, so an animator that is returned along with a
        // complaint does not pass.
        EXPECT_EQ(error, "");
    }
    const json popup = AssetJson(From::CommonsUi, "PopupCaptureMoveAndFade");
    // The fallback of -1 makes an asset with no mode fail.
    EXPECT_EQ(popup.value("mode", -1), 2) << "popups over the game fade in over a still of it";

    // The reader asks these functions whether a name exists. Each says yes to a single name, so
    // the storyboard is read with only its own controller and its own fade known; a further screen
    // or animator has to be added here.
    storyboard::StoryboardChecks checks;
    checks.knownClass = [](const std::string& name) { return name == fw::LoadingScreenCanvasController::FullName; };
    checks.knownAnimator = [](const std::string& name) { return name == "LoadingScreenFade"; };
    const auto data = storyboard::ReadStoryboard(AssetJson(From::Resources, "LoadingScreenStoryboard"), checks);
    ASSERT_TRUE(data.has_value());
    // One edge in total and a Hide edge that is found mean that Hide is the only way out.
    ASSERT_EQ(data->edges.size(), 1u) << "the loading storyboard's only edge";
    const storyboard::EdgeDefinition* hide = data->FindEdge(fw::LoadingScreen::TRANSITION_LOADINGSCREEN_HIDE);
    ASSERT_NE(hide, nullptr);
    EXPECT_TRUE(hide->upstream);
    EXPECT_EQ(hide->to, "");
    const json screen = AssetJson(From::Resources, "LoadingScreen");
    EXPECT_TRUE(HasComponent(screen, fw::LoadingScreen::FullName));
}

// The clip a toaster template's animator starts in.
json DefaultClip(const json& toaster) {
    // Looks at the first layer of the first Animator and returns a copy of the clip whose state
    // bears the layer's default name. Without an Animator or a matching state it returns null. The
    // at() calls throw on a controller that lacks the expected structure, which fails the test.
    for (const json& component : toaster.value("components", json::array())) {
        if (component.value("class", std::string()) != "Animation.Animator") continue;
        const json& layer = component.at("fields").at("controller").at("layers").at(0);
        for (const json& state : layer.at("states")) {
            if (state.value("name", std::string()) == layer.value("defaultState", std::string())) return state.at("clip");
        }
    }
    return json();
}

// Works in two halves: first the data of the toaster templates in the bundle, then one of them
// actually played, to show that the event on the clip reaches the view.
TEST(CoveringScreensContent, EveryToasterTemplatesClipEndsByDisposingIt) {
    const auto bundle = contenttest::Bundle("commons_ui");
    ASSERT_NE(bundle, nullptr);
    int toasters = 0;
    // Templates are found by scanning the bundle for the view's component, so a new toaster is
    // covered without being listed.
    for (const auto& entry : bundle->Entries()) {
        const auto text = bundle->Text(entry.name);
        const json root = text ? json::parse(*text, nullptr, false) : json();
        // is_object() has to come first: entries that are not JSON objects are skipped before the
        // component search, which would throw on them.
        if (!root.is_object() || !HasComponent(root, fw::ToasterView::FullName)) continue;
        ++toasters;
        SCOPED_TRACE(entry.name);
        const json clip = DefaultClip(root);
        ASSERT_TRUE(clip.is_object()) << "a toaster template plays a clip";
        // A clip that does not say whether it loops counts as looping and fails.
        EXPECT_FALSE(clip.value("loop", true)) << "a looping clip never ends";
        const double length = clip.value("length", 0.0);
        bool disposes = false;
        for (const json& event : clip.value("events", json::array())) {
            // The event must lie at the clip's end, with 1e-6 allowed for rounding: for a length
            // of 2.5, an event at 2.5 passes and one at 2.4 does not. An event without a time
            // counts as -1.
            if (event.value("method", std::string()) == "Dispose" && event.value("time", -1.0) >= length - 1e-6) disposes = true;
        }
        EXPECT_TRUE(disposes) << "the clip's last event calls Dispose";
    }
    // Without this the test would pass if the scan had found no toasters at all.
    EXPECT_GE(toasters, 1);

    // Played, the shipped view ends itself when its clip does, well before the 10 s limit.
    engine::FrameLoop loop{engine::ClockMode::FixedStep};
    tween::TweenManager tweens{loop};
    engine::SceneManager scenes{loop};
    scenes.RegisterScene("s", 0, {});
    scenes.LoadScene("s", engine::LoadSceneMode::Additive);
    // A frame is run after the load is requested and before anything is instantiated, so the scene
    // has had its turn to come up.
    loop.RunFrame();
    engine::ComponentRegistry registry;
    engine::ComponentMethods methods;
    ::ui::RegisterComponents(registry);
    // The registrations all come before Instantiate, because the template names its components by
    // class and the registry is where those names are looked up.
    render::RegisterComponents(registry);
    fw::RegisterComponents(registry, methods);
    kq::qb::bubbleshooter::RegisterLevelTemplateComponents(registry, {});
    engine::TemplateInstantiator instantiator(scenes, registry);
    instantiator.SetMethods(&methods);
    const auto view = engine::Template::FromJson(AssetJson(From::CommonsUi, "ToasterView"), "ToasterView");
    ASSERT_TRUE(view.has_value());
    engine::GameObject& made = instantiator.Instantiate(*view);
    auto* toaster = made.GetComponent<fw::ToasterView>();
    ASSERT_NE(toaster, nullptr);
    auto* animator = made.GetComponent<anim::AnimatorComponent>();
    ASSERT_NE(animator, nullptr);
    animator->SetEventMethods(&methods);  // as the context's container hands it over in the game
    int disposed = 0;
    // Added before any further frame runs, so no disposal is missed. It counts and does not just
    // set a flag, so a second disposal would show.
    toaster->DisposedCallback.AddListener([&disposed] { ++disposed; });
    const double length = DefaultClip(AssetJson(From::CommonsUi, "ToasterView")).value("length", 0.0);
    // The clip's length in frames, rounded down. At 60 frames a second a 2.5 s clip gives 150: the
    // checks then fall at frame 147, still showing, and at frame 153, disposed exactly once. The
    // three frames on either side absorb the rounding and the exact frame on which the event
    // fires.
    const int frames = static_cast<int>(length * engine::Time::TargetFrameRate);
    loop.RunFrames(frames - 3);
    EXPECT_EQ(disposed, 0) << "it is still showing";
    loop.RunFrames(6);
    EXPECT_EQ(disposed, 1) << "its clip's end disposed it";
}

}  // namespace

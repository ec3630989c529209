/*
 * Checks the tab bar, the view that draws a scene object into an interface image, and the reading
 * of animation components from templates. TabScene registers the components, parses small JSON
 * templates and builds a bar; its tests then click tabs or call Setup again and compare which
 * pages and marks are active. ObjectViewScene places a view, a camera and a container, and its
 * tests spawn objects, ask for a render and read pixels back. In both, the set-up must be handed
 * over before the component starts, and starting or removing objects is checked after a frame has
 * run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ComponentMethods.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/UiComponents.hpp"
#include "tests/platform/ui/UiFixture.hpp"
#include "ui/framework/FrameworkComponents.hpp"
#include "ui/framework/SimpleTransition.hpp"
#include "ui/framework/Toasters.hpp"
#include "ui/framework/TransitionAnimators.hpp"
#include "ui/framework/TabNavigation.hpp"
#include "ui/framework/UI3DObjectRenderer.hpp"

namespace {

using namespace qb::ui::framework;

// A tab: a button with a label and two state objects; a page: a content controller.
constexpr const char* kTab = R"({"name": "Tab", "components": [
    {"class": "UI.RectTransform"}, {"class": "UI.Image"}, {"class": "UI.Button"},
    {"class": "UI.TabView", "fields": {"nameLabel": {"ref": "Label"}, "button": {"ref": "."},
        "activeStateGameObject": {"ref": "On"}, "inactiveStateGameObject": {"ref": "Off"}}}],
  "children": [
    {"name": "Label", "components": [{"class": "UI.RectTransform"}, {"class": "UI.RichTextLabel"}]},
    {"name": "On", "components": [{"class": "UI.RectTransform"}]},
    {"name": "Off", "components": [{"class": "UI.RectTransform"}]}]})";
// This tab links only its button, so a bar built with it also shows that a TabView works without a
// label and without state objects.
constexpr const char* kWideTab = R"({"name": "WideTab", "components": [
    {"class": "UI.RectTransform"}, {"class": "UI.Button"},
    {"class": "UI.TabView", "fields": {"button": {"ref": "."}}}]})";
// The offsets of 7 and 9 are there to be overwritten: a page that reads 0 after set-up was
// stretched by the bar and did not merely start out that way.
constexpr const char* kPage = R"({"name": "Page", "components": [
    {"class": "UI.RectTransform", "fields": {"offsetMin": {"x": 7, "y": 7}, "offsetMax": {"x": 9, "y": 9}}},
    {"class": "UI.TabNavigationContentController"}]})";
constexpr const char* kBackground = R"({"name": "Background", "components": [{"class": "UI.RectTransform"}]})";
// The bar finds its two containers through these references, and they start empty, so what they
// hold later was made by Setup.
constexpr const char* kBar = R"({"name": "Bar", "components": [
    {"class": "UI.RectTransform"},
    {"class": "UI.TabNavigationController", "fields": {"tabsContainer": {"ref": "Tabs"}, "contentContainer": {"ref": "Pages"}}}],
  "children": [
    {"name": "Tabs", "components": [{"class": "UI.RectTransform"}]},
    {"name": "Pages", "components": [{"class": "UI.RectTransform"}]}]})";

engine::Template Parse(const char* json, const std::string& name) {
    auto t = engine::Template::Parse(json, name);
    EXPECT_TRUE(t.has_value()) << name;
    return *t;
}

struct TabScene : uitest::UiScene {
    TabScene() {
        ::ui::RegisterComponents(registry);
        RegisterComponents(registry, methods);
        // Without the method table the instantiator could not resolve calls wired by name, which
        // the last test in these files depends on.
        instantiator.SetMethods(&methods);
        auto& canvas = AddCanvas();
        canvasObject = &canvas.GetGameObject();
        // The configuration points at templates that are members of this scene. Copies of it made
        // in the tests share those pointers, so they are usable only while the scene lives.
        config.tabPrefab = &tab;
        config.backgroundPrefab = &background;
        // All three tabs use the same page template, and the null leaves each with the common tab
        // template until a test sets an override.
        for (const char* name : {"One", "Two", "Three"}) config.tabs.push_back({name, &page, nullptr});
    }
    TabNavigationController& MakeBar(bool withConfiguration) {
        // The configuration is handed over before the bar starts, as a screen's template does.
        engine::GameObject& bar = instantiator.Instantiate(barTemplate, &canvasObject->GetTransform());
        auto* controller = bar.GetComponent<TabNavigationController>();
        // The bar creates its tabs, pages and background through this factory. It has to be in
        // place before the frame below, in which the bar starts and builds from its configuration.
        controller->Construct([this](const engine::Template& t, engine::Transform& parent) -> engine::GameObject& {
            return instantiator.Instantiate(t, &parent);
        });
        if (withConfiguration) controller->SetConfiguration(&config);
        loop.RunFrame();
        return *controller;
    }
    std::vector<bool> Shown(const TabNavigationController& c) const {
        std::vector<bool> shown;
        // The contents are handed out as an interface type, so a cast across to Component is
        // needed to reach the object and its active state.
        for (auto* content : c.Contents()) shown.push_back(dynamic_cast<engine::Component*>(content)->GetGameObject().ActiveSelf());
        return shown;
    }
    std::vector<bool> Marked(const TabNavigationController& c) const {
        std::vector<bool> marked;
        // A tab counts as marked only when On is active and Off is not, so a tab showing both
        // states reads as unmarked. Both children must exist, so use this only for bars whose tabs
        // come from kTab.
        for (TabView* t : c.Tabs()) marked.push_back(t->GetGameObject().GetTransform().Find("On")->GetGameObject().ActiveSelf() &&
                                                     !t->GetGameObject().GetTransform().Find("Off")->GetGameObject().ActiveSelf());
        return marked;
    }

    engine::ComponentRegistry registry;
    engine::ComponentMethods methods;
    // Built from the scenes of the base class and the registry above, so the registry must stay
    // declared before it.
    engine::TemplateInstantiator instantiator{scenes, registry};
    engine::Template tab = Parse(kTab, "Tab");
    engine::Template wideTab = Parse(kWideTab, "WideTab");
    engine::Template page = Parse(kPage, "Page");
    engine::Template background = Parse(kBackground, "Background");
    engine::Template barTemplate = Parse(kBar, "Bar");
    TabNavigationConfiguration config;
    engine::GameObject* canvasObject = nullptr;
};

TEST(TabNavigation, StartBuildsFromTheConfigurationWithTheActivePageAloneShownAndTheBackgroundBehind) {
    TabScene s;
    s.config.activeTabIndex = 1;
    s.config.tabs[2].tabPrefabOverride = &s.wideTab;
    TabNavigationController& c = s.MakeBar(true);
    ASSERT_EQ(c.Tabs().size(), 3u);
    EXPECT_EQ(c.ActiveIndex(), 1);
    EXPECT_EQ(s.Shown(c), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(c.Tabs()[0]->GetGameObject().GetTransform().Find("Label")->GetGameObject().GetComponent<::ui::RichTextLabel>()->Text(), "One");
    // The object name is the template's name followed by the tab's index, counted from 0: "Tab"
    // and 0 give "Tab0", and the override at index 2 gives "WideTab2".
    EXPECT_EQ(c.Tabs()[0]->GetGameObject().Name(), "Tab0");
    EXPECT_EQ(c.Tabs()[2]->GetGameObject().Name(), "WideTab2") << "a model's own tab template wins";
    const auto& children = c.GetGameObject().Children();
    // The three children are the background, Tabs and Pages. The background is made last but must
    // be moved to the front, because siblings are drawn in order.
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0].get(), c.Background()) << "the background is drawn first, behind the tabs";
    EXPECT_EQ(children[1]->Name(), "Tabs");
    // The controller stretches over its parent; a page fills the content container.
    auto* rect = c.GetGameObject().GetComponent<::ui::RectTransform>();
    EXPECT_EQ(rect->AnchorMin(), (engine::Vector2{0, 0}));
    EXPECT_EQ(rect->AnchorMax(), (engine::Vector2{1, 1}));
    auto* pageRect = dynamic_cast<engine::Component*>(c.Contents()[0])->GetGameObject().GetComponent<::ui::RectTransform>();
    EXPECT_EQ(pageRect->OffsetMin(), (engine::Vector2{0, 0}));
    EXPECT_EQ(pageRect->OffsetMax(), (engine::Vector2{0, 0}));
}

TEST(TabNavigation, AClickOnAnotherTabSwitchesPageAndMarkAndOnTheActiveTabDoesNothing) {
    TabScene s;
    s.config.activeTabIndex = 1;
    TabNavigationController& c = s.MakeBar(true);
    EXPECT_EQ(s.Marked(c), (std::vector<bool>{false, true, false}));
    // Index 1 is already active, so page and mark must stay as they are; a switch that hid the old
    // page after showing the new one would leave nothing shown here.
    c.Tabs()[1]->GetButton()->Click();
    EXPECT_EQ(c.ActiveIndex(), 1);
    EXPECT_EQ(s.Shown(c), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(s.Marked(c), (std::vector<bool>{false, true, false}));
    c.Tabs()[2]->GetButton()->Click();
    EXPECT_EQ(c.ActiveIndex(), 2);
    EXPECT_EQ(s.Shown(c), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(s.Marked(c), (std::vector<bool>{false, false, true}));
    c.Tabs()[0]->GetButton()->Click();
    EXPECT_EQ(s.Shown(c), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(s.Marked(c), (std::vector<bool>{true, false, false}));
}

TEST(TabNavigation, SetupClearsWhatTheLastOneMadeAndBadConfigurationsAreRefused) {
    TabScene s;
    TabNavigationController& c = s.MakeBar(false);
    EXPECT_TRUE(c.Tabs().empty()) << "no configuration in the template: nothing at start";
    // Setup can also be called directly, after the start, and builds at once: the tabs are read on
    // the next line with no frame in between.
    c.Setup(s.config);
    // This pointer and the background's are kept only to compare addresses; the objects behind
    // them are replaced by the second Setup.
    TabView* first = c.Tabs()[0];
    engine::GameObject* firstBackground = c.Background();
    TabNavigationConfiguration two = s.config;
    two.tabs.resize(2);
    c.Setup(two);
    // The children of the containers are counted after a frame, so the first set-up's objects have
    // had time to be removed.
    s.loop.RunFrame();
    EXPECT_EQ(c.Tabs().size(), 2u);
    EXPECT_EQ(s.Shown(c), (std::vector<bool>{true, false}));
    // The bar is the canvas's first child. Counting the container's real children, rather than the
    // controller's own list, would reveal old tabs that were forgotten but not destroyed.
    const auto& tabs = s.canvasObject->Children()[0]->GetTransform().Find("Tabs")->GetGameObject().Children();
    const auto& pages = s.canvasObject->Children()[0]->GetTransform().Find("Pages")->GetGameObject().Children();
    EXPECT_EQ(tabs.size(), 2u) << "the first setup's tabs are gone";
    EXPECT_EQ(pages.size(), 2u) << "the first setup's pages are gone";
    for (const auto& t : tabs) EXPECT_NE(t->GetComponent<TabView>(), first);
    EXPECT_NE(c.Background(), firstBackground);

    struct Case {
        const char* what;
        TabNavigationConfiguration config;
        std::size_t tabs;
        int active;
    };
    TabNavigationConfiguration noPage = s.config;
    // One missing page refuses the whole configuration: the bar ends with no tabs, not with the
    // other two.
    noPage.tabs[1].content = nullptr;
    TabNavigationConfiguration noTab = s.config;
    noTab.tabPrefab = nullptr;
    TabNavigationConfiguration outside = s.config;
    outside.activeTabIndex = 5;
    // An index of 5 with three tabs is treated more mildly: the error is logged, but all three
    // tabs are built and tab 0 becomes active.
    const Case cases[] = {{"a page missing", noPage, 0, 0}, {"no tab template", noTab, 0, 0}, {"active outside", outside, 3, 0}};
    // The cases run on the same bar. The first begins with two tabs and must end with none, which
    // shows that a refused configuration still clears what was there before.
    for (const Case& k : cases) {
        // A new sink for each case makes the expected count exactly one error for each Setup.
        engine::CaptureLogSink log;
        c.Setup(k.config);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << k.what;
        EXPECT_EQ(c.Tabs().size(), k.tabs) << k.what;
        // A refused configuration has no pages, so there is no element to index.
        if (k.tabs > 0) {
            EXPECT_EQ(s.Shown(c)[static_cast<std::size_t>(k.active)], true) << k.what;
        }
    }
}

// An object view over the left half of a 200 x 100 screen, drawing layer 9 only.
struct ObjectViewScene : uitest::UiScene {
    ObjectViewScene() {
        auto& canvas = AddCanvas();
        // The two pairs are opposite corners with fractions on purpose. In x, 0.4 and 100.6 go to
        // the whole pixels 0 and 101, a width of 101; in y, 0.2 and 80 go to 0 and 80.
        view = &AddNode(canvas.GetGameObject(), "View", {0.4f, 0.2f}, {100.6f, 80.0f});
        view->AddComponent<::ui::RawImage>();
        auto& cameraObject = scenes.CreateObject("ViewCamera");
        cameraObject.GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
        camera = &cameraObject.AddComponent<render::Camera>();
        auto& containerObject = scenes.CreateObject("Stage");
        container = &containerObject.GetTransform();
        auto& hidden = scenes.CreateObject("OtherLayer");
        // At z = -1 this blue sprite stands between the camera at -10 and the stage at 0. If the
        // camera drew its layer, it would cover the red object and the pixel test would fail.
        hidden.GetTransform().SetLocalPosition({0.0f, 0.0f, -1.0f});
        auto& other = hidden.AddComponent<render::SpriteRenderer>();
        other.SetSize({40.0f, 40.0f});
        other.SetColor({0.0f, 0.0f, 1.0f, 1.0f});
        // The view is switched off before the renderer is added, so the renderer does not start
        // until a test switches it on. That leaves time to set its layer, camera, container and
        // template.
        view->SetActive(false);
        renderer = &view->AddComponent<UI3DObjectRenderer>();
        renderer->layer = 9;
        renderer->SetCamera(camera);
        renderer->SetContainer(container);
        renderer->Construct([this](const engine::Template& t, engine::Transform& parent) -> engine::GameObject& {
            auto& o = scenes.CreateObject(t.Name(), parent);
            // A position away from the origin lets the test see that Spawn resets it to zero.
            o.GetTransform().SetLocalPosition({3.0f, 4.0f, 5.0f});
            // The sprite sits on a child, so the object becomes visible only if its layer is
            // passed on to its children too.
            auto& child = scenes.CreateObject("Part", o.GetTransform());
            auto& sprite = child.AddComponent<render::SpriteRenderer>();
            sprite.SetSize({40.0f, 40.0f});
            sprite.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
            return o;
        });
    }
    engine::GameObject* view;
    render::Camera* camera;
    engine::Transform* container;
    UI3DObjectRenderer* renderer;
};

TEST(UI3DObjectRenderer, SpawnMakesATextureOfThePixelRectAndTheObjectOnItsLayerAtTheOrigin) {
    ObjectViewScene s;
    s.view->SetActive(true);
    EXPECT_FALSE(s.camera->Enabled()) << "the camera draws only when asked";
    // Switching the view on is not enough when there is no initial template and the container is
    // empty; the first Spawn makes the texture.
    EXPECT_FALSE(s.renderer->IsInitialized());
    const engine::Template item = Parse(R"({"name": "Chest"})", "Chest");
    engine::GameObject* shown = s.renderer->Spawn(item);
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(s.renderer->IsInitialized());
    EXPECT_EQ(s.renderer->Texture()->Width(), 101) << "corners on whole pixels (0 .. 101), not the raw width 100.2 cut to 100";
    EXPECT_EQ(s.renderer->Texture()->Height(), 80);
    EXPECT_EQ(s.renderer->Texture()->Descriptor().depthBits, 16);
    EXPECT_EQ(s.renderer->Texture()->Descriptor().antiAliasing, 2);
    EXPECT_EQ(s.camera->TargetTexture(), s.renderer->Texture());
    // The image on the view shares the texture's pixels instead of holding a copy, so a new render
    // shows without assigning it again.
    EXPECT_EQ(s.view->GetComponent<::ui::RawImage>()->Texture(), s.renderer->Texture()->Pixels());
    EXPECT_TRUE(s.camera->Draws(9));
    EXPECT_FALSE(s.camera->Draws(0));
    EXPECT_EQ(shown->GetTransform().LocalPosition(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(shown->Layer(), 9);
    EXPECT_EQ(shown->Children()[0]->Layer(), 9);
    const std::shared_ptr<render::RenderTexture> first = s.renderer->Texture();
    engine::GameObject* second = s.renderer->Spawn(item);
    // The last object is counted out after a frame, by which time its removal is complete.
    s.loop.RunFrame();
    EXPECT_EQ(s.container->ChildCount(), 1) << "a spawn despawns the last object";
    EXPECT_EQ(&s.container->GetChild(0).GetGameObject(), second);
    EXPECT_EQ(s.renderer->Texture(), first) << "the texture is made once";
}

TEST(UI3DObjectRenderer, RenderDrawsOneFrameOfTheLayerIntoTheTextureAndNeedsATexture) {
    ObjectViewScene s;
    s.view->SetActive(true);
    s.renderer->Render();
    EXPECT_FALSE(s.camera->Enabled()) << "no texture yet: nothing to draw into";
    const engine::Template item = Parse(R"({"name": "Chest"})", "Chest");
    engine::GameObject* shown = s.renderer->Spawn(item);
    // Render only switches the camera on. The drawing happens in the next Draw, after which the
    // camera is off again, so each picture has to be asked for.
    s.renderer->Render();
    EXPECT_TRUE(s.camera->Enabled());
    s.Draw();
    EXPECT_FALSE(s.camera->Enabled()) << "one frame, then off";
    const auto& pixels = *s.renderer->Texture()->Pixels();
    // The point (50, 40) is close to the middle of the 101 x 80 texture, where the 40 x 40 sprite
    // at the origin appears.
    const engine::Color c = pixels.GetPixel(50, 40);
    EXPECT_GT(c.r, 0.9f) << "the object's layer";
    EXPECT_LT(c.b, 0.1f) << "not the other layer";
    // The frame shows the texture where the view is, and not elsewhere.
    EXPECT_GT(s.frame->GetPixel(50, uitest::kHeight - 1 - 40).r, 0.9f);
    // The view ends at x = 101, so 150 lies outside it. The row is turned round because the frame
    // counts from the opposite edge: 100 - 1 - 40 = 59.
    EXPECT_LT(s.frame->GetPixel(150, uitest::kHeight - 1 - 40).r, 0.1f);
    // Without another Render the texture keeps the frame it has.
    shown->Children()[0]->GetComponent<render::SpriteRenderer>()->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    // The sprite is green by now, but no Render came before this Draw, so the texture must still
    // hold the red picture.
    s.Draw();
    EXPECT_GT(s.renderer->Texture()->Pixels()->GetPixel(50, 40).r, 0.9f);
    s.renderer->Render();
    s.Draw();
    EXPECT_GT(s.renderer->Texture()->Pixels()->GetPixel(50, 40).g, 0.9f);
}

TEST(UI3DObjectRenderer, StartShowsTheTemplateOrWhatTheContainerHoldsAndDestructionReleasesTheTexture) {
    {
        ObjectViewScene s;
        const engine::Template item = Parse(R"({"name": "Hero"})", "Hero");
        // Set while the view is inactive, because the renderer looks at it when it starts.
        s.renderer->initialTemplate = &item;
        s.view->SetActive(true);
        s.loop.RunFrame();
        ASSERT_NE(s.renderer->Shown(), nullptr);
        EXPECT_EQ(s.renderer->Shown()->Name(), "Hero");
    }
    ObjectViewScene s;
    // With no initial template, the renderer takes what the container already holds: it makes its
    // texture and moves the container and this object to layer 9.
    auto& held = s.scenes.CreateObject("Held", *s.container);
    s.view->SetActive(true);
    s.loop.RunFrame();
    EXPECT_TRUE(s.renderer->IsInitialized());
    EXPECT_EQ(held.Layer(), 9);
    EXPECT_EQ(s.container->GetGameObject().Layer(), 9);
    // A weak pointer does not keep the texture alive, so it can tell whether the renderer, the
    // camera and the image have all let go of it.
    std::weak_ptr<render::RenderTexture> texture = s.renderer->Texture();
    s.scenes.Destroy(*s.view);
    s.loop.RunFrame();
    EXPECT_EQ(s.camera->TargetTexture(), nullptr);
    EXPECT_TRUE(texture.expired()) << "the texture is released";
}

}  // namespace

namespace {

// The animation parts read their fields and links from templates, and a toaster's clip can end it
// by the wired name.
TEST(FrameworkComponents, AnimationPartsReadFromTemplatesAndTheToasterEndsByItsWiredName) {
    TabScene scene;  // the interface's and the framework's components, wired calls on
    const engine::Template panel = Parse(R"({"name": "Panel", "components": [
        {"class": "UI.RectTransform"},
        {"class": "UI.SimpleTransition", "fields": {"hiddenDelta": {"x": 0, "y": -400}, "showDuration": 0.5,
                                                   "hideDuration": 0.75, "hideOnAwake": true, "showEaseType": 5}},
        {"class": "UI.CanvasControllerTransitionData", "fields": {"contentCanvasGroup": {"ref": "Content"},
                                                                 "backgroundImage": {"ref": "Back"}}},
        {"class": "UI.ToasterView", "fields": {"contentContainer": {"ref": "Content"}}}],
      "children": [{"name": "Content", "components": [{"class": "UI.CanvasGroup"}]},
                   {"name": "Back", "components": [{"class": "UI.Image"}]}]})",
                                         "Panel");
    engine::GameObject& made = scene.instantiator.Instantiate(panel, nullptr);
    auto* slide = made.GetComponent<qb::ui::framework::SimpleTransition>();
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->hiddenDelta, (engine::Vector2{0.0f, -400.0f}));
    EXPECT_FLOAT_EQ(slide->showDuration, 0.5f);
    EXPECT_FLOAT_EQ(slide->HideDuration(), 0.75f);
    EXPECT_TRUE(slide->hideOnAwake);
    // The template gives the easing as a number, and 5 must read as OutQuad. Reordering the
    // enumeration would change the meaning of existing templates.
    EXPECT_EQ(slide->showEaseType, tween::Ease::OutQuad);
    auto* data = made.GetComponent<qb::ui::framework::CanvasControllerTransitionData>();
    ASSERT_NE(data, nullptr);
    EXPECT_NE(data->ContentCanvasGroup(), nullptr);
    // The template links a single image under backgroundImage, and the component offers it as a
    // list with one entry.
    ASSERT_EQ(data->BackgroundImages().size(), 1u);
    EXPECT_NE(data->BackgroundImages().front(), nullptr);
    auto* view = made.GetComponent<qb::ui::framework::ToasterView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ContentContainer()->GetGameObject().Name(), "Content");
    int ended = 0;
    view->DisposedCallback.AddListener([&ended] { ++ended; });
    // The method is looked up by the component's full name and its own name, the same two strings
    // a wired call carries. Renaming either breaks such calls without a compile error.
    const engine::ComponentMethods::Entry* dispose = scene.methods.Find(qb::ui::framework::ToasterView::FullName, "Dispose");
    ASSERT_NE(dispose, nullptr);
    // The null JSON value stands for a call without an argument. The result says the call was
    // carried out, and the counter then shows that the toaster ended once.
    EXPECT_TRUE(dispose->invoke(*view, nlohmann::json()));
    EXPECT_EQ(ended, 1);
}

}  // namespace

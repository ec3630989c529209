/*
 * Checks how templates written as JSON become live objects: references turn into component
 * pointers, wired events call registered methods, and nested templates are pulled in from a
 * library. A shared scene type registers the component classes and one test method, installs the
 * library lookup and captures the log. Its Make method parses a text and instantiates the result,
 * and the tests then inspect the objects or the logged errors. A bad reference still yields a
 * screen, while a bad nesting yields none.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "UiFixture.hpp"
#include "platform/engine/ComponentMethods.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UiComponents.hpp"

namespace {

using nlohmann::json;

// A component with a method the table registers, counting its calls and their arguments.
class Counter : public engine::Component {
public:
    int calls = 0;
    json lastArgs;
};

// The member order matters: the instantiator is built from the registry, so the registry has to be
// declared before it. The constructor body runs after all members exist, so the log sink is
// already in place during registration.
struct TemplateScene : uitest::UiScene {
    TemplateScene() {
        ui::RegisterComponents(registry);
        registry.Register<Counter>("Test.Counter");
        methods.Register<Counter>("Test.Counter", "Bump", std::function<void(Counter&, const json&)>([](Counter& c, const json& args) {
                                      ++c.calls;
                                      c.lastArgs = args;
                                  }));
        instantiator.SetMethods(&methods);
        // The lookup reads the map at the time of each call, so a test may add templates after the
        // scene is built. An unknown name gives an empty result instead of an error here.
        engine::Template::SetLibrary([this](const std::string& name) -> std::optional<json> {
            const auto it = library.find(name);
            if (it == library.end()) return std::nullopt;
            return json::parse(it->second);
        });
    }
    // The library is set for the whole program and its function holds this scene's address, so it
    // has to be replaced before the scene's map goes away.
    ~TemplateScene() { engine::Template::SetLibrary({}); }

    // Returns null only when Parse refuses the text, because Instantiate hands back a reference.
    // The name "screen" given to Parse is the one that shows up in the expected error texts.
    engine::GameObject* Make(const std::string& text) {
        const auto t = engine::Template::Parse(text, "screen");
        if (!t) return nullptr;
        return &instantiator.Instantiate(*t);
    }

    engine::ComponentRegistry registry;
    engine::ComponentMethods methods;
    engine::TemplateInstantiator instantiator{scenes, registry};
    std::map<std::string, std::string> library;
    engine::CaptureLogSink log;
};

// Reference paths start below the root, so it is "View/Content" and not "Screen/View/Content". The
// button refers to Logic, which is listed after it, so a reference may point forward. The tests
// fetch View, Ok and Logic as children 0, 1 and 2, so their order must stay.
constexpr const char* kScreen = R"({"name": "Screen", "components": [{"class": "UI.RectTransform"}],
  "children": [
    {"name": "View", "components": [
       {"class": "UI.RectTransform"},
       {"class": "UI.ScrollRect", "fields": {"content": {"ref": "View/Content"}, "vertical": true}}],
     "children": [{"name": "Content", "components": [{"class": "UI.RectTransform"}]}]},
    {"name": "Ok", "components": [
       {"class": "UI.RectTransform"}, {"class": "UI.Image"},
       {"class": "UI.Button", "fields": {"targetGraphic": {"ref": "Ok"},
          "onClick": [{"ref": "Logic", "method": "Bump", "args": {"from": "ok"}},
                      {"ref": "Logic", "method": "Explode"}]}}]},
    {"name": "Logic", "components": [{"class": "Test.Counter"}]}
  ]})";

TEST(TemplateLinks, ReferencesBecomeComponentsAndWiredEventsCallRegisteredMethodsOnly) {
    TemplateScene scene;
    engine::GameObject* screen = scene.Make(kScreen);
    ASSERT_NE(screen, nullptr);
    auto* view = screen->GetTransform().GetChild(0).GetGameObject().GetComponent<ui::ScrollRect>();
    auto& content = screen->GetTransform().GetChild(0).GetChild(0).GetGameObject();
    ASSERT_NE(view, nullptr);
    // The reference names an object, but the field receives the component of its own class on that
    // object, here the RectTransform. In the same way targetGraphic receives the Image.
    EXPECT_EQ(view->Content(), content.GetComponent<ui::RectTransform>());
    auto& ok = screen->GetTransform().GetChild(1).GetGameObject();
    auto* counter = screen->GetTransform().GetChild(2).GetGameObject().GetComponent<Counter>();
    EXPECT_EQ(ok.GetComponent<ui::Button>()->TargetGraphic(), ok.GetComponent<ui::Image>());
    EXPECT_TRUE(scene.log.Contains("\"Explode\", which no class registers", engine::LogLevel::Error));
    EXPECT_EQ(ok.GetComponent<ui::Button>()->onClick.ListenerCount(), 1u) << "only the registered call is wired";
    ok.GetComponent<ui::Button>()->Click();
    EXPECT_EQ(counter->calls, 1);
    EXPECT_EQ(counter->lastArgs, json({{"from", "ok"}}));
}

TEST(TemplateLinks, BadReferencesAreErrorsNamingTheTemplateAndLeaveTheField) {
    struct Case {
        const char* fields;
        const char* error;
    };
    // The three rows fail at different stages: no object at the path, an object that has only a
    // Counter and so no RectTransform, and a plain string where an object with "ref" is expected.
    const Case cases[] = {
        {R"({"content": {"ref": "Nowhere"}})", "refers to \"Nowhere\", which is not in the template"},
        {R"({"content": {"ref": "Logic"}})", "no component of the field's class"},
        {R"({"content": "View/Content"})", "is not a reference"},
    };
    for (const Case& c : cases) {
        TemplateScene scene;
        const std::string text = std::string(R"({"name": "Screen", "components": [{"class": "UI.RectTransform"},
            {"class": "UI.ScrollRect", "fields": )") + c.fields + R"(}],
            "children": [{"name": "Logic", "components": [{"class": "Test.Counter"}]}]})";
        engine::GameObject* screen = scene.Make(text);
        // A failed link does not refuse the template: the screen is still built and only the field
        // stays null.
        ASSERT_NE(screen, nullptr) << c.fields;
        EXPECT_EQ(screen->GetComponent<ui::ScrollRect>()->Content(), nullptr) << c.fields;
        EXPECT_TRUE(scene.log.Contains("Template \"screen\"", engine::LogLevel::Error)) << c.fields;
        EXPECT_TRUE(scene.log.Contains(c.error, engine::LogLevel::Error)) << c.fields;
    }
}

TEST(TemplateNesting, ANestedTemplateTakesTheNodesPlaceWithItsChangesAndCyclesAreRefused) {
    TemplateScene scene;
    scene.library["CommonButton"] = R"({"name": "Button", "components": [{"class": "UI.RectTransform"},
        {"class": "UI.Button", "fields": {"interactable": true}}],
      "children": [{"name": "Caption", "components": [{"class": "UI.RectTransform"},
        {"class": "UI.Label", "fields": {"text": "Button", "fontSize": 30}}]}]})";
    // Changes are keyed by a path inside the nested template and then by class, with "." for its
    // root. The second use has no changes and must come out as the library has it, which shows
    // that the first one's changes do not leak into it.
    engine::GameObject* screen = scene.Make(R"({"name": "Screen", "components": [{"class": "UI.RectTransform"}],
      "children": [{"template": "CommonButton", "name": "Accept",
                    "fields": {".": {"UI.Button": {"interactable": false}}, "Caption": {"UI.Label": {"text": "Accept"}}},
                    "children": [{"name": "Badge"}]},
                   {"template": "CommonButton"}]})");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Children().size(), 2u);
    const engine::GameObject& accept = *screen->Children()[0];
    EXPECT_EQ(accept.Name(), "Accept");
    EXPECT_FALSE(accept.GetComponent<ui::Button>()->interactable);
    const auto* caption = accept.Children()[0]->GetComponent<ui::Label>();
    EXPECT_EQ(caption->Text(), "Accept");
    EXPECT_FLOAT_EQ(caption->fontSize, 30.0f) << "fields not changed keep the nested template's";
    // Children given at the place of use go after the template's own, so Caption stays at index 0
    // and Badge is last.
    EXPECT_EQ(accept.Children().back()->Name(), "Badge");
    EXPECT_EQ(screen->Children()[1]->Name(), "Button");
    EXPECT_EQ(screen->Children()[1]->Children()[0]->GetComponent<ui::Label>()->Text(), "Button");

    // A cycle through two templates, a missing template and a path that is not there are refused.
    scene.library["A"] = R"({"name": "A", "children": [{"template": "B"}]})";
    scene.library["B"] = R"({"name": "B", "children": [{"template": "A"}]})";
    struct Case {
        const char* text;
        const char* error;
    };
    // Make returns null for these, so it is Parse that resolves nested templates and refuses them.
    // In the first row the text itself is "screen", it pulls in A, A pulls in B, and B asks for A
    // again. The last row shows that a change cannot add a component the node lacks.
    const Case cases[] = {
        {R"({"template": "A"})", "inside itself (screen > A > B > A)"},
        {R"({"children": [{"template": "Missing"}]})", "\"Missing\", which is not in the template library"},
        {R"({"template": "CommonButton", "fields": {"Nope": {"UI.Label": {}}}})", "names \"Nope\", which is not in"},
        {R"({"template": "CommonButton", "fields": {"Caption": {"UI.Image": {}}}})", "names the class \"UI.Image\""},
    };
    for (const Case& c : cases) {
        // The rows share one scene, so an error left from an earlier row could satisfy the check
        // of a later one.
        scene.log.Clear();
        EXPECT_EQ(scene.Make(c.text), nullptr) << c.text;
        EXPECT_TRUE(scene.log.Contains(c.error, engine::LogLevel::Error)) << c.text;
    }
}

}  // namespace

/*
 * Checks the path from a JSON template to live objects: Parse validates the text, the instantiator
 * builds the tree and creates components through the registry, their fields are filled in, an
 * injection callback runs, and only then do active objects wake. The fixture's registry knows one
 * component class, Mover, which notes these steps in order. Errors in a template's structure make
 * Parse return nothing, while an unknown class or a bad field shows up when the template is
 * instantiated.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "tests/platform/engine/SceneFixture.hpp"

namespace scenetest {
namespace {

using engine::LogLevel;
using nlohmann::json;

// A component with data fields and a note of what happened to it, in order.
struct Mover : engine::Component {
    // These defaults are what the tests expect whenever a template leaves a field out or gives it
    // the wrong kind.
    float speed = 1.0f;
    std::string label = "none";
    std::vector<std::string> events;
    // Notes whether the object was active at that moment, which shows that injection happens
    // before activation.
    void Inject() { events.push_back(std::string("inject, active ") + (GetGameObject().ActiveInHierarchy() ? "yes" : "no")); }

protected:
    void Awake() override { events.push_back("awake"); }
};

class Templates : public SceneFixture {
protected:
    engine::ComponentRegistry registry;
    int injected = 0;
    // Declared after the registry it is built with, since members are initialized in order. The
    // callback runs once for each created component, and the cast picks out the Movers.
    engine::TemplateInstantiator instantiator{*scenes, registry, [this](engine::Component& c) {
                                                  ++injected;
                                                  if (auto* m = dynamic_cast<Mover*>(&c)) m->Inject();
                                              }};
    void SetUp() override {
        // The current value is passed as the fallback, so a missing field changes nothing. A value
        // of the wrong kind makes the JSON library throw, and the instantiator reports that as an
        // error.
        registry.Register<Mover>("KQ.Test.Mover", [](Mover& m, const json& fields) {
            m.speed = fields.value("speed", m.speed);
            m.label = fields.value("label", m.label);
        });
        LoadEmpty();
    }
};

// Three Movers in all: on the root, on Muzzle and on the inactive Hidden. The root's class name
// carries an assembly suffix, which the lookup drops.
constexpr const char* Launcher = R"({
  "name": "Launcher", "layer": 6,
  "transform": { "position": {"x": 2, "y": 3}, "scale": {"x": 2, "y": 2, "z": 2} },
  "components": [ { "class": "KQ.Test.Mover, Game", "fields": { "speed": 4.5 } } ],
  "children": [
    { "name": "Muzzle", "transform": { "position": {"x": 1} },
      "components": [ { "class": "KQ.Test.Mover", "fields": { "label": "muzzle" } } ] },
    { "name": "Hidden", "active": false, "components": [ { "class": "KQ.Test.Mover" } ] }
  ]
})";

TEST_F(Templates, InstantiateATreeWithFieldsInjectedBeforeAwake) {
    const auto launcher = engine::Template::Parse(Launcher, "Launcher");
    ASSERT_TRUE(launcher);
    // The position given here replaces the template's (2,3), while its scale of 2 still applies.
    engine::GameObject& root = instantiator.Instantiate(*launcher, engine::Vector3{10, 0, 0}, {}, nullptr);

    EXPECT_EQ(root.Name(), "Launcher");
    EXPECT_EQ(root.Layer(), 6);
    auto* mover = root.GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->speed, 4.5f);
    EXPECT_EQ(mover->label, "none") << "a missing field keeps its default";
    // The tree is still inactive while components are injected, and Awake follows once it is
    // activated.
    EXPECT_EQ(mover->events, (std::vector<std::string>{"inject, active no", "awake"}));

    engine::Transform* muzzle = root.GetTransform().Find("Muzzle");
    ASSERT_NE(muzzle, nullptr);
    EXPECT_EQ(muzzle->GetGameObject().GetComponent<Mover>()->label, "muzzle");
    // The root's x of 10 plus the local 1 times the scale of 2 gives 12.
    EXPECT_EQ(muzzle->Position(), (engine::Vector3{12, 0, 0})) << "given world place, template scale";

    engine::Transform* hidden = root.GetTransform().Find("Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->GetGameObject().ActiveSelf());
    EXPECT_EQ(hidden->GetGameObject().GetComponent<Mover>()->events, (std::vector<std::string>{"inject, active no"}))
        << "injected, but an inactive object does not wake";
    EXPECT_EQ(injected, 3);

    // Each instance is a new tree.
    engine::GameObject& second = instantiator.Instantiate(*launcher, &root.GetTransform());
    EXPECT_NE(&second, &root);
    EXPECT_EQ(second.GetTransform().Parent(), &root.GetTransform());
    // The second tree injects its own three components, so the count goes from 3 to 6.
    EXPECT_EQ(injected, 6);
}

TEST_F(Templates, UnknownComponentClassesAreSkipped) {
    engine::CaptureLogSink sink;
    const auto t = engine::Template::Parse(R"({"name": "Odd", "components": [
        {"class": "KQ.Test.Missing"}, {"class": "KQ.Test.Mover", "fields": {"speed": 2}}]})",
                                           "Odd");
    ASSERT_TRUE(t);
    engine::GameObject& o = instantiator.Instantiate(*t);
    EXPECT_TRUE(sink.Contains("unknown component class \"KQ.Test.Missing\"", LogLevel::Error));
    // Skipping the unknown class does not stop the components after it from being created.
    ASSERT_EQ(o.Components().size(), 1u);
    EXPECT_EQ(o.GetComponent<Mover>()->speed, 2.0f);
}

TEST_F(Templates, FieldsOfTheWrongKindKeepDefaultsWithAnError) {
    engine::CaptureLogSink sink;
    const auto t = engine::Template::Parse(
        R"({"components": [{"class": "KQ.Test.Mover", "fields": {"speed": "fast"}}]})", "WrongField");
    ASSERT_TRUE(t);
    engine::GameObject& o = instantiator.Instantiate(*t);
    EXPECT_TRUE(sink.Contains("fields of \"KQ.Test.Mover\"", LogLevel::Error));
    // The component itself is still created, with the speed it started with.
    EXPECT_EQ(o.GetComponent<Mover>()->speed, 1.0f);
}

TEST_F(Templates, UnreadableTemplatesGiveAnErrorAndNothing) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Apart from the first two, each message gives the full path to the faulty value, with indices
    // for list entries, such as root.children[0].transform.position.x.
    const Case cases[] = {
        {R"({"name": "x",)", "not valid JSON"},
        {R"([1, 2])", "root is not an object"},
        {R"({"layer": "UI"})", "root.layer has the wrong kind"},
        {R"({"layer": 40})", "root.layer is outside 0..31"},
        {R"({"children": [{"transform": {"position": {"x": "far"}}}]})",
         "root.children[0].transform.position.x has the wrong kind"},
        {R"({"components": [{"fields": {}}]})", "root.components[0] names no class"},
        {R"({"components": {"class": "KQ.Test.Mover"}})", "root.components has the wrong kind"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // A new sink for each case, so that a message from an earlier case cannot satisfy the
        // check. Every error also has to name the template.
        engine::CaptureLogSink sink;
        EXPECT_FALSE(engine::Template::Parse(c.json, "Broken"));
        EXPECT_TRUE(sink.Contains(c.message, LogLevel::Error));
        EXPECT_TRUE(sink.Contains("\"Broken\"", LogLevel::Error));
    }
}

TEST_F(Templates, TheRegistryIsClosedAndIgnoresAssemblyNames) {
    EXPECT_TRUE(registry.Contains("KQ.Test.Mover"));
    // The part from the comma on is ignored; what is left has to match a registered name exactly,
    // so neither a short name nor a longer one is found.
    EXPECT_TRUE(registry.Contains("KQ.Test.Mover, Assembly-CSharp"));
    EXPECT_FALSE(registry.Contains("Mover"));
    EXPECT_FALSE(registry.Contains("KQ.Test.Mover2"));
    // Registering a class name a second time throws instead of replacing the first entry.
    EXPECT_THROW(registry.Register<Mover>("KQ.Test.Mover"), std::logic_error);
}

}  // namespace
}  // namespace scenetest

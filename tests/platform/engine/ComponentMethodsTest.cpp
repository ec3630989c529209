/*
 * Checks that component methods can be called by class name and method name. The fixture loads an
 * empty scene and fills a registry with handlers for Door and Bell, which record what reaches
 * them. The tests then look pairs up with Find, call one component with Invoke, or call every
 * matching component of an object with InvokeOnObject, which returns how many answered.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentMethods.hpp"
#include "tests/platform/engine/SceneFixture.hpp"

namespace scenetest {
namespace {

using nlohmann::json;

struct Door : engine::Component {
    int opened = 0;
    std::vector<json> calls;
    void Open() { ++opened; }
};
struct Bell : engine::Component {
    std::vector<json> rings;
};
// Has no registration of its own, so it can answer Ring only through its base class.
struct LoudBell : Bell {};

class ComponentMethodsTest : public SceneFixture {
protected:
    engine::ComponentMethods methods;
    void SetUp() override {
        LoadEmpty();
        methods.Register<Door>("KQ.Test.Door", "Open", &Door::Open);
        methods.Register<Door>("KQ.Test.Door", "Knock",
                               std::function<void(Door&, const json&)>([](Door& d, const json& a) { d.calls.push_back(a); }));
        methods.Register<Bell>("KQ.Test.Bell", "Ring",
                               std::function<void(Bell&, const json&)>([](Bell& b, const json& a) { b.rings.push_back(a); }));
    }
};

TEST_F(ComponentMethodsTest, FindsOnlyRegisteredPairs) {
    EXPECT_NE(methods.Find("KQ.Test.Door", "Open"), nullptr);
    // The part after the comma is ignored, so an assembly-qualified class name finds the same
    // entry.
    EXPECT_NE(methods.Find("KQ.Test.Door, Assembly-CSharp", "Open"), nullptr);
    EXPECT_EQ(methods.Find("KQ.Test.Door", "Ring"), nullptr);
    EXPECT_EQ(methods.Find("KQ.Test.Bell", "Open"), nullptr);
    EXPECT_TRUE(methods.HasMethod("Ring"));
    EXPECT_FALSE(methods.HasMethod("Destroy"));
    // Registering a pair twice throws instead of replacing the first handler.
    EXPECT_THROW(methods.Register<Door>("KQ.Test.Door", "Open", &Door::Open), std::logic_error);
}

TEST_F(ComponentMethodsTest, InvokesByClassOnTheComponentsThatHaveIt) {
    engine::GameObject& o = scenes->CreateObject("o", scenes->GetSceneByName("main"));
    Door& door = o.AddComponent<Door>();
    Bell& bell = o.AddComponent<Bell>();
    LoudBell& loud = o.AddComponent<LoudBell>();

    // Bell and LoudBell answer, which makes 2; Door has no Ring and is passed over.
    EXPECT_EQ(methods.InvokeOnObject(o, "Ring", json{{"times", 2}}), 2u);  // the subclass answers too
    ASSERT_EQ(bell.rings.size(), 1u);
    EXPECT_EQ(bell.rings[0]["times"], 2);
    EXPECT_EQ(loud.rings.size(), 1u);
    EXPECT_TRUE(door.calls.empty());

    EXPECT_TRUE(methods.Invoke(door, "Open", nullptr));
    EXPECT_EQ(door.opened, 1);
    EXPECT_FALSE(methods.Invoke(bell, "Open", nullptr));  // not a method of its class
    // An unknown name is not an error: nothing is called and the count is 0.
    EXPECT_EQ(methods.InvokeOnObject(o, "Unregistered", nullptr), 0u);
    EXPECT_EQ(door.opened, 1);
}

}  // namespace
}  // namespace scenetest

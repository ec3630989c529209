/*
 * Checks how pooled scene objects are built, handed out and taken back. A template factory makes
 * objects by name, the view factory places them under a named group and picks out the wanted
 * component, and the pool keeps them inactive in that group between uses. The small scene shared
 * by the factory and pool tests has its level loaded before objects are made, and a count of built
 * objects tells reuse from new creation. The last test stands apart and reads pool settings from
 * JSON.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/serialization/MemoryPoolSettingsRecord.hpp"
#include "level/headless/INamedTemplateFactory.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "presentation/views/GameObjectsPool.hpp"
#include "presentation/views/GenericViewFactory.hpp"

namespace {

namespace bs = kq::qb::bubbleshooter;
using engine::Quaternion;
using engine::Vector3;

// Empty on purpose: the tests need a component type that one template has and the other lacks.
class Marker final : public engine::Component {};

// "Burst" is an object with a Marker; "Bare" has none; any other name is no template.
class Templates final : public bs::INamedTemplateFactory {
public:
    explicit Templates(engine::SceneManager& scenes) : scenes_(scenes) {}
    engine::GameObject* Instantiate(const std::string& name, Vector3 position, Quaternion rotation,
                                    engine::Transform* parent) override {
        // Unknown names are turned away before an object is created, so a failed request leaves
        // nothing behind in the scene.
        if (name != "Burst" && name != "Bare") return nullptr;
        engine::GameObject& object = parent ? scenes_.CreateObject(name, *parent) : scenes_.CreateObject(name);
        object.GetTransform().SetPositionAndRotation(position, rotation);
        if (name == "Burst") object.AddComponent<Marker>();
        ++made;
        return &object;
    }
    int made = 0;

private:
    engine::SceneManager& scenes_;
};

// The members are built in the order they need each other: the loop before the scenes that run on
// it, and the scenes before the templates that create objects in them. The log sink comes first
// and so covers the setup too.
struct PoolScene {
    PoolScene() {
        scenes.RegisterScene("level", 0, {});
        scenes.LoadScene("level", engine::LoadSceneMode::Additive);
        loop.RunFrame();
    }
    // Looks at the scene's roots, where the groups live, so pooled instances below a group are not
    // counted. The comparison adds 1 for a match and 0 otherwise.
    int GroupsNamed(const std::string& name) const {
        int count = 0;
        for (engine::GameObject* root : scenes.GetActiveScene().GetRootGameObjects()) count += root->Name() == name;
        return count;
    }
    engine::CaptureLogSink log;
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    Templates templates{scenes};
};

TEST(GenericViewFactory, PlacesInstancesUnderTheNamedGroupMakingItOnce) {
    PoolScene s;
    engine::GameObject& existing = s.scenes.CreateObject("BubbleMatchPool");
    bs::GenericViewFactory<Marker> intoExisting("Burst", "BubbleMatchPool", s.templates, s.scenes);
    bs::GenericViewFactory<Marker> intoNew("Burst", "BubbleBurstPool", s.templates, s.scenes);
    bs::GenericViewFactory<Marker> noGroup("Burst", std::nullopt, s.templates, s.scenes);

    Marker* a = intoExisting.Create();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetTransform().Parent(), &existing.GetTransform());
    EXPECT_EQ(s.GroupsNamed("BubbleMatchPool"), 1);

    Marker* b = intoNew.Create();
    Marker* c = intoNew.Create();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(s.GroupsNamed("BubbleBurstPool"), 1);
    EXPECT_EQ(b->GetTransform().Parent(), c->GetTransform().Parent());
    EXPECT_EQ(b->GetTransform().Parent()->GetGameObject().Name(), "BubbleBurstPool");

    Marker* d = noGroup.Create();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetTransform().Parent(), nullptr);

    // A factory for Transform works with the Bare template, since an object has a transform
    // without having a Marker. The next test asks the same template for a Marker and gets null.
    bs::GenericViewFactory<engine::Transform> plain("Bare", "Plain", s.templates, s.scenes);
    engine::Transform* t = plain.Create();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetGameObject().Name(), "Bare");
}

// Both failures return null, so the logged message is what tells a missing template from a
// template without the component.
TEST(GenericViewFactory, MissingTemplateOrComponentGivesNoneAndSaysWhy) {
    PoolScene s;
    bs::GenericViewFactory<Marker> missing("Nowhere", "G", s.templates, s.scenes);
    EXPECT_EQ(missing.Create(), nullptr);
    EXPECT_TRUE(s.log.Contains("no template \"Nowhere\"", engine::LogLevel::Error));
    bs::GenericViewFactory<Marker> wrong("Bare", "G", s.templates, s.scenes);
    EXPECT_EQ(wrong.Create(), nullptr);
    EXPECT_TRUE(s.log.Contains("\"Bare\" has no component", engine::LogLevel::Error));
}

TEST(GameObjectsPool, SpawnResetsPlaceScaleAndRotationAndReturnGoesHomeInactive) {
    PoolScene s;
    using Pool = bs::GameObjectsPool<Marker>;
    // An initial size of 2 builds two objects at once, before the first spawn, and they wait
    // inactive under the group.
    auto pool = di::MakePool<Pool>(di::MemoryPoolSettings{2, 10, di::PoolExpandMethods::OneAtATime},
                                   bs::GenericViewFactory<Marker>("Burst", "BurstPool", s.templates, s.scenes));
    EXPECT_EQ(s.templates.made, 2);
    // The group is the newest root at this point, because the instances were created beneath it,
    // so it is the last in the list.
    engine::GameObject& group = s.scenes.GetActiveScene().GetRootGameObjects().back()->GetTransform().GetGameObject();
    ASSERT_EQ(group.Name(), "BurstPool");
    for (const auto& child : group.Children()) EXPECT_FALSE(child->ActiveSelf());

    // The offset and scale make world and local values differ. Were the spawn position taken as
    // local, x would come out as 10 + 3 * 1 = 13 and not 1.
    engine::GameObject& holder = s.scenes.CreateObject("Holder");
    holder.GetTransform().SetPosition({10, 0, 0});
    holder.GetTransform().SetLocalScale({3, 3, 3});

    Marker& item = pool->Spawn(Vector3{1, 2, 3}, &holder.GetTransform());
    engine::Transform& t = item.GetTransform();
    EXPECT_TRUE(item.GetGameObject().ActiveSelf());
    EXPECT_EQ(t.Parent(), &holder.GetTransform());
    EXPECT_FLOAT_EQ(t.Position().x, 1.0f);
    EXPECT_FLOAT_EQ(t.Position().z, 3.0f);
    EXPECT_EQ(t.LocalScale(), Vector3::One());

    // Whatever it looked like when it came back, the next spawn starts it afresh.
    t.SetLocalScale({5, 5, 5});
    t.SetRotation(Quaternion::Euler({0, 90, 0}));
    pool->Despawn(item);
    EXPECT_FALSE(item.GetGameObject().ActiveSelf());
    EXPECT_EQ(t.Parent(), &group.GetTransform());

    Marker& again = pool->Spawn(Vector3{4, 5, 6}, nullptr);
    // Two objects are idle here, and the one returned last is handed out first. That makes the
    // resets below meaningful, as this is the object that was scaled and turned.
    EXPECT_EQ(&again, &item);
    EXPECT_EQ(again.GetTransform().Parent(), nullptr);
    EXPECT_EQ(again.GetTransform().LocalScale(), Vector3::One());
    EXPECT_EQ(again.GetTransform().Rotation(), Quaternion::Identity());
    EXPECT_FLOAT_EQ(again.GetTransform().Position().y, 5.0f);
    EXPECT_EQ(s.templates.made, 2);
}

// An idle object can be destroyed by the scene without the pool being told. The pool must notice
// at the next spawn, drop the dead entry and build another.
TEST(GameObjectsPool, ItemsFreedElsewhereAreDroppedNotHandedOut) {
    PoolScene s;
    auto pool = di::MakePool<bs::GameObjectsPool<Marker>>(
        di::MemoryPoolSettings{1, 10, di::PoolExpandMethods::OneAtATime},
        bs::GenericViewFactory<Marker>("Burst", "BurstPool", s.templates, s.scenes));
    Marker& first = pool->Spawn(Vector3{}, nullptr);
    pool->Despawn(first);
    s.scenes.Destroy(first.GetGameObject());
    // Destruction takes effect as the frame runs, so without it the object might still count as
    // alive at the next spawn.
    s.loop.RunFrame();
    Marker& fresh = pool->Spawn(Vector3{}, nullptr);
    // Counts are checked and not addresses, since a new object may land in the freed one's memory.
    // Two were built in total, yet the pool holds one.
    EXPECT_EQ(s.templates.made, 2);
    EXPECT_EQ(pool->NumTotal(), 1u);
    EXPECT_TRUE(fresh.GetGameObject().ActiveSelf());
}

TEST(MemoryPoolSettingsRecord, ReadsTheThreeMembersAndKeepsDefaultsForMissingOnes) {
    const auto full = kq::lib::serialization::JsonRecord::FromJson<di::MemoryPoolSettings>(
        R"({"InitialSize": 4, "MaxSize": 16, "ExpandMethod": 1})");
    ASSERT_TRUE(full);
    EXPECT_EQ(*full, (di::MemoryPoolSettings{4, 16, di::PoolExpandMethods::Doubling}));
    const auto partial = kq::lib::serialization::JsonRecord::FromJson<di::MemoryPoolSettings>(R"({"ExpandMethod": 2})");
    ASSERT_TRUE(partial);
    // The missing maximum is compared with that of a default-made settings object, so the test
    // holds if the default changes.
    EXPECT_EQ(*partial, (di::MemoryPoolSettings{0, di::MemoryPoolSettings{}.MaxSize, di::PoolExpandMethods::Disabled}));
    engine::CaptureLogSink log;
    // Text where a number belongs fails the whole read, in contrast to a missing member, which
    // falls back to its default.
    EXPECT_FALSE(kq::lib::serialization::JsonRecord::FromJson<di::MemoryPoolSettings>(R"({"InitialSize": "four"})"));
}

}  // namespace

/*
 * Checks game objects inside one loaded scene: transforms, sibling order, activation, component
 * hooks, searches, layers, routines and instance ids. Each test loads an empty scene first, builds
 * a small hierarchy and then either reads values back directly or compares the shared log after
 * running frames. Activation hooks are logged at once, while Start, Update and the end of
 * destroyed objects wait for a frame, so where a test clears the log decides what its next
 * comparison covers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/Log.hpp"
#include "tests/platform/engine/SceneFixture.hpp"

namespace scenetest {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Compares each axis within 0.0001, because float rotations do not give exact zeros: the cosine of
// a quarter turn comes out as a tiny non-zero number.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

using SceneObjects = SceneFixture;

TEST_F(SceneObjects, WorldTransformsFollowTheHierarchy) {
    LoadEmpty();
    struct Case {
        const char* what;
        Vector3 parentPosition;
        float parentDegrees;
        Vector3 parentScale;
        Vector3 childLocal;
        Vector3 expectedWorld;
    };
    // A child's world place is its local one scaled, then turned, then moved by the parent. In
    // "turn, scale, move", (1,0,1) scaled by 2 is (2,0,2), a quarter turn about z makes it
    // (0,2,2), and adding (5,5,0) gives (5,7,2).
    const Case cases[] = {
        {"translation only", {1, 2, 3}, 0, {1, 1, 1}, {1, 0, 0}, {2, 2, 3}},
        {"scale then translate", {1, 0, 0}, 0, {2, 3, 1}, {1, 1, 0}, {3, 3, 0}},
        {"quarter turn", {0, 0, 0}, 90, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        {"turn, scale, move", {5, 5, 0}, 90, {2, 2, 2}, {1, 0, 1}, {5, 7, 2}},
        {"half turn", {0, 1, 0}, 180, {1, 1, 1}, {2, 0, 0}, {-2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& parent = scenes->CreateObject("parent");
        parent.GetTransform().SetLocalPosition(c.parentPosition);
        parent.GetTransform().SetLocalRotation(Quaternion::AngleAxisZ(c.parentDegrees));
        parent.GetTransform().SetLocalScale(c.parentScale);
        GameObject& child = scenes->CreateObject("child", parent.GetTransform());
        child.GetTransform().SetLocalPosition(c.childLocal);
        ExpectNear(child.GetTransform().Position(), c.expectedWorld);
        ExpectNear(parent.GetTransform().InverseTransformPoint(c.expectedWorld), c.childLocal);

        // Setting the world position writes the local one back.
        child.GetTransform().SetPosition(c.parentPosition);
        // The parent's own position is the origin of its local space, whatever its turn or scale.
        ExpectNear(child.GetTransform().LocalPosition(), {0, 0, 0});
        // A grandchild composes both levels.
        GameObject& grandchild = scenes->CreateObject("grandchild", child.GetTransform());
        // The child now sits at the parent's origin with no turn or scale of its own, so the same
        // local position has to give the same world position one level deeper.
        grandchild.GetTransform().SetLocalPosition(c.childLocal);
        ExpectNear(grandchild.GetTransform().Position(), c.expectedWorld);
        // Removes this case's tree at once, without a frame, before the next case builds its own.
        scenes->DestroyImmediate(parent);
    }
}

TEST_F(SceneObjects, ReparentingKeepsWorldValuesOrLocalOnes) {
    LoadEmpty();
    GameObject& a = scenes->CreateObject("a");
    a.GetTransform().SetLocalPosition({10, 0, 0});
    a.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& b = scenes->CreateObject("b");
    b.GetTransform().SetLocalPosition({12, 4, 0});

    // By default the world values are kept and the local ones recomputed against a: (12-10)/2 = 1
    // and 4/2 = 2 for the position, 1/2 = 0.5 for the scale.
    b.GetTransform().SetParent(&a.GetTransform());
    ExpectNear(b.GetTransform().Position(), {12, 4, 0});
    ExpectNear(b.GetTransform().LocalPosition(), {1, 2, 0});
    ExpectNear(b.GetTransform().LocalScale(), {0.5f, 0.5f, 0.5f});
    EXPECT_EQ(a.GetTransform().ChildCount(), 1);
    EXPECT_EQ(a.GetTransform().Find("b"), &b.GetTransform());

    // With false the local values are kept instead, so the old local (1,2,0) is now read as a
    // world position and the object jumps.
    b.GetTransform().SetParent(nullptr, false);
    ExpectNear(b.GetTransform().Position(), {1, 2, 0});

    // Refused: a parent inside the object's own subtree.
    engine::CaptureLogSink sink;
    // b goes back under a first, so that the next call would close a loop. The refusal logs an
    // error and leaves a as a root.
    b.GetTransform().SetParent(&a.GetTransform());
    a.GetTransform().SetParent(&b.GetTransform());
    EXPECT_TRUE(sink.Contains("own descendant", engine::LogLevel::Error));
    EXPECT_EQ(a.GetTransform().Parent(), nullptr);
}

TEST_F(SceneObjects, SiblingIndicesMoveAnObjectAmongItsSiblingsOrTheScenesRoots) {
    LoadEmpty();
    GameObject& parent = scenes->CreateObject("parent");
    for (const char* name : {"a", "b", "c", "d"}) scenes->CreateObject(name, parent.GetTransform());
    // Joins the children's names in sibling order. The names are single letters, so a letter's
    // place in the string is also its sibling index.
    const auto order = [&] {
        std::string names;
        for (const auto& child : parent.Children()) names += child->Name();
        return names;
    };
    struct Case {
        const char* name;
        int index;
        const char* after;
    };
    // Each case starts from the order the one before left.
    const Case cases[] = {{"c", 0, "cabd"}, {"c", 0, "cabd"}, {"a", 99, "cbda"}, {"b", -3, "bcda"}, {"d", 1, "bdca"}, {"b", 3, "dcab"}};
    // The object is taken out first and then inserted, with the index clamped to the valid range.
    // Moving "a" to 99 in "cabd" leaves "cbd" and appends it, giving "cbda"; -3 counts as 0; "d"
    // to 1 in "bcda" gives "bdca".
    for (const Case& c : cases) {
        Transform* t = parent.GetTransform().Find(c.name);
        t->SetSiblingIndex(c.index);
        EXPECT_EQ(order(), c.after) << c.name << " to " << c.index;
        // The reported index is the clamped one: "a" sent to 99 reads back as 3.
        EXPECT_EQ(t->GetSiblingIndex(), static_cast<int>(std::string(c.after).find(c.name)));
    }
    GameObject& other = scenes->CreateObject("other");
    other.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(other.GetTransform().GetSiblingIndex(), 0) << "roots are siblings too";
    EXPECT_EQ(parent.GetTransform().GetSiblingIndex(), 1);
}

TEST_F(SceneObjects, HooksFollowActivationAndDestruction) {
    LoadEmpty();
    GameObject& parent = scenes->CreateObject("parent");
    GameObject& child = scenes->CreateObject("child", parent.GetTransform());
    // Deactivated before the components are added, so that their Awake is held back until the
    // parent is activated again.
    parent.SetActive(false);
    auto& p = parent.AddComponent<HookRecorder>(log, "p");
    child.AddComponent<HookRecorder>(log, "c");
    EXPECT_TRUE(log.empty()) << "nothing wakes on an inactive object";

    parent.SetActive(true);
    // Activation walks from the parent down and finishes Awake and OnEnable of one component
    // before it goes on to the next.
    EXPECT_EQ(log, (Log{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    log.clear();

    loop.RunFrame();
    EXPECT_EQ(log, (Log{"p.Start", "p.Update", "c.Start", "c.Update"}));
    log.clear();

    child.SetActive(false);
    loop.RunFrame();
    // OnDisable was logged by SetActive itself, before the frame ran; the frame then updates the
    // parent alone.
    EXPECT_EQ(log, (Log{"c.OnDisable", "p.Update"}));
    log.clear();

    // This disables one component, not its object, so the child below can still become active and
    // update.
    p.SetEnabled(false);
    child.SetActive(true);
    loop.RunFrame();
    // The child's Start is not repeated either: a component that comes back goes straight on to
    // Update.
    EXPECT_EQ(log, (Log{"p.OnDisable", "c.OnEnable", "c.Update"})) << "Awake runs once only";
    log.clear();

    // A handle that tests true while the object exists and false once it has been destroyed.
    auto parentRef = parent.Ref();
    scenes->Destroy(parent);
    EXPECT_TRUE(log.empty()) << "destruction waits for the end of the frame";
    EXPECT_TRUE(parentRef);
    loop.RunFrame();
    // The object still gets a full frame before it ends. p logs no OnDisable because it was
    // already disabled, and the child's OnDisable comes before either OnDestroy.
    EXPECT_EQ(log, (Log{"c.Update", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(parentRef);
}

// Components with only some of the frame hooks: the walks leave out a class's missing hooks, never a
// hook it has (also one it inherits), nor the Start of a component that has no Update.
class StartOnly : public engine::Component {
public:
    // The log and the name are protected so that the classes below can write their own hooks with
    // the same prefix.
    StartOnly(Log& log, std::string name) : log_(&log), name_(std::move(name)) {}

protected:
    void Start() override { log_->push_back(name_ + ".Start"); }
    Log* log_;
    std::string name_;
};

class LateOnly : public StartOnly {
public:
    using StartOnly::StartOnly;

protected:
    void LateUpdate() override { log_->push_back(name_ + ".Late"); }
};

class UpdateOnly : public StartOnly {
public:
    using StartOnly::StartOnly;

protected:
    void Update() override { log_->push_back(name_ + ".Update"); }
};

// Declares no hook of its own. It covers the case where Update is found through a base class,
// which a check of the class's own members would miss.
class InheritsUpdate final : public UpdateOnly {
public:
    using UpdateOnly::UpdateOnly;
};

TEST_F(SceneObjects, FrameHooksRunForTheClassesThatHaveThem) {
    LoadEmpty();
    GameObject& o = scenes->CreateObject("o");
    o.AddComponent<StartOnly>(log, "s");
    auto& late = o.AddComponent<LateOnly>(log, "l");
    o.AddComponent<InheritsUpdate>(log, "i");
    GameObject& child = scenes->CreateObject("child", o.GetTransform());
    auto& update = child.AddComponent<UpdateOnly>(log, "u");
    update.SetEnabled(false);  // not started until it is enabled

    loop.RunFrame();
    // Start runs just before the component's own first Update within one walk over the objects,
    // and LateUpdate follows in a later walk. That is why l.Late comes after i.Update although l
    // was added before i.
    EXPECT_EQ(log, (Log{"s.Start", "l.Start", "i.Start", "i.Update", "l.Late"}));
    log.clear();

    for (int frame = 0; frame < 2; ++frame) loop.RunFrame();
    EXPECT_EQ(log, (Log{"i.Update", "l.Late", "i.Update", "l.Late"}));
    log.clear();

    update.SetEnabled(true);
    late.SetEnabled(false);
    loop.RunFrame();
    // u was disabled until now, so its Start comes in its first enabled frame, directly before its
    // first Update.
    EXPECT_EQ(log, (Log{"i.Update", "u.Start", "u.Update"}));
    log.clear();

    late.SetEnabled(true);
    o.AddComponent<StartOnly>(log, "t");  // made between frames: started in the next frame, in order
    loop.RunFrame();
    // t sits on the parent object, so its Start falls between i and the child's u, not at the end.
    // l was started in the first frame and does not start again.
    EXPECT_EQ(log, (Log{"i.Update", "t.Start", "u.Update", "l.Late"}));
}

TEST_F(SceneObjects, DestroyingAComponentLeavesItsObject) {
    LoadEmpty();
    GameObject& o = scenes->CreateObject("o");
    auto& first = o.AddComponent<HookRecorder>(log, "a");
    o.AddComponent<HookRecorder>(log, "b").logFrames = false;
    // Start and Update are silenced on both components, so the log can show the end of the first
    // one alone.
    first.logFrames = false;
    auto ref = first.Ref<HookRecorder>();
    // Drops the Awake and OnEnable lines that adding the components wrote.
    log.clear();
    scenes->Destroy(first);
    loop.RunFrame();
    EXPECT_EQ(log, (Log{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.Components().size(), 1u);
    // The search now gives the second component, which moved up to the first place in the list.
    EXPECT_EQ(o.GetComponent<HookRecorder>(), o.Components()[0]);
}

TEST_F(SceneObjects, ComponentSearchesInChildrenAndParents) {
    LoadEmpty();
    struct Marker : engine::Component {};
    GameObject& root = scenes->CreateObject("root");
    GameObject& a = scenes->CreateObject("a", root.GetTransform());
    GameObject& b = scenes->CreateObject("b", root.GetTransform());
    GameObject& deep = scenes->CreateObject("deep", a.GetTransform());
    auto& onDeep = deep.AddComponent<Marker>();
    auto& onB = b.AddComponent<Marker>();

    // deep lies two levels down and b only one, yet a's whole subtree is searched before b.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &onDeep) << "depth first, children in order";
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &onB) << "inactive subtrees are skipped";
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &onDeep);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);
    // deep itself is inactive because a is, hence the true. The search starts at the object's own
    // components, not at its parent.
    EXPECT_EQ(deep.GetComponentInParent<Marker>(true), &onDeep);
    // Asking for the base class also finds a derived component.
    EXPECT_EQ(b.GetComponentInParent<engine::Component>(), &onB);
    // Neither a nor root holds a Marker, and the one on deep does not count because the search
    // goes upwards.
    EXPECT_EQ(a.GetComponentInParent<Marker>(), nullptr);
}

TEST_F(SceneObjects, LayersOutsideTheRangeAreRefused) {
    LoadEmpty();
    engine::CaptureLogSink sink;
    GameObject& o = scenes->CreateObject("o");
    o.SetLayer(31);
    o.SetLayer(32);
    o.SetLayer(-1);
    // 31 is the highest layer. The refused calls, 32 and -1, leave it in place and log one error
    // each.
    EXPECT_EQ(o.Layer(), 31);
    EXPECT_EQ(sink.Count(engine::LogLevel::Error), 2u);
}

// Counts one per resumption and has no end of its own, so it must be stopped from outside. The
// counter is held by reference and has to outlive the routine.
engine::Routine CountFrames(int& frames) {
    for (;;) {
        co_await engine::NextFrame{};
        ++frames;
    }
}

TEST_F(SceneObjects, RoutinesEndWhenTheirObjectIsDeactivated) {
    LoadEmpty();
    GameObject& o = scenes->CreateObject("o");
    auto& c = o.AddComponent<HookRecorder>(log, "r");
    c.logFrames = false;
    int frames = 0;
    c.StartRoutine(CountFrames(frames));
    loop.RunFrames(3);
    EXPECT_EQ(frames, 3);
    // Deactivating ends the routine for good: activating the object again does not pick it up, so
    // the count stays at 3 through three more frames.
    o.SetActive(false);
    o.SetActive(true);
    loop.RunFrames(3);
    EXPECT_EQ(frames, 3);
}

}  // namespace
}  // namespace scenetest

namespace scenetest {
namespace {

TEST_F(SceneFixture, InstanceIdsAreNegativeUniqueAndCountDownInOrderOfCreation) {
    LoadEmpty();
    GameObject& first = scenes->CreateObject("first");
    GameObject& child = scenes->CreateObject("child", first.GetTransform());
    GameObject& third = scenes->CreateObject("third");
    EXPECT_LT(first.InstanceId(), 0);
    // Ids are compared with the first one, not with fixed numbers, so the test does not depend on
    // where the count starts.
    EXPECT_EQ(child.InstanceId(), first.InstanceId() - 1);
    EXPECT_EQ(third.InstanceId(), first.InstanceId() - 2);
    const int kept = first.InstanceId();
    scenes->Destroy(child);
    loop.RunFrame();
    // The destroyed child had the id kept - 1 and the third object kept - 2, so the next new one
    // is kept - 3.
    EXPECT_EQ(scenes->CreateObject("after").InstanceId(), kept - 3);  // never reused
}

}  // namespace
}  // namespace scenetest

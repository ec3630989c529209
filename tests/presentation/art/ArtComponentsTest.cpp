/*
 * Checks that the art components can be built from template data: registered names are looked up,
 * JSON templates are instantiated into the fixture's scene, and fields and linked objects are
 * compared with what the text says. Links are written as paths relative to the object that holds
 * the component, and FindByPath serves both the tests and as a subject with its own edge cases.
 * Some tests then run a frame or call a method to see the linked components act together. The
 * registry has to be filled before anything is instantiated, and a log sink has to exist before
 * the step whose messages it counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "presentation/art/ArtComponents.hpp"
#include "presentation/art/CreateTilingMesh.hpp"
#include "presentation/art/Follow.hpp"
#include "presentation/art/IKGrounder.hpp"
#include "presentation/art/IKUpVecPosition.hpp"
#include "presentation/art/ShowMeshStats.hpp"
#include "presentation/art/SimpleTwoBoneIK.hpp"
#include "presentation/art/TestDoobering.hpp"
#include "presentation/art/TwoBoneIK.hpp"
#include "tests/presentation/art/RigFixture.hpp"

namespace arttest {
namespace {

using namespace kq::art;

// A character whose arm reaches for an anchor, weighted by a grounder, and the other art
// components with their fields.
constexpr const char* Character = R"({
  "name": "Character",
  "children": [
    { "name": "Rig", "children": [
      { "name": "Shoulder", "children": [
        { "name": "Elbow", "transform": { "position": {"z": 1} }, "children": [
          { "name": "Hand", "transform": { "position": {"z": 1} } } ] } ] } ] },
    { "name": "Anchor", "transform": { "position": {"z": 1.5} } },
    { "name": "Pole", "transform": { "position": {"y": 1, "z": 0.75} } },
    { "name": "Ground", "components": [ { "class": "IKGrounder",
        "fields": { "position": {"z": 1.5}, "innerRadius": 0.2, "outerRadius": 1 } } ] },
    { "name": "Arm", "components": [ { "class": "SimpleTwoBoneIK", "fields": {
        "start": "../Rig/Shoulder", "mid": "../Rig/Shoulder/Elbow", "end": "../Rig/Shoulder/Elbow/Hand",
        "upVec": "../Pole", "handle": "../Anchor", "weightDriver": "../Ground",
        "startDefaultRotation": {"x": 0, "y": 0, "z": 0}, "midDefaultRotation": {"x": 0, "y": 0, "z": 0},
        "endMatchesHandleRotation": true } } ] },
    { "name": "Leg", "components": [ { "class": "TwoBoneIK", "fields": {
        "boneChain": ["../Rig/Shoulder", "../Rig/Shoulder/Elbow", "../Rig/Shoulder/Elbow/Hand"],
        "endEffector": "../Anchor", "upVector": "../Pole", "solutionAxis": 3, "sign": 1, "mirror": true,
        "_weight": 0.25 } } ] },
    { "name": "Knee", "components": [ { "class": "IKUpVecPosition", "fields": {
        "boneChain": ["../Rig/Shoulder", "../Rig/Shoulder/Elbow", "../Rig/Shoulder/Elbow/Hand"], "offset": 0.5 } } ] },
    { "name": "Follower", "components": [ { "class": "Follow", "fields": {
        "parent": "../Anchor", "tx": false, "rotation": true, "ry": true } } ] },
    { "name": "Tiles", "components": [ { "class": "CreateTilingMesh", "fields": { "PointCount": 5 } },
                                       { "class": "KQ.Lib.Tools.AnimationToTexture.ShowMeshStats" } ] }
  ]
})";

class ArtComponentsTest : public RigFixture {
protected:
    engine::ComponentRegistry registry;
    // The registry must stay declared above this member, which takes it during construction. SetUp
    // fills it afterwards, and that is early enough because templates are instantiated in the test
    // bodies.
    engine::TemplateInstantiator instantiator{*scenes, registry};

    void SetUp() override {
        RigFixture::SetUp();
        RegisterArtComponents(registry);
    }

    // The returned object is the root of the new tree, and paths such as "Rig/Shoulder" are
    // resolved from its transform.
    engine::GameObject& Instantiate(const std::string& json) {
        const auto t = engine::Template::Parse(json, "Character");
        EXPECT_TRUE(t);
        return instantiator.Instantiate(*t, scene);
    }
};

TEST_F(ArtComponentsTest, EveryArtComponentIsRegisteredByTheNameDataUses) {
    // Some names carry a namespace prefix and others are bare, and data must use exactly these
    // strings. TestDoobering is registered even though the fixture passes no flight player;
    // without one, its call ends in a warning.
    for (const char* name : {"SimpleTwoBoneIK", "IKGrounder", "TwoBoneIK", "IKUpVecPosition", "Follow", "CreateTilingMesh",
                             "KQ.Lib.Tools.AnimationToTexture.ShowMeshStats", "Art.VFXPlayground.TestDoobering"}) {
        EXPECT_TRUE(registry.Contains(name)) << name;
    }
}

TEST_F(ArtComponentsTest, ATemplateLinksTheRigByPathAndTheChainReachesWithItsGrounder) {
    engine::CaptureLogSink log;
    engine::GameObject& root = Instantiate(Character);
    engine::Transform& r = root.GetTransform();
    engine::Transform* shoulder = FindByPath(r, "Rig/Shoulder");
    engine::Transform* hand = FindByPath(r, "Rig/Shoulder/Elbow/Hand");
    ASSERT_NE(hand, nullptr);

    auto* arm = FindByPath(r, "Arm")->GetGameObject().GetComponent<SimpleTwoBoneIK>();
    auto* grounder = FindByPath(r, "Ground")->GetGameObject().GetComponent<IKGrounder>();
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(grounder, nullptr);
    EXPECT_EQ(arm->start.Get(), shoulder);
    EXPECT_EQ(arm->end.Get(), hand);
    EXPECT_EQ(arm->handle.Get(), FindByPath(r, "Anchor"));
    // The template sets this flag and the start rotation, but leaves out endDefaultRotation, so
    // the zero expected for that one is the component's default.
    EXPECT_TRUE(arm->endMatchesHandleRotation);
    EXPECT_EQ(arm->startDefaultRotation, Vector3(0, 0, 0));
    EXPECT_EQ(arm->endDefaultRotation, Vector3(0, 0, 0));
    // Made from a template, it built its solver chain and registered with its driver.
    EXPECT_NE(FindByPath(r, "Arm/ikStart/ikMid/ikEnd"), nullptr);
    // The template links the two in one direction, from the arm's weightDriver to the ground
    // object. The arm has to enter itself in the grounder's _ik, or the grounder would have
    // nothing to weight.
    EXPECT_EQ(grounder->_ik.Get(), arm);
    EXPECT_FLOAT_EQ(grounder->outerRadius, 1.0f);

    // The frame's late hook runs both: the grounder weights the chain, then the chain reaches.
    loop.RunFrame();
    // The hand is 0.5 from the grounding point (0, 0, 1.5): (1 - 0.5) / (1 - 0.2).
    EXPECT_NEAR(arm->Weight(), 0.625f, 1e-5f);
    // Shoulder, elbow and hand lie along z, so the hand starts at z = 2, which is 0.5 from the
    // anchor at z = 1.5. A weight below 1 must bring it closer than 0.5 without putting it on the
    // anchor, hence the two bounds.
    EXPECT_LT(Vector3::Distance(hand->Position(), {0, 0, 1.5f}), 0.5f - 1e-3f);
    EXPECT_GT(Vector3::Distance(hand->Position(), {0, 0, 1.5f}), 1e-3f);
    // A path that cannot be resolved is also logged as an error, so a count of exactly one shows
    // that every link in the template was found.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);  // the tiles have no mesh renderer
}

TEST_F(ArtComponentsTest, TheOtherComponentsReadTheirFields) {
    engine::GameObject& root = Instantiate(Character);
    engine::Transform& r = root.GetTransform();
    loop.RunFrame();

    auto* leg = FindByPath(r, "Leg")->GetGameObject().GetComponent<TwoBoneIK>();
    ASSERT_NE(leg, nullptr);
    ASSERT_EQ(leg->boneChain.size(), 3u);
    EXPECT_EQ(leg->boneChain[1].Get(), FindByPath(r, "Rig/Shoulder/Elbow"));
    // Enum fields are stored as numbers in the data: solutionAxis 3 reads as yzup and sign 1 as
    // negative. Reordering either enum would change the meaning of existing templates.
    EXPECT_EQ(leg->solutionAxis, solutionAlignment::yzup);
    EXPECT_EQ(leg->sign, solutionSign::negative);
    EXPECT_TRUE(leg->mirror);
    EXPECT_FLOAT_EQ(leg->_weight, 0.25f);
    EXPECT_TRUE(leg->isIKValid);
    EXPECT_EQ(leg->resultTransforms.size(), 7u);
    // Its targets came from the template: no reset children.
    EXPECT_EQ(FindByPath(r, "Leg/endEffector"), nullptr);

    auto* knee = FindByPath(r, "Knee")->GetGameObject().GetComponent<IKUpVecPosition>();
    ASSERT_NE(knee, nullptr);
    EXPECT_EQ(knee->boneChain.size(), 3u);
    EXPECT_FLOAT_EQ(knee->offset, 0.5f);

    auto* follow = FindByPath(r, "Follower")->GetGameObject().GetComponent<Follow>();
    ASSERT_NE(follow, nullptr);
    EXPECT_TRUE(follow->isValid);
    // The template turns tx off and names ry, but says nothing of ty or rx. Following a position
    // axis is therefore on by default and following a rotation axis is off.
    EXPECT_FALSE(follow->tx);
    EXPECT_TRUE(follow->ty);
    EXPECT_TRUE(follow->rotation);
    EXPECT_TRUE(follow->ry);
    EXPECT_FALSE(follow->rx);

    engine::GameObject& tiles = FindByPath(r, "Tiles")->GetGameObject();
    // A PointCount of 5 gives 20 vertices, four for each point.
    EXPECT_EQ(tiles.GetComponent<CreateTilingMesh>()->BuiltMesh()->vertices.size(), 20u);
    // The mesh built by the neighbouring component is not counted: this object has no mesh
    // renderer, so the text reports 0 vertices.
    EXPECT_EQ(tiles.GetComponent<kq::lib::tools::animationtotexture::ShowMeshStats>()->GetMeshInfo(), "Vertex count : 0");
}

TEST_F(ArtComponentsTest, APathThatLeadsNowhereIsReportedAndLeftUnset) {
    engine::CaptureLogSink log;
    // The three links cover a path that leads nowhere, one that climbs to the root, and one that
    // finds an object lacking the needed component. ".." from Arm is the Character root, which is
    // a valid start. "." is Arm itself, where no IKGrounder exists, so the link stays unset and is
    // reported like a missing path.
    engine::GameObject& root = Instantiate(R"({ "name": "Character", "children": [
        { "name": "Arm", "components": [ { "class": "SimpleTwoBoneIK",
          "fields": { "handle": "../Nowhere", "start": "..", "weightDriver": "." } } ] } ] })");
    auto* arm = FindByPath(root.GetTransform(), "Arm")->GetGameObject().GetComponent<SimpleTwoBoneIK>();
    ASSERT_NE(arm, nullptr);
    EXPECT_FALSE(arm->handle);
    EXPECT_EQ(arm->start.Get(), &root.GetTransform());
    EXPECT_FALSE(arm->weightDriver);  // "." has no IKGrounder
    EXPECT_TRUE(log.Contains("handle \"../Nowhere\"", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("weightDriver \".\"", engine::LogLevel::Error));
    loop.RunFrame();
    // Full weight rules out the trivial reason for nothing moving, which would be a chain weighted
    // to 0.
    arm->SetWeight(1.0f);
    arm->LateUpdate();  // nothing to reach for: no change, no crash
    EXPECT_EQ(root.GetTransform().Position(), Vector3(0, 0, 0));
}

// The flight check, wired to an event by name: it hands its two linked objects to the game's
// player once per call; a missing link, no player in the build, or objects without their parts
// are warnings and play nothing.
TEST_F(ArtComponentsTest, TheFlightCheckPlaysItsEmitterTowardsItsTargetWhenCalledByName) {
    // The player callback captures this list and the flag by reference, so both must outlive the
    // registry that holds the callback. Declaring them first ensures it, as locals are destroyed
    // in reverse order.
    std::vector<std::pair<std::string, std::string>> played;
    bool partsPresent = true;
    // A registry of its own is needed because the fixture's was filled without a player, and that
    // one serves the last case of this test.
    engine::ComponentRegistry withFlights;
    RegisterArtComponents(withFlights, [&](engine::GameObject& emitter, engine::GameObject& target) {
        played.emplace_back(emitter.Name(), target.Name());
        return partsPresent;
    });
    engine::ComponentMethods methods;
    RegisterArtComponentMethods(methods);
    engine::TemplateInstantiator make(*scenes, withFlights);
    const auto t = engine::Template::Parse(R"({ "name": "Playground", "children": [
        { "name": "Coins" }, { "name": "Counter" },
        { "name": "Check", "components": [ { "class": "Art.VFXPlayground.TestDoobering",
          "fields": { "emitter": "../Coins", "target": "../Counter" } } ] },
        { "name": "Unlinked", "components": [ { "class": "Art.VFXPlayground.TestDoobering",
          "fields": { "emitter": "../Coins" } } ] } ] })", "Playground");
    ASSERT_TRUE(t);
    engine::GameObject& root = make.Instantiate(*t, scene);
    auto& check = *FindByPath(root.GetTransform(), "Check")->GetGameObject().GetComponent<vfxplayground::TestDoobering>();
    auto& unlinked = *FindByPath(root.GetTransform(), "Unlinked")->GetGameObject().GetComponent<vfxplayground::TestDoobering>();

    engine::CaptureLogSink log;
    // The method is reached through its name as text, the way an event in data calls it, with an
    // empty object as its arguments. Later calls go to the component directly.
    ASSERT_TRUE(methods.Invoke(check, "TestDoober", nlohmann::json::object()));
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], std::make_pair(std::string("Coins"), std::string("Counter")));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);

    // The callback sees the new value through its reference. It records the call before returning
    // false, so the list still grows to 2 while the component logs the warning.
    partsPresent = false;
    check.TestDoober();
    EXPECT_EQ(played.size(), 2u);
    EXPECT_TRUE(log.Contains("no emitter or the target object no target", engine::LogLevel::Warning));

    // Here the missing link is noticed before the player is asked, so the list stays at 2. That is
    // what separates this case from the one above.
    unlinked.TestDoober();
    EXPECT_EQ(played.size(), 2u) << "no target: nothing is played";
    EXPECT_TRUE(log.Contains("the emitter or the target is not set", engine::LogLevel::Warning));

    // Registered without a player (a build without reward flights), the call only warns.
    engine::GameObject& plain = Instantiate(R"({ "name": "Character", "children": [ { "name": "A" },
        { "name": "Check", "components": [ { "class": "Art.VFXPlayground.TestDoobering",
          "fields": { "emitter": "../A", "target": "../A" } } ] } ] })");
    // This object comes from the fixture's own instantiator, whose registry has no player. Both
    // links are set, to the same object, so the absent player is the one thing left to warn about.
    FindByPath(plain.GetTransform(), "Check")->GetGameObject().GetComponent<vfxplayground::TestDoobering>()->TestDoober();
    EXPECT_EQ(played.size(), 2u);
    EXPECT_TRUE(log.Contains("no reward flights in this build", engine::LogLevel::Warning));
}

TEST(TemplatePaths, StepsDownByNameAndUpByDots) {
    // FindByPath over a hand-made tree is covered by the template cases; here its edge forms.
    engine::FrameLoop loop;
    engine::SceneManager scenes(loop);
    scenes.RegisterScene("paths", 1, {});
    scenes.LoadScene("paths", engine::LoadSceneMode::Additive);
    loop.RunFrame();
    engine::GameObject& a = scenes.CreateObject("a", scenes.GetSceneByName("paths"));
    engine::GameObject& b = scenes.CreateObject("b", a.GetTransform());
    engine::GameObject& c = scenes.CreateObject("c", b.GetTransform());
    // The paths start from the middle of the chain a > b > c, which leaves room for a step up as
    // well as a step down.
    engine::Transform& from = b.GetTransform();
    EXPECT_EQ(FindByPath(from, ""), &from);
    EXPECT_EQ(FindByPath(from, "."), &from);
    EXPECT_EQ(FindByPath(from, "c"), &c.GetTransform());
    // A leading "./" and a trailing slash add no step, so this is the same as "c".
    EXPECT_EQ(FindByPath(from, "./c/"), &c.GetTransform());
    EXPECT_EQ(FindByPath(from, ".."), &a.GetTransform());
    // Steps up and down may be mixed: up to a, down to b, down to c, then up again to b, where it
    // started.
    EXPECT_EQ(FindByPath(from, "../b/c/.."), &from);
    // The first step reaches a, which has no parent, so the second yields null instead of stopping
    // at the root.
    EXPECT_EQ(FindByPath(from, "../.."), nullptr);  // above the root
    EXPECT_EQ(FindByPath(from, "d"), nullptr);
}

}  // namespace
}  // namespace arttest

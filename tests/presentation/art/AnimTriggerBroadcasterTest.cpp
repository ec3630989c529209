// The keyboard's development aid: a released key sets its trigger and flips its boolean on every
// animator of the scene, in a debug build; a release build leaves it switched off with a warning.
#include <gtest/gtest.h>

#include "platform/animation/AnimatorController.hpp"
#include "platform/animation/AnimatorHash.hpp"
#include "platform/engine/Device.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "platform/input/ScriptedTouchSource.hpp"
#include "presentation/art/AnimTriggerBroadcaster.hpp"
#include "presentation/art/ArtComponents.hpp"
#include "tests/presentation/art/RigFixture.hpp"

namespace arttest {
namespace {

using namespace kq::art;

// The names "Wave" and "Happy" are what ties this controller to the template in MakeBroadcaster,
// so rename them in both places or the keys will reach no parameter.
constexpr const char* kController = R"({
  "parameters": [ { "name": "Wave", "type": "Trigger" }, { "name": "Happy", "type": "Bool" } ],
  "layers": [ { "name": "Base Layer", "states": [ { "name": "idle" } ] } ] })";

class AnimTriggerBroadcasterTest : public RigFixture {
protected:
    engine::ComponentRegistry registry;
    // Members are initialised in declaration order, so the registry has to stay above this line.
    // scenes is dereferenced while the fixture is being constructed, before SetUp runs.
    engine::TemplateInstantiator instantiator{*scenes, registry};
    input::TouchInput layer;
    input::ScriptedTouchSource keys;

    void SetUp() override {
        RigFixture::SetUp();
        RegisterArtComponents(registry);
        layer.SetSource(&keys);
    }
    // The release-build test replaces the static device facts, and without this reset they would
    // carry over into the tests that run after it.
    void TearDown() override { engine::Device::ResetFacts(); }

    // Call this before MakeBroadcaster: the first test finds both animators in m_animators as soon
    // as the template is instantiated, before a frame has run.
    anim::Animator& AddAnimator(const char* name) {
        auto& object = scenes->CreateObject(name, scene);
        return object.AddComponent<anim::AnimatorComponent>(anim::AnimatorController::FromText(kController)).GetAnimator();
    }
    AnimTriggerBroadcaster& MakeBroadcaster() {
        const auto t = engine::Template::Parse(R"({ "name": "Keys", "components": [ { "class": "AnimTriggerBroadcaster",
            "fields": { "m_triggers": [ { "m_triggerName": "Wave", "m_keyCode": "W" }, { "m_keyCode": "Q" } ],
                        "m_bools": [ { "m_boolName": "Happy", "m_keyCode": "space" } ] } } ] })", "Keys");
        EXPECT_TRUE(t);
        return *instantiator.Instantiate(*t, scene).GetComponent<AnimTriggerBroadcaster>();
    }
    // One frame: the keys are read, then the scene updates.
    void Frame() {
        // The input layer must be updated first, so that a release read in this step is there for
        // the scene update of the same frame.
        layer.Update(1.0f / 60);
        loop.RunFrame();
    }
};

TEST_F(AnimTriggerBroadcasterTest, AReleasedKeyFiresItsTriggerAndFlipsItsBoolOnEveryAnimator) {
    anim::Animator& first = AddAnimator("First");
    anim::Animator& second = AddAnimator("Second");
    const std::int32_t wave = anim::StringToHash("Wave");
    const std::int32_t happy = anim::StringToHash("Happy");
    engine::CaptureLogSink log;
    AnimTriggerBroadcaster& broadcaster = MakeBroadcaster();
    EXPECT_EQ(broadcaster.m_triggers.size(), 1u) << "an entry without a trigger name fires nothing";
    EXPECT_EQ(broadcaster.m_animators.size(), 2u);
    // The number is the frame that reports the release, counted from 0: "w" arrives in the second
    // Frame() call and the last "space" in the fifth. The letter case differs from the template's
    // "W" and "space" on purpose, as key names have to match regardless of case.
    keys.Release(1, "w").Release(2, "Space").Release(3, "Return").Release(4, "space");

    Frame();  // no key yet
    EXPECT_FALSE(first.GetTrigger(wave));
    Frame();
    EXPECT_TRUE(first.GetTrigger(wave));
    EXPECT_TRUE(second.GetTrigger(wave));
    EXPECT_FALSE(first.GetBool(happy));
    Frame();
    EXPECT_TRUE(first.GetBool(happy));
    EXPECT_TRUE(second.GetBool(happy));
    Frame();  // a key nothing listens for
    EXPECT_TRUE(first.GetBool(happy));
    Frame();
    EXPECT_FALSE(first.GetBool(happy)) << "a second release flips it back";
    EXPECT_FALSE(second.GetBool(happy));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(AnimTriggerBroadcasterTest, AReleaseBuildLeavesItOffWithAWarning) {
    // The facts are copied and one flag is changed, so the other facts keep their values. This has
    // to happen before MakeBroadcaster, because the warning is expected as soon as the component
    // is instantiated.
    engine::DeviceFacts facts = engine::Device::Facts();
    facts.IsDebugBuild = false;
    engine::Device::SetFacts(facts);
    anim::Animator& animator = AddAnimator("Character");
    engine::CaptureLogSink log;
    AnimTriggerBroadcaster& broadcaster = MakeBroadcaster();
    EXPECT_TRUE(log.Contains("this release build ignores it", engine::LogLevel::Warning));
    EXPECT_FALSE(broadcaster.Enabled());
    // Both keys are released in the first frame, and the second frame would expose a reaction that
    // came one frame late.
    keys.Release(0, "W").Release(0, "Space");
    Frame();
    Frame();
    EXPECT_FALSE(animator.GetTrigger(anim::StringToHash("Wave")));
    EXPECT_FALSE(animator.GetBool(anim::StringToHash("Happy")));
}

TEST_F(AnimTriggerBroadcasterTest, AKeyNameNoKeyboardHasIsReported) {
    // The sink is set up before the template is instantiated because the bad key name is reported
    // at that point, with no frame run and no key released.
    engine::CaptureLogSink log;
    const auto t = engine::Template::Parse(R"({ "name": "Keys", "components": [ { "class": "AnimTriggerBroadcaster",
        "fields": { "m_bools": [ { "m_boolName": "Happy", "m_keyCode": "Alpha1" } ] } } ] })", "Keys");
    ASSERT_TRUE(t);
    instantiator.Instantiate(*t, scene);
    EXPECT_TRUE(log.Contains("\"Alpha1\" names no keyboard key", engine::LogLevel::Warning));
}

}  // namespace
}  // namespace arttest

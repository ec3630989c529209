/*
 * Checks the animator by feeding it JSON controllers, moving time by exact amounts and comparing
 * the state, pose and recorded callbacks with values worked out by hand. The plain tests call
 * Update on an Animator themselves, so a step of 0.5 ends a 0.5 s state exactly. The scene tests
 * put an AnimatorComponent on an object and let the frame loop drive it at 1/60 s a frame, so
 * their times are counted in frames. Small behaviours and components defined between the tests act
 * as probes: they append to vectors or counters that the test owns and reads afterwards.
 * Parameters and behaviours are set before the step that should react to them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/animation/AnimatorComponent.hpp"
#include "platform/animation/AnimatorHash.hpp"
#include "platform/animation/StateMachineBehaviours.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/ComponentMethods.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/Transform.hpp"

namespace {

using anim::Animator;
using anim::AnimatorController;
using anim::StringToHash;

// Records every callback of the states and machines it hears, in order.
struct Journal final : anim::IStateMachineBehaviour {
    // Borrowed, not owned: the vector belongs to the test and must be alive whenever a callback
    // can come.
    std::vector<std::string>* out;
    explicit Journal(std::vector<std::string>& o) : out(&o) {}
    void OnStateEnter(anim::AnimatorHandle, const anim::AnimatorStateInfo& info, int) override {
        out->push_back("enter " + Name(info.ShortNameHash));
    }
    void OnStateExit(anim::AnimatorHandle, const anim::AnimatorStateInfo& info, int) override {
        out->push_back("exit " + Name(info.ShortNameHash));
    }
    void OnStateMachineEnter(Animator&, int32_t pathHash) override { out->push_back("machine " + Name(pathHash)); }
    // A hash can't be turned back into text, so the known names are hashed one by one until one
    // matches. States are looked up by short name but machines by full path, which is why the list
    // holds "Base Layer.Idles" and not "Idles". A state missing from the list is journaled as "?",
    // so a new state in the JSON needs its name added here.
    static std::string Name(int32_t hash) {
        for (const char* n : {"intro", "idle_0", "idle_1", "idle_2", "hit", "Base Layer.Idles", "fade_a", "fade_b"}) {
            if (StringToHash(n) == hash) return n;
        }
        return "?";
    }
};

// An intro, then an idle machine whose entry picks a variation by "Pick", and a hit from any state.
constexpr const char* kMachines = R"({
  "parameters": [ { "name": "Pick", "type": "Int" }, { "name": "Hit", "type": "Trigger" },
                  { "name": "Energy", "type": "Float", "default": 0.25 } ],
  "layers": [ { "name": "Base Layer", "defaultState": "intro",
    "states": [ { "name": "intro", "length": 0.5 }, { "name": "hit", "length": 0.5 } ],
    "stateMachines": [ { "name": "Idles", "defaultState": "idle_0",
        "states": [ { "name": "idle_0", "length": 1.0 }, { "name": "idle_1", "length": 1.0 },
                    { "name": "idle_2", "length": 1.0 } ],
        "entry": [ { "to": "idle_1", "conditions": [ { "parameter": "Pick", "mode": "Equals", "threshold": 1 } ] },
                   { "to": "idle_2", "conditions": [ { "parameter": "Pick", "mode": "Equals", "threshold": 2 } ] } ] } ],
    "transitions": [
      { "from": "intro", "to": "Idles" },
      { "from": "idle_0", "to": "Idles" }, { "from": "idle_1", "to": "Idles" }, { "from": "idle_2", "to": "Idles" },
      { "from": "Any", "to": "hit", "conditions": [ { "parameter": "Hit", "mode": "If" } ] },
      { "from": "hit", "to": "intro", "conditions": [ { "parameter": "Energy", "mode": "Greater", "threshold": 0.5 } ] },
      { "from": "hit", "to": "Idles", "hasExitTime": true, "exitTime": 1.0 } ] } ] })";

// Reads layer 0, the only layer these descriptions have. During a cross-fade this is the state
// being left, not the one fading in.
std::string Current(const Animator& a) { return Journal::Name(a.GetCurrentAnimatorStateInfo(0).ShortNameHash); }

// Sets "Pick" as the machine is entered: what a random idle picker does.
struct Picker final : anim::IStateMachineBehaviour {
    // The value for the coming entry. It is raised after use, so successive entries set 0, 1, 2, 3
    // and so on without wrapping, which lets the test run past the last variation.
    int next = 0;
    void OnStateEnter(anim::AnimatorHandle, const anim::AnimatorStateInfo&, int) override {}
    void OnStateExit(anim::AnimatorHandle, const anim::AnimatorStateInfo&, int) override {}
    // Writes the parameter from inside the callback. This affects the choice only because the
    // entry conditions are read after the callback returns; read earlier, they would see the value
    // of the previous entry.
    void OnStateMachineEnter(Animator& animator, int32_t) override { animator.SetInteger(StringToHash("Pick"), next++); }
};

TEST(AnimatorMachines, MachineEnterRunsBeforeTheEntryPicksAndBeforeStateEnter) {
    // One controller serves both animators in this test. Parameters belong to the animator, so the
    // values picked in the first don't show up in the second.
    const auto controller = AnimatorController::FromText(kMachines);
    ASSERT_NE(controller, nullptr);
    Animator animator(controller);
    std::vector<std::string> journal;
    animator.AddBehaviour(std::make_shared<Journal>(journal));
    auto picker = std::make_shared<Picker>();
    // The machine is addressed by its plain name within layer 0, although its enter callback
    // reports the hash of the full path.
    ASSERT_TRUE(animator.AddBehaviour(0, "Idles", picker));
    // A step of zero length enters the default state without using up any of its time, so the 0.5
    // s step below ends the intro exactly.
    animator.Update(0.0f);
    animator.Update(0.5f);  // intro ends: the machine is entered, Pick 0 leads to idle_0
    EXPECT_EQ(Current(animator), "idle_0");
    animator.Update(1.0f);  // idle_0 ends: re-entered, Pick 1
    EXPECT_EQ(Current(animator), "idle_1");
    animator.Update(1.0f);  // Pick 2
    EXPECT_EQ(Current(animator), "idle_2");
    animator.Update(1.0f);  // Pick 3 matches no entry: the default
    EXPECT_EQ(Current(animator), "idle_0");
    // The order within each group is the point: the old state exits, the machine is entered, and
    // only then is the chosen state entered. The transitions from an idle back to its own machine
    // count as new entries, so the machine line comes again each time.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter intro", "exit intro", "machine Base Layer.Idles", "enter idle_0",
                                                 "exit idle_0", "machine Base Layer.Idles", "enter idle_1",
                                                 "exit idle_1", "machine Base Layer.Idles", "enter idle_2",
                                                 "exit idle_2", "machine Base Layer.Idles", "enter idle_0"}));
    // A machine behaviour hears the states inside it, not those outside.
    std::vector<std::string> inside;
    Animator second(controller);
    ASSERT_TRUE(second.AddBehaviour(0, "Idles", std::make_shared<Journal>(inside)));
    second.Update(0.0f);
    // No picker is attached here, so "Pick" keeps its starting value, which matches neither 1 nor
    // 2, and the default idle_0 is entered. The intro's own enter and exit must not reach this
    // journal.
    second.Update(0.5f);
    EXPECT_EQ(inside, (std::vector<std::string>{"machine Base Layer.Idles", "enter idle_0"}));
}

TEST(AnimatorMachines, TriggersAreConsumedOnceAndFloatsCompare) {
    Animator animator(AnimatorController::FromText(kMachines));
    animator.Update(0.0f);
    animator.SetTrigger(StringToHash("Hit"));
    // The "Any" transition fires from the intro long before its 0.5 s are over: a met condition
    // without an exit time doesn't wait for the clip.
    animator.Update(0.01f);
    EXPECT_EQ(Current(animator), "hit");
    EXPECT_FALSE(animator.GetTrigger(StringToHash("Hit")));
    animator.Update(0.01f);
    EXPECT_EQ(Current(animator), "hit");  // not re-entered by the spent trigger
    // Energy still has its default of 0.25, which is not above 0.5, so the way from hit back to
    // the intro was closed in the updates before.
    EXPECT_FLOAT_EQ(animator.GetFloat(StringToHash("Energy")), 0.25f);
    animator.SetFloat(StringToHash("Energy"), 0.75f);
    // Only about 0.01 s of the hit has played, yet 0.75 > 0.5 opens the way to the intro at once.
    // The other transition out of hit would have needed the full 0.5 s.
    animator.Update(0.01f);
    EXPECT_EQ(Current(animator), "intro");
    animator.SetTrigger(StringToHash("Hit"));
    animator.SetFloat(StringToHash("Energy"), 0.5f);  // not above 0.5: leaves by exit time only
    animator.Update(0.01f);
    // After 0.3 s the hit is at 0.3 / 0.5 = 0.6 of its length, short of exit time 1.0. The next
    // step of 0.2 s brings it to 1.0, and the Idles machine falls to its default because "Pick"
    // was never set.
    animator.Update(0.3f);
    EXPECT_EQ(Current(animator), "hit");
    animator.Update(0.2f);
    EXPECT_EQ(Current(animator), "idle_0");
}

TEST(AnimatorController, RejectsMachinesAndFloatConditionsThatCannotWork) {
    engine::CaptureLogSink log;
    // Each text breaks one rule and is otherwise kept as small as possible, so that a null result
    // can be put down to that rule. Keep to this when adding a case.
    const std::vector<std::string> bad = {
        // a name used twice
        R"({"layers":[{"states":[{"name":"a"}],"stateMachines":[{"name":"a","states":[{"name":"b"}]}]}]})",
        // an empty machine
        R"({"layers":[{"states":[{"name":"a"}],"stateMachines":[{"name":"M"}]}]})",
        // a float compared for equality
        R"({"parameters":[{"name":"F","type":"Float"}],"layers":[{"states":[{"name":"a"}],
            "transitions":[{"to":"a","conditions":[{"parameter":"F","mode":"Equals"}]}]}]})",
        // a negative cross-fade
        R"({"layers":[{"states":[{"name":"a"},{"name":"b"}],"transitions":[{"from":"a","to":"b","duration":-1}]}]})",
        // a clip nobody has
        R"({"layers":[{"states":[{"name":"a","clip":"missing"}]}]})",
    };
    // The text is printed on a mismatch because the loop gives no other hint of which entry was
    // accepted. EXPECT lets the remaining entries run as well.
    for (const auto& text : bad) EXPECT_EQ(AnimatorController::FromText(text), nullptr) << text;
}

// Two states with clips on the same x and z angle, cross-faded over 0.5 s.
constexpr const char* kFade = R"({
  "parameters": [ { "name": "Go", "type": "Trigger" } ],
  "layers": [ { "name": "Base Layer", "defaultState": "fade_a",
    "states": [
      { "name": "fade_a", "clip": { "length": 1, "loop": true, "curves": [
          { "path": "", "property": "localPosition.x", "keys": [ { "time": 0, "value": 0 } ] },
          { "path": "Head", "property": "localEulerAngles.z", "keys": [ { "time": 0, "value": 170 } ] } ] } },
      { "name": "fade_b", "clip": { "length": 2, "loop": false, "curves": [
          { "path": "", "property": "localPosition.x", "keys": [ { "time": 0, "value": 10 } ] },
          { "path": "Head", "property": "localEulerAngles.z", "keys": [ { "time": 0, "value": -170 } ] } ] } } ],
    "transitions": [ { "from": "fade_a", "to": "fade_b", "duration": 0.5,
                       "conditions": [ { "parameter": "Go", "mode": "If" } ] } ] } ] })";

// Gives each test a fresh frame loop and a loaded, empty scene, so objects and frame counts don't
// carry over. Static settings such as the time scale are not renewed and have to be put back by
// the test that changes them.
class AnimatorSceneTest : public ::testing::Test {
protected:
    // Must stay declared before the scene manager, which is built with a reference to it and is
    // destroyed first.
    engine::FrameLoop loop;
    engine::SceneManager scenes{loop};
    void SetUp() override {
        scenes.RegisterScene("Test", 0, [](engine::Scene) {});
        scenes.LoadScene("Test");
        // One frame runs between asking for the scene and the first object a test creates. It
        // comes before any animator exists, so it isn't part of the timings counted in the tests.
        loop.RunFrame();
    }
};

TEST_F(AnimatorSceneTest, CrossFadesBlendLinearlyAndReportTheNextClip) {
    auto& object = scenes.CreateObject("Character");
    // The name and the parent matter: the curves reach this object by the path "Head" from the
    // animated object, while an empty path means that object itself.
    auto& head = scenes.CreateObject("Head", object.GetTransform());
    auto& component = object.AddComponent<anim::AnimatorComponent>(AnimatorController::FromText(kFade));
    std::vector<std::string> journal;
    component.GetAnimator().AddBehaviour(std::make_shared<Journal>(journal));
    loop.RunFrame();
    EXPECT_FLOAT_EQ(object.GetTransform().LocalPosition().x, 0.0f);
    component.GetAnimator().SetTrigger(StringToHash("Go"));
    loop.RunFrame();  // the fade starts: the next state is entered at once
    auto& animator = component.GetAnimator();
    EXPECT_TRUE(animator.IsInTransition(0));
    // There is no exit of fade_a yet. Without a fade the exit comes before the next enter; with
    // one, both states are live and the exit is held back until the fade is over.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter fade_a", "enter fade_b"}));
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("fade_b"));
    struct Step {
        int frames;
        float weight;
    };
    // Fade weight after each further step of frames (1/60 s each); 0.5 s is 30 frames.
    for (const auto& step : std::vector<Step>{{15, 0.5f}, {9, 0.8f}}) {
        loop.RunFrames(step.frames);
        const auto current = animator.GetCurrentAnimatorClipInfo(0);
        const auto next = animator.GetNextAnimatorClipInfo(0);
        // Both optionals are dereferenced below, so the test has to stop here if either is empty.
        ASSERT_TRUE(current.has_value() && next.has_value());
        EXPECT_NEAR(next->Weight, step.weight, 1e-3f);
        EXPECT_NEAR(current->Weight, 1.0f - step.weight, 1e-3f);
        // The length tells the clips apart: 2 s is the clip of fade_b, 1 s that of fade_a.
        EXPECT_NEAR(next->Clip->Length(), 2.0f, 1e-6f);
        // The x curves are constant at 0 and 10, so the blended position shows the weight
        // directly: 5 at weight 0.5 and 8 at 0.8.
        EXPECT_NEAR(object.GetTransform().LocalPosition().x, 10.0f * step.weight, 1e-3f);
        // 170 to -170 the short way, through 180.
        const float z = anim::EulerAngles(head.GetTransform().LocalRotation()).z;
        const float expected = 170.0f + 20.0f * step.weight;
        // An angle past 180 may come back negative, so it is brought into 0 to 360 before
        // comparing. At weight 0.8 the expected angle is 170 + 16 = 186, and a reported -174
        // becomes 186 too. Blending the plain numbers 170 and -170 would give -102 instead.
        EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), expected, 1e-2f);
    }
    // 15 + 9 + 7 = 31 frames, one more than the 30 of the fade, so the end doesn't hang on
    // rounding in the last frame.
    loop.RunFrames(7);  // the fade ends: the old state is left
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_FALSE(animator.GetNextAnimatorClipInfo(0).has_value());
    EXPECT_EQ(journal.back(), "exit fade_a");
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("fade_b"));
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorClipInfo(0)->Weight, 1.0f);
    EXPECT_NEAR(object.GetTransform().LocalPosition().x, 10.0f, 1e-4f);
}

// A component whose Ring the clip's events call.
class Bell final : public engine::Component {
public:
    std::vector<std::string> rings;
    // An event without "args" doesn't arrive as a string and is noted as "-", which lets the test
    // tell the two Ring events apart.
    void Ring(const nlohmann::json& args) { rings.push_back(args.is_string() ? args.get<std::string>() : "-"); }
};

TEST_F(AnimatorSceneTest, EventsCallTheNamedMethodEachTimeTheClipPassesThem) {
    engine::ComponentMethods methods;
    // The component is registered with its method name, and the events in the clip give only that
    // name. "Nobody" is registered nowhere, so the event at 0.3 s must leave the rings unchanged.
    methods.Register<Bell>("Test.Bell", "Ring", std::function<void(Bell&, const nlohmann::json&)>(&Bell::Ring));
    auto& object = scenes.CreateObject("Character");
    auto& bell = object.AddComponent<Bell>();
    auto& component = object.AddComponent<anim::AnimatorComponent>(AnimatorController::FromText(R"({
      "layers": [ { "states": [ { "name": "loop", "clip": { "length": 0.5, "loop": true,
        "events": [ { "time": 0, "method": "Ring", "args": "start" }, { "time": 0.25, "method": "Ring" },
                    { "time": 0.3, "method": "Nobody" } ] } } ] } ] })"));
    // Has to come before the first frame, because the event at time 0 is due in that frame.
    component.SetEventMethods(&methods);
    loop.RunFrame();
    EXPECT_EQ(bell.rings, (std::vector<std::string>{"start"}));
    loop.RunFrames(15);  // 0.25 s
    EXPECT_EQ(bell.rings, (std::vector<std::string>{"start", "-"}));
    loop.RunFrames(15);  // 0.5 s: the loop starts again
    EXPECT_EQ(bell.rings, (std::vector<std::string>{"start", "-", "start"}));
    loop.RunFrames(60);  // two more passes
    // 60 frames are 1 s, two passes of the 0.5 s loop. Each adds one "-" and one "start", so 3 + 2
    // * 2 = 7.
    EXPECT_EQ(bell.rings.size(), 7u);
}

TEST_F(AnimatorSceneTest, SpeedAndUnscaledTimeDriveTheClock) {
    // Both tangents equal the slope between the keys, which makes the curve a straight line with y
    // equal to the clip time in seconds. The position can then be read as a clock.
    const auto controller = AnimatorController::FromText(
        R"({"layers":[{"states":[{"name":"a","clip":{"length":1,"curves":[{"property":"localPosition.y",
            "keys":[{"time":0,"value":0,"inTangent":1,"outTangent":1},{"time":1,"value":1,"inTangent":1,"outTangent":1}]}]}}]}]})");
    auto& scaled = scenes.CreateObject("Scaled");
    auto& unscaled = scenes.CreateObject("Unscaled");
    auto& fast = scenes.CreateObject("Fast");
    scaled.AddComponent<anim::AnimatorComponent>(controller);
    unscaled.AddComponent<anim::AnimatorComponent>(controller).SetUpdateMode(anim::UpdateMode::UnscaledTime);
    fast.AddComponent<anim::AnimatorComponent>(controller).GetAnimator().SetSpeed(2.0f);
    engine::Time::SetTimeScale(0.5f);
    loop.RunFrames(30);  // half a second of real time
    // The time scale is static and would slow down later tests in the same process if it stayed at
    // 0.5.
    engine::Time::SetTimeScale(1.0f);
    // 30 frames are 0.5 s of real time. The scaled object gets 0.5 * 0.5 = 0.25 s, the unscaled
    // one the full 0.5 s, and the fast one 0.5 * 0.5 * 2 = 0.5 s, since its speed multiplies the
    // scaled time.
    EXPECT_NEAR(scaled.GetTransform().LocalPosition().y, 0.25f, 1e-3f);
    EXPECT_NEAR(unscaled.GetTransform().LocalPosition().y, 0.5f, 1e-3f);
    EXPECT_NEAR(fast.GetTransform().LocalPosition().y, 0.5f, 1e-3f);
}

// Records where in the frame it runs and what it sees of the animated pose.
class Watcher final : public engine::Component {
public:
    // Must point to a vector before the first frame runs, because both callbacks write through it
    // unchecked.
    std::vector<std::string>* order = nullptr;
    // Starts at a value that neither the tween (1) nor the clip (5) writes, so a LateUpdate that
    // never ran can be told from a wrong pose.
    float lateSeen = -1.0f;

protected:
    void Update() override { order->push_back("update"); }
    void LateUpdate() override {
        order->push_back("late");
        lateSeen = GetTransform().LocalPosition().x;
    }
};

TEST_F(AnimatorSceneTest, SamplingFollowsTheTweensAndLateUpdateSeesThePose) {
    std::vector<std::string> order;
    auto& object = scenes.CreateObject("Character");
    object.AddComponent<anim::AnimatorComponent>(AnimatorController::FromText(
        R"({"layers":[{"states":[{"name":"a","clip":{"length":1,"curves":[{"property":"localPosition.x",
            "keys":[{"time":0,"value":5}]}]}}]}]})"));
    auto& watcher = object.AddComponent<Watcher>();
    watcher.order = &order;
    // Runs in each frame between Update and LateUpdate. It sets x to 1 every time, so a 5 seen in
    // LateUpdate can only come from sampling done after this step in the same frame.
    loop.SetTweenStep([&] {
        order.push_back("tweens");
        object.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});  // a tween writing the same property
    });
    loop.AddEndOfFrameHook([&] { order.push_back("end"); });
    loop.RunFrame();
    loop.RunFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"update", "tweens", "late", "end", "update", "tweens", "late", "end"}));
    EXPECT_FLOAT_EQ(watcher.lateSeen, 5.0f);  // the clip wrote after the tween
    // The step refers to locals of this test, while the loop belongs to the fixture and lives on
    // after the body, so the step is taken out again.
    loop.SetTweenStep({});
}

// Counts the objects made; the behaviours below get it through the container.
struct MadeCounter {
    int made = 0;
};

class CountedBehaviour final : public anim::IStateMachineBehaviour {
public:
    using Inject = di::Deps<MadeCounter&>;
    // Called with the services named in Inject once the object is made. Counting here rather than
    // in a constructor means that only behaviours which got their dependencies are counted.
    void Construct(MadeCounter& counter) {
        counter_ = &counter;
        ++counter.made;
    }
    int entered = 0;
    int label = 0;
    void OnStateEnter(anim::AnimatorHandle, const anim::AnimatorStateInfo&, int) override { ++entered; }
    void OnStateExit(anim::AnimatorHandle, const anim::AnimatorStateInfo&, int) override {}
    MadeCounter* counter_ = nullptr;
};

TEST(StateMachineBehaviours, AreMadePerAnimatorThroughTheContainer) {
    // The name given here is what "class" in the JSON refers to. The second function copies
    // "fields" into the new object, and a missing label becomes 0.
    anim::StateMachineBehaviours::Register<CountedBehaviour>(
        "Test.CountedBehaviour", [](CountedBehaviour& b, const nlohmann::json& f) { b.label = f.value("label", 0); });
    const auto controller = AnimatorController::FromText(R"({"layers":[{"states":[{"name":"a","behaviours":[
        {"class":"Test.CountedBehaviour","fields":{"label":7}}]}]}]})");
    ASSERT_NE(controller, nullptr);
    di::Container container;
    MadeCounter counter;
    // Binds the test's own counter, so what the behaviours add to it can be read here directly.
    container.Bind<MadeCounter>().FromInstance(counter);
    Animator first(controller);
    Animator second(controller);
    first.CreateBehaviours(&container);
    // The repeated call must add nothing. Two animators on one controller make 2 objects: 1 would
    // mean that they share a behaviour, 3 that this call made another.
    first.CreateBehaviours(&container);  // once per animator
    second.CreateBehaviours(&container);
    EXPECT_EQ(counter.made, 2);
    {
        // Without a container a class that needs services is not made, with an error.
        engine::CaptureLogSink log;
        Animator third(controller);
        third.CreateBehaviours(nullptr);
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(counter.made, 2);
    }
    {
        engine::CaptureLogSink log;
        Animator fourth(AnimatorController::FromText(
            R"({"layers":[{"states":[{"name":"a","behaviours":[{"class":"Test.Unregistered"}]}]}]})"));
        fourth.CreateBehaviours(&container);
        // Stops the test if nothing was logged, as the next line reads the first entry.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_NE(log.Entries()[0].message.find("Test.Unregistered"), std::string::npos);
    }
}

// A component with one animatable float, registered as the channel "glow".
class Glow final : public engine::Component {
public:
    float value = 0.0f;
};

TEST_F(AnimatorSceneTest, RegisteredChannelsAnimateComponentsAndActiveTogglesChildren) {
    // Called with the object a curve's path leads to, to connect the channel to it. Returning
    // false says that the object has nothing to animate under this name; the curve is then dropped
    // with a warning.
    anim::ClipChannels::Register("glow", [](engine::GameObject& o, anim::ClipChannel& channel) {
        Glow* glow = o.GetComponent<Glow>();
        if (glow == nullptr) return false;
        channel.Component = glow;
        // The accessors capture nothing and get the component passed in. The casts hold because
        // the component stored in the channel is the Glow found just above.
        channel.Get = [](engine::Component& c) { return static_cast<Glow&>(c).value; };
        channel.Set = [](engine::Component& c, float v) { static_cast<Glow&>(c).value = v; };
        return true;
    });
    auto& object = scenes.CreateObject("Lamp");
    auto& bulb = scenes.CreateObject("Bulb", object.GetTransform());
    auto& glow = bulb.AddComponent<Glow>();
    // Installed before the component is added, so warnings are caught whether curves are bound
    // right away or in the first frame.
    engine::CaptureLogSink log;
    object.AddComponent<anim::AnimatorComponent>(AnimatorController::FromText(R"({"layers":[{"states":[{"name":"a",
        "clip":{"length":1,"curves":[
          {"path":"Bulb","property":"glow","keys":[{"time":0,"value":0,"inTangent":2,"outTangent":2},{"time":1,"value":2,"inTangent":2,"outTangent":2}]},
          {"path":"Bulb","property":"active","keys":[{"time":0,"value":1},{"time":0.4,"value":1},{"time":0.5,"value":0}]},
          {"path":"","property":"glow","keys":[{"time":0,"value":1}]},
          {"path":"Nowhere","property":"localScale.x","keys":[{"time":0,"value":1}]}]}}]}]})"));
    loop.RunFrames(15);  // 0.25 s
    // The glow curve is a straight line of slope 2: 0.25 s gives 0.5, and 45 frames or 0.75 s give
    // 1.5.
    EXPECT_NEAR(glow.value, 0.5f, 1e-3f);
    EXPECT_TRUE(bulb.ActiveSelf());
    loop.RunFrames(30);  // 0.75 s: past the switch-off key
    // The bulb was switched off by its "active" curve at 0.5 s at the latest, yet its glow goes on
    // rising: the curves are applied from the parent's animator, which is still active.
    EXPECT_NEAR(glow.value, 1.5f, 1e-3f);
    EXPECT_FALSE(bulb.ActiveSelf());
    // The object itself has no Glow and there is no "Nowhere": each warned once, not per frame.
    EXPECT_EQ(log.Entries().size(), 2u);
}

}  // namespace

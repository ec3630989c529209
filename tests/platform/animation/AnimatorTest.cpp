/*
 * Covers the basics of the animator with one character controller: which descriptions are refused,
 * when states are entered and left, and how triggers, bools, ints and speed steer them. Most tests
 * build an Animator from that text, set parameters by hashed name and step it with Update, then
 * look at the current state or at what a Recorder heard. A parameter takes effect in the next
 * Update, so each change is followed by a step, often a tiny one that ends no state. The last test
 * lets the frame loop do the stepping.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animator.hpp"
#include "platform/animation/AnimatorComponent.hpp"
#include "platform/animation/AnimatorController.hpp"
#include "platform/animation/AnimatorHash.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"

namespace {

using anim::Animator;
using anim::AnimatorController;
using anim::StringToHash;

// An intro that ends by time, an idle loop, a hit reached by trigger from any state, an aiming
// pose held by a bool and a variant chosen by an int.
constexpr const char* kCharacter = R"({
  "parameters": [ { "name": "HitGood", "type": "Trigger" },
                  { "name": "Aiming", "type": "Bool" },
                  { "name": "Variant", "type": "Int", "default": 2 } ],
  "layers": [ { "name": "Base Layer", "defaultState": "level_intro",
    "states": [ { "name": "level_intro", "tag": "Intro", "length": 0.5 },
                { "name": "idle", "length": 1.0, "loop": true },
                { "name": "aiming", "length": 1.0, "loop": true },
                { "name": "hit_good", "length": 0.25 },
                { "name": "variant", "length": 0.25 } ],
    "transitions": [
      { "from": "level_intro", "to": "idle" },
      { "from": "Any", "to": "hit_good", "conditions": [ { "parameter": "HitGood", "mode": "If" } ] },
      { "from": "hit_good", "to": "idle" },
      { "from": "idle", "to": "aiming", "conditions": [ { "parameter": "Aiming", "mode": "If" } ] },
      { "from": "aiming", "to": "idle", "conditions": [ { "parameter": "Aiming", "mode": "IfNot" } ] },
      { "from": "idle", "to": "variant", "hasExitTime": true, "exitTime": 2.0,
        "conditions": [ { "parameter": "Variant", "mode": "Equals", "threshold": 3 } ] }
    ] } ] })";

struct Recorder final : anim::IStateMachineBehaviour {
    std::vector<std::string> events;
    // Filled together with events, so the same index in both vectors belongs to the same callback.
    // The infos are copies and keep the values from the moment of the call.
    std::vector<anim::AnimatorStateInfo> infos;
    void OnStateEnter(anim::AnimatorHandle, const anim::AnimatorStateInfo& info, int layer) override {
        events.push_back("enter " + Name(info) + "@" + std::to_string(layer));
        infos.push_back(info);
    }
    void OnStateExit(anim::AnimatorHandle, const anim::AnimatorStateInfo& info, int layer) override {
        events.push_back("exit " + Name(info) + "@" + std::to_string(layer));
        infos.push_back(info);
    }
    // Finds the name by asking the info about each known state. A state added to the JSON shows up
    // as "?" until it is listed here.
    static std::string Name(const anim::AnimatorStateInfo& info) {
        for (const char* n : {"level_intro", "idle", "aiming", "hit_good", "variant"}) {
            if (info.IsName(n)) return n;
        }
        return "?";
    }
};

std::string Current(const Animator& a) { return Recorder::Name(a.GetCurrentAnimatorStateInfo(0)); }

TEST(AnimatorController, RejectsDescriptionsNamingUnknownStatesOrParameters) {
    engine::CaptureLogSink log;
    // Text that doesn't parse gives null like the well-formed but wrong descriptions below, so
    // callers have a single failure to check for.
    EXPECT_EQ(AnimatorController::FromText("{"), nullptr);
    EXPECT_EQ(AnimatorController::FromText(R"({"layers":[]})"), nullptr);
    EXPECT_EQ(AnimatorController::FromText(
                  R"({"layers":[{"states":[{"name":"a"}],"transitions":[{"from":"a","to":"b"}]}]})"),
              nullptr);
    EXPECT_EQ(AnimatorController::FromText(
                  R"({"layers":[{"states":[{"name":"a"}],"transitions":[{"to":"a","conditions":[{"parameter":"X"}]}]}]})"),
              nullptr);
    // The counterpart to the cases above: a complete description must pass, or a parser refusing
    // everything would satisfy this test.
    EXPECT_NE(AnimatorController::FromText(kCharacter), nullptr);
}

TEST(Animator, EntersTheDefaultStateOnTheFirstUpdateAndLeavesItByClipTime) {
    Animator animator(AnimatorController::FromText(kCharacter));
    auto recorder = std::make_shared<Recorder>();
    animator.AddBehaviour(recorder);
    // Building the animator and adding a behaviour enter no state, so a behaviour added before the
    // first Update doesn't miss the first enter.
    EXPECT_TRUE(recorder->events.empty());
    // The same call enters the state and then moves it on: 0.25 s of a 0.5 s clip is a normalized
    // time of 0.5.
    animator.Update(0.25f);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"enter level_intro@0"}));
    const auto intro = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(intro.IsTag("Intro"));
    EXPECT_FLOAT_EQ(intro.NormalizedTime, 0.5f);
    EXPECT_EQ(intro.FullPathHash, StringToHash("Base Layer.level_intro"));
    animator.Update(0.25f);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"enter level_intro@0", "exit level_intro@0", "enter idle@0"}));
    // The exit reports the state that was left, with its clip played through.
    EXPECT_TRUE(recorder->infos[1].IsTag("Intro"));
    EXPECT_FLOAT_EQ(recorder->infos[1].NormalizedTime, 1.0f);
}

TEST(Animator, ATriggerWaitsUntilATransitionConsumesIt) {
    Animator animator(AnimatorController::FromText(kCharacter));
    animator.Update(0.0f);
    animator.SetTrigger(StringToHash("HitGood"));
    EXPECT_TRUE(animator.GetTrigger(StringToHash("HitGood")));
    // The trigger is taken through the "Any" transition, so it works from the intro although the
    // intro itself has no transition to hit_good.
    animator.Update(0.01f);
    EXPECT_EQ(Current(animator), "hit_good");
    EXPECT_FALSE(animator.GetTrigger(StringToHash("HitGood")));
    // Not re-entered while the trigger is unset; back to idle by time.
    animator.Update(0.25f);
    EXPECT_EQ(Current(animator), "idle");
    animator.SetTrigger(StringToHash("HitGood"));
    // Withdraws the trigger before any Update has seen it. Without this the next step would go to
    // hit_good.
    animator.ResetTrigger(StringToHash("HitGood"));
    animator.Update(0.01f);
    EXPECT_EQ(Current(animator), "idle");
}

TEST(Animator, BoolsAndIntsHoldStatesAndOneTransitionIsTakenPerUpdate) {
    Animator animator(AnimatorController::FromText(kCharacter));
    // Puts the animator in idle before its first Update, so the 0.5 s intro doesn't have to be
    // played through.
    animator.Play("idle");
    animator.SetBool(StringToHash("Aiming"), true);
    animator.Update(0.01f);
    EXPECT_EQ(Current(animator), "aiming");
    // Five passes of the 1 s loop. The way out of aiming has a condition and no exit time, so
    // playing time alone never opens it.
    animator.Update(5.0f);
    EXPECT_EQ(Current(animator), "aiming");
    animator.SetBool(StringToHash("Aiming"), false);
    animator.Update(0.01f);
    EXPECT_EQ(Current(animator), "idle");

    EXPECT_EQ(animator.GetInteger(StringToHash("Variant")), 2);
    animator.SetInteger(StringToHash("Variant"), 3);
    // The condition is already met, so the exit time alone holds the state. It counts passes of
    // the 1 s clip: 1.5 is short of 2.0, and the further 0.5 s reaches it.
    animator.Update(1.5f);
    EXPECT_EQ(Current(animator), "idle");  // exit time 2 passes not reached
    animator.Update(0.5f);
    EXPECT_EQ(Current(animator), "variant");
}

TEST(Animator, SpeedScalesClipTimeAndWrongParametersAreIgnoredWithAWarning) {
    Animator animator(AnimatorController::FromText(kCharacter));
    animator.SetSpeed(0.5f);
    // At speed 0.5 this step is 0.25 s of clip time, half of the intro. The second one completes
    // its 0.5 s.
    animator.Update(0.5f);
    EXPECT_EQ(Current(animator), "level_intro");
    animator.Update(0.5f);
    EXPECT_EQ(Current(animator), "idle");

    // Installed after the state changes, so the two entries counted below come from the two wrong
    // calls alone, one for each.
    engine::CaptureLogSink log;
    animator.SetBool(StringToHash("HitGood"), true);  // a trigger, not a bool
    animator.SetTrigger(StringToHash("Missing"));
    // The mismatched SetBool must not have set the trigger through the back door.
    EXPECT_FALSE(animator.GetTrigger(StringToHash("HitGood")));
    EXPECT_EQ(log.Entries().size(), 2u);
}

TEST(Animator, BehavioursOfOneStateHearOnlyThatState) {
    Animator animator(AnimatorController::FromText(kCharacter));
    auto intro = std::make_shared<Recorder>();
    EXPECT_TRUE(animator.AddBehaviour(0, "level_intro", intro));
    // An unknown state name is reported by the return value, and the recorder isn't attached
    // anywhere by this call.
    EXPECT_FALSE(animator.AddBehaviour(0, "nowhere", intro));
    // One step enters the intro and also completes it, so both of its callbacks come from this
    // Update.
    animator.Update(0.5f);
    animator.SetTrigger(StringToHash("HitGood"));
    // Idle is left and hit_good entered here. A recorder bound to the intro must hear neither.
    animator.Update(0.01f);
    EXPECT_EQ(intro->events, (std::vector<std::string>{"enter level_intro@0", "exit level_intro@0"}));
}

TEST(AnimatorComponent, PlaysOnTheFrameClock) {
    engine::FrameLoop loop;
    engine::SceneManager scenes(loop);
    scenes.RegisterScene("Test", 0, [](engine::Scene) {});
    scenes.LoadScene("Test");
    loop.RunFrame();
    auto& object = scenes.CreateObject("Character");
    auto& component = object.AddComponent<anim::AnimatorComponent>(AnimatorController::FromText(kCharacter));
    // 20 frames at 1/60 s are 0.33 s, inside the 0.5 s intro; 40 frames are 0.67 s, past it. Both
    // checks keep well away from the boundary, so rounding of the frame time can't tip them.
    loop.RunFrames(20);  // one third of a second
    EXPECT_EQ(Current(component.GetAnimator()), "level_intro");
    loop.RunFrames(20);
    EXPECT_EQ(Current(component.GetAnimator()), "idle");
}

}  // namespace

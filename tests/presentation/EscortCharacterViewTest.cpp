/*
 * Runs a rack-end character on a real animator, signal bus and frame loop, and checks when it
 * plays extra idles, where its pauses are drawn from, when its eyes follow the escort object and
 * which finish events it raises. The fixture puts animator, eye tracker and view on one object and
 * sets them up on the level bus. Each test then fires the escort set-up signal, steps frames at 60
 * per second and reads the outcome from the animator, the tracker or the two event counters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/animation/AnimatorStatesSignalsSender.hpp"
#include "foundation/utils/RandomExtensions.hpp"
#include "foundation/utils/SubtractiveRandom.hpp"
#include "level/presentation/PresentationRandom.hpp"
#include "level/signals/DesperateBuyPurchasedSignal.hpp"
#include "level/signals/LevelPlaySignals.hpp"
#include "platform/animation/AnimatorHash.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Time.hpp"
#include "platform/tween/TweenManager.hpp"
#include "presentation/scene/EscortCharacterView.hpp"

namespace {

namespace s = kq::lib::bubbleshooter::signals;
using kq::qb::bubbleshooter::EscortCharacterAnimationStateTags;
using kq::qb::bubbleshooter::view::EscortCharacterView;
using kq::qb::bubbleshooter::view::EyesTracker;

// Idle (tag Idle) loops; "Idle" plays an extra idle (tag Idle too); HighFive and Fail play tagged
// states that end by time (Fail is held by its bool).
constexpr const char* kRackEnd = R"({
  "parameters": [ { "name": "HighFive", "type": "Trigger" }, { "name": "Fail", "type": "Bool" },
                  { "name": "Idle", "type": "Trigger" } ],
  "layers": [ { "name": "Base Layer", "defaultState": "idle",
    "states": [ { "name": "idle", "tag": "Idle", "length": 1, "loop": true },
                { "name": "extra_idle", "tag": "Idle", "length": 0.5 },
                { "name": "high_five", "tag": "HighFive", "length": 0.5 },
                { "name": "fail", "tag": "Fail", "length": 0.5, "loop": true } ],
    "transitions": [
      { "from": "Any", "to": "high_five", "conditions": [ { "parameter": "HighFive", "mode": "If" } ] },
      { "from": "idle", "to": "extra_idle", "conditions": [ { "parameter": "Idle", "mode": "If" } ] },
      { "from": "extra_idle", "to": "idle" },
      { "from": "idle", "to": "fail", "conditions": [ { "parameter": "Fail", "mode": "If" } ] },
      { "from": "fail", "to": "idle", "conditions": [ { "parameter": "Fail", "mode": "IfNot" } ] },
      { "from": "high_five", "to": "idle" } ] } ] })";

// Member order matters: the level bus is built on the project bus, and the tweens and scenes on
// the loop, so each must be declared after what it refers to.
class EscortCharacterViewTest : public ::testing::Test {
protected:
    // The signals are declared before the sender and the view are constructed on the bus, and the
    // view's fields are filled in before its Construct runs.
    EscortCharacterViewTest() {
        s::DeclareProjectLevelPlaySignals(project);
        s::DeclareLevelPlaySignals(bus);
        bus.DeclareSignal<kq::lib::animation::AnimatorStateEnterSignal>();
        bus.DeclareSignal<kq::lib::animation::AnimatorStateExitSignal>();
        scenes.RegisterScene("escort", 1, {});
        scenes.LoadScene("escort");
        loop.RunFrame();
        escort = &scenes.CreateObject("EscortObject");
        auto& character = scenes.CreateObject("RackEndCharacter");
        animator = &character.AddComponent<anim::AnimatorComponent>(anim::AnimatorController::FromText(kRackEnd));
        // Passes the animator's state enters and exits on to the bus as the two signals declared
        // above.
        auto sender = std::make_shared<kq::lib::animation::AnimatorStatesSignalsSender>(true, true);
        sender->Construct(bus);
        animator->GetAnimator().AddBehaviour(sender);
        eyes = &character.AddComponent<EyesTracker>();
        // 0.25 s is 15 frames, so the 20-frame waits in the eye test outlast a fade.
        eyes->transitionTime = 0.25f;
        view = &character.AddComponent<EscortCharacterView>();
        view->animator = animator;
        view->eyesTracker = eyes;
        view->extraIdleIntervalMin = 2.0f;
        view->extraIdleIntervalMax = 4.0f;
        view->random = &random;
        view->Construct(bus);
        view->OnHighFiveAnimationFinished().Add(this, [this] { ++highFivesFinished; });
        view->OnFailAnimationFinished().Add(this, [this] { ++failsFinished; });
    }
    // Steps 60 frames for each second asked and counts how often the extra idle is entered, not
    // how many frames it lasts: a half-second clip spans about 30 frames but adds one. An extra
    // idle already playing in the first frame counts too, since wasExtra starts false.
    int ExtraIdlesIn(float seconds) {
        int entered = 0;
        bool wasExtra = false;
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            loop.RunFrame();
            const bool extra = animator->GetAnimator().GetCurrentAnimatorStateInfo(0).IsName("extra_idle");
            if (extra && !wasExtra) ++entered;
            wasExtra = extra;
        }
        return entered;
    }

    di::SignalBus project;
    di::SignalBus bus{project};
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    engine::SceneManager scenes{loop};
    // The fixed seed makes the fixture view draw the same pauses on each run.
    kq::lib::SubtractiveRandom random{77};
    engine::GameObject* escort = nullptr;
    anim::AnimatorComponent* animator = nullptr;
    EyesTracker* eyes = nullptr;
    EscortCharacterView* view = nullptr;
    int highFivesFinished = 0;
    int failsFinished = 0;
};

TEST_F(EscortCharacterViewTest, ExtraIdlesRunOnScaledTimeFromTheEscortSetUpOn) {
    // Five seconds is longer than the longest pause of 4 s, so a schedule started too early would
    // show up here.
    EXPECT_EQ(ExtraIdlesIn(5.0f), 0);  // nothing before the set-up
    bus.Fire(s::EscortModeInitializedSignal{escort, nullptr, nullptr});
    EXPECT_TRUE(view->ExtraIdleScheduled());
    // The bounds are the 20 s divided by the longest and the shortest pause: 20 / 4 = 5 and 20 / 2
    // = 10.
    const int extras = ExtraIdlesIn(20.0f);
    EXPECT_GE(extras, 5);  // every 2 to 4 s (plus the half-second clip)
    EXPECT_LE(extras, 10);
    engine::Time::SetTimeScale(0.0f);  // scaled: a stopped game plays none
    EXPECT_EQ(ExtraIdlesIn(10.0f), 0);
    // The time scale is static and would stay at zero for later tests in the same process. A
    // failed EXPECT does not return, so this line is still reached.
    engine::Time::SetTimeScale(1.0f);
}

// The board rules draw their next colours from the shared generator: a character's pauses drawn
// there would change the game a simulated player plays. In a level they come from the
// presentation's own generator.
TEST_F(EscortCharacterViewTest, InALevelThePausesDrawFromThePresentationGeneratorNeverTheSharedOne) {
    kq::qb::bubbleshooter::PresentationRandom presentation{5};
    // The second view shares the fixture's animator, so ExtraIdlesIn sees its extra idles as well.
    // Its short pauses of 0.5 to 1 s make sure some are drawn within the 6 s.
    auto& other = scenes.CreateObject("OtherRackEndCharacter").AddComponent<EscortCharacterView>();
    other.animator = animator;
    other.extraIdleIntervalMin = 0.5f;
    other.extraIdleIntervalMax = 1.0f;
    other.Construct(bus, &presentation);
    kq::lib::RandomExtensions::SeedShared(9);
    bus.Fire(s::EscortModeInitializedSignal{escort, nullptr, nullptr});
    EXPECT_TRUE(other.ExtraIdleScheduled());
    EXPECT_GE(ExtraIdlesIn(6.0f), 1);
    // This is the first number after seed 9 if nothing else drew in between. A single pause taken
    // from the shared generator would shift the sequence, and the comparison after seeding again
    // would fail.
    const int drawn = kq::lib::RandomExtensions::Shared().Next();
    kq::lib::RandomExtensions::SeedShared(9);
    EXPECT_EQ(drawn, kq::lib::RandomExtensions::Shared().Next()) << "a pause was drawn from the shared generator";
}

TEST_F(EscortCharacterViewTest, TheEyesFollowTheEscortObjectWhileAnIdleTaggedStatePlays) {
    bus.Fire(s::EscortModeInitializedSignal{escort, nullptr, nullptr});
    // Without the random schedule, the one extra idle in this test is the one asked for on the
    // next line.
    view->StopScheduledExtraIdles();
    view->PlayExtraIdle();  // leaving idle for extra_idle: stop, then start again
    loop.RunFrames(2);
    EXPECT_EQ(eyes->Target(), &escort->GetTransform());
    EXPECT_TRUE(view->IsStatePlaying(EscortCharacterAnimationStateTags::Idle));
    // 22 frames in all are about 0.37 s: past the 0.25 s fade-in, but still before the 0.5 s clip
    // ends.
    loop.RunFrames(20);  // inside the extra idle
    EXPECT_TRUE(eyes->IsTracking());
    EXPECT_FLOAT_EQ(eyes->Intensity(), 1.0f);
    view->PlayHighFiveAnimation();
    loop.RunFrame();
    EXPECT_TRUE(view->IsStatePlaying(EscortCharacterAnimationStateTags::HighFive));
    loop.RunFrames(20);  // the eyes faded out (0.25 s) after leaving the idle; the high five goes on
    EXPECT_TRUE(view->IsStatePlaying(EscortCharacterAnimationStateTags::HighFive));
    EXPECT_FALSE(eyes->IsTracking());
}

TEST_F(EscortCharacterViewTest, TaggedExitsRaiseTheirEventsAndAContinueLeavesTheFailWithoutIdles) {
    bus.Fire(s::EscortModeInitializedSignal{escort, nullptr, nullptr});
    loop.RunFrame();
    view->PlayHighFiveAnimation();
    EXPECT_FALSE(view->ExtraIdleScheduled());
    // 40 frames are about 0.67 s, enough for the 0.5 s clip to end and raise its event once.
    loop.RunFrames(40);
    EXPECT_EQ(highFivesFinished, 1);
    EXPECT_EQ(failsFinished, 0);
    view->PlayFailAnimation();
    loop.RunFrames(10);
    EXPECT_TRUE(view->IsStatePlaying(EscortCharacterAnimationStateTags::Fail));
    EXPECT_EQ(failsFinished, 0);  // held by the bool
    bus.Fire(s::DesperateBuyPurchasedSignal{});
    // The bool falls inside Fire itself. The animator leaves the state in the next frame, and that
    // exit raises the event.
    EXPECT_FALSE(animator->GetAnimator().GetBool(anim::StringToHash("Fail")));
    loop.RunFrame();
    EXPECT_EQ(failsFinished, 1);
    EXPECT_FALSE(view->ExtraIdleScheduled());
    // Ten seconds is more than twice the longest pause, so a schedule restarted by the purchase
    // would be noticed.
    EXPECT_EQ(ExtraIdlesIn(10.0f), 0);
}

}  // namespace

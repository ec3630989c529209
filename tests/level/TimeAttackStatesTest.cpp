/*
 * Drives the level's state flow in time attack through the shared fixture and checks what the
 * clock running out does during a held aim, between aims and during board animations. SignalOrder
 * logs cancellations and time-outs in the order the bus delivers them, while stack depth and entry
 * counts show which states were entered. The last test looks up the level states in the class
 * registry, builds two of them through a container and runs them in a state machine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/registry/ClassRegistry.hpp"
#include "level/states/LevelStateRegistration.hpp"
#include "level/states/TimeViewInitializationState.hpp"
#include "tests/level/LevelStatesFixture.hpp"

namespace {

using namespace statestest;

// Records the order of the cancellation and time-out signals.
struct SignalOrder {
    // The callbacks capture this, so the object must stay in place for as long as the bus may fire
    // these signals.
    explicit SignalOrder(di::SignalBus& bus) {
        bus.Subscribe<s::AimingCancelledSignal>(this, [this] { order.push_back("cancelled"); });
        bus.Subscribe<s::GameModeTimeEndedSignal>(this, [this] { order.push_back("time ended"); });
    }
    std::vector<std::string> order;
};

TEST(TimeAttackStates, TheClockRunningOutWhileAimingCancelsTwiceAndOffersTheContinueAtOnce) {
    LevelFlow flow(Kind::TimeAttack);
    // The time is put into the level before Setup runs on it, and the clock is then added to the
    // frame loop so that running frames uses it up.
    flow.progress.level->TimeModel.Time = 1.0f;
    flow.construction->Setup(*flow.progress.level, kq::qb::level::LevelDifficulty::Easy);
    flow.launcher.loop.AddTickable(flow.time);
    flow.ReachPlay();
    // The first shot starts the clock; the continue passes the spawn pause straight back to play.
    flow.Shoot();
    ASSERT_TRUE(flow.IsCurrent(flow.interaction));
    // Taken with the interaction on top, so the later comparison counts only the states added by
    // the aim and the offer.
    const size_t depth = flow.Depth();

    // Hold an aim until the clock runs out.
    SignalOrder signals(flow.bus);
    const int f = flow.Frame();
    const Vector2 pixel = flow.Aim({0.3f, 1.0f, 0.0f});
    flow.script.Down(f, pixel);
    // The finger stays on one pixel through frame f + 89, as long as the loop below can run, so
    // the aim cannot end by a release.
    for (int i = 1; i < 90; ++i) flow.script.Move(f + i, pixel);
    int frames = 0;
    while (flow.continueOffer->entries == 0 && frames < 90) {
        flow.RunFrames(1);
        ++frames;
        // Until the offer is entered, aiming must stay the current state; otherwise the time-out
        // would be tested somewhere else.
        if (flow.continueOffer->entries == 0) {
            ASSERT_TRUE(flow.IsCurrent(flow.aimingState)) << frames;
        }
    }
    EXPECT_LT(frames, 70) << "the clock had under a second left";
    EXPECT_EQ(signals.order, (std::vector<std::string>{"cancelled", "time ended", "cancelled"}));
    EXPECT_TRUE(flow.IsCurrent(flow.continueOffer));
    EXPECT_EQ(flow.Depth(), depth + 2) << "aim, then the continue offer on top";

    // Lifting the finger afterwards shoots nothing.
    flow.script.Up(flow.Frame());
    flow.RunFrames(2);
    // The one resolved shot is the one that started the clock.
    EXPECT_EQ(flow.rackService.resolved.size(), 1u);
}

TEST(TimeAttackStates, TheClockRunningOutBetweenAimsEndsThePlayOnceAndElsewhereNothing) {
    LevelFlow flow(Kind::TimeAttack);
    flow.ReachPlay();
    // Holds the flow in the board animation until Finish is called, which gives the test a moment
    // to fire the time-out there.
    flow.rackAnimations.immediate = false;
    flow.Shoot();
    ASSERT_TRUE(flow.IsCurrent(flow.rackAnimating));
    SignalOrder signals(flow.bus);
    flow.bus.Fire(s::LevelTimeUpSignal{});
    EXPECT_TRUE(signals.order.empty()) << "during the board animations the win check decides";
    EXPECT_TRUE(flow.IsCurrent(flow.rackAnimating));
    flow.rackAnimations.Finish();
    // Back in the interaction, which shows that the earlier time-out was dropped and not kept for
    // later.
    ASSERT_TRUE(flow.IsCurrent(flow.interaction));

    flow.bus.Fire(s::LevelTimeUpSignal{});
    EXPECT_EQ(signals.order, std::vector<std::string>{"time ended"});
    EXPECT_EQ(flow.continueOffer->entries, 1);
    flow.bus.Fire(s::LevelTimeUpSignal{});
    EXPECT_EQ(signals.order.size(), 1u) << "the interaction no longer listens once left";
}

TEST(TimeAttackStates, ContinuedShotsPassTheSpawnPauseWithoutWaitingAndDoNotGrowTheStack) {
    LevelFlow flow(Kind::TimeAttack);
    flow.aiming.grulkPowersSpawnStateDelay = 0.5f;
    flow.ReachPlay();
    const size_t depth = flow.Depth();
    // One spawn during play pauses once; the pauses after the shots below have no spawn to wait for.
    flow.bus.Fire(s::GrulkPowerSpawnSignal{{leveltest::Bubble()}});
    ASSERT_TRUE(flow.IsCurrent(flow.spawn));
    // At 60 frames a second the 0.5 second pause takes 30 frames; one more gets past its end.
    flow.RunFrames(31);
    ASSERT_TRUE(flow.IsCurrent(flow.interaction));
    for (int shot = 0; shot < 5; ++shot) {
        flow.Shoot();
        ASSERT_TRUE(flow.IsCurrent(flow.interaction)) << shot;
        // An equal depth after each shot means the states of a shot are taken off again; one
        // leftover per shot would show as depth + 1 after the first.
        EXPECT_EQ(flow.Depth(), depth) << shot;
    }
    EXPECT_EQ(flow.rackService.resolved.size(), 5u);
}

// ---- Creation from the registry ----------------------------------------------------------

TEST(LevelStateRegistration, EveryStateIsCreatedByItsFullNameThroughTheContainer) {
    kq::lib::registry::ClassRegistry classes;
    bs::RegisterLevelStates(classes);
    const std::vector<std::string> names = {
        "RackConstructionState", "RackViewInitializationState", "LoadingScreenHidingState",
        "TimeViewInitializationState", "CameraIntroState", "GameModeSwipeState", "GrulkIntroState", "IntroState",
        "UserInteractionState", "TimeUserInteractionState", "HopperAnimatingState", "AimingState", "TimeAimingState",
        "BubbleFlyState", "RackAnimatingState", "WinCheckState", "GrulkPowerSpawnState"};
    for (const auto& name : names) {
        // Looked up here with the assembly suffix and further down without it, so the registry has
        // to accept both forms.
        const auto* entry = classes.Find("KQ.QB.BubbleShooter.States." + name + ", Assembly-CSharp");
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_TRUE(static_cast<bool>(entry->CreateInjected)) << name;
        EXPECT_NE(entry->ContractOf(kq::lib::registry::TypeIdOf<IState>()), nullptr) << name;
    }

    // Two of them made for real, with their services bound.
    FakeGameModeManager gameMode;
    CallLog log;
    FakeTimeView timeView(log);
    di::Container container;
    container.Bind<bs::IGameModeManager>().FromInstance(gameMode);
    container.Bind<bs::ITimeViewManager>().FromInstance(timeView);
    auto make = [&](const std::string& name) {
        const auto* entry = classes.Find("KQ.QB.BubbleShooter.States." + name);
        void* object = entry->CreateInjected(container);
        // CreateInjected returns an untyped pointer, so the IState address must come from the
        // contract's Cast and not from a direct cast of the void pointer. The shared pointer then
        // owns the object.
        return std::shared_ptr<IState>(
            static_cast<IState*>(entry->ContractOf(kq::lib::registry::TypeIdOf<IState>())->Cast(object)));
    };
    const auto winCheck = make("WinCheckState");
    const auto timeViewInit = make("TimeViewInitializationState");
    auto* winCheckState = dynamic_cast<bs::WinCheckState*>(winCheck.get());
    ASSERT_NE(winCheckState, nullptr);
    auto* timeViewState = dynamic_cast<bs::TimeViewInitializationState*>(timeViewInit.get());
    ASSERT_NE(timeViewState, nullptr);

    // The made states work with the services they were given.
    auto won = std::make_shared<MarkerState>();
    FiniteStateMachine machine;
    machine.AddState(timeViewInit);
    machine.AddState(winCheck);
    machine.AddState(won);
    timeViewState->SetFinished(Transition(timeViewInit.get(), winCheck.get(), Mode::PushPop));
    winCheckState->SetWin(Transition(winCheck.get(), won.get(), Mode::Push));
    // Set before Start, because the win check already evaluates the game while Start is running.
    gameMode.status = bs::GameplayStatus::Win;
    // The whole chain runs inside this call: the time view state finishes and hands over to the
    // win check, which sees Win and pushes the marker state.
    machine.Start();
    EXPECT_EQ(log.calls, std::vector<std::string>{"time view"});
    EXPECT_EQ(gameMode.evaluations, 1);
    EXPECT_EQ(won->entries, 1);
}

}  // namespace

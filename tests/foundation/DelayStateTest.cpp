/*
 * Runs a delay state inside a finite state machine and counts the frames until the machine moves
 * on. The state's wait is a delayed call in the tween manager, which advances with the frame loop,
 * so a test configures the state, enters it and then runs frames. The expected counts rest on a
 * step of 1/60 s: a delay of 0.5 s ends on frame 30. The time scale is shared by the whole process
 * and is put back after each test.
 */
#include "foundation/fsm/DelayState.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "foundation/fsm/AbstractState.hpp"
#include "foundation/fsm/FiniteStateMachine.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Time.hpp"
#include "platform/tween/TweenManager.hpp"

namespace {

using kq::lib::fsm::AbstractState;
using kq::lib::fsm::DelayState;
using kq::lib::fsm::FiniteStateMachine;
using kq::lib::fsm::IState;
using kq::lib::fsm::Mode;
using kq::lib::fsm::Transition;

// Empty states that serve as identities; the tests compare their addresses with the machine's
// current state.
class Next : public AbstractState {};
class Interrupt : public AbstractState {};

// A fixed-step frame loop with its tween manager, the way the game runs headless.
struct DelayFixture : ::testing::Test {
    // Declaration order matters: the tween manager is built from the loop and the machine from the
    // delay state, and destruction runs the other way round.
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    std::shared_ptr<DelayState> delay = std::make_shared<DelayState>();
    std::shared_ptr<Next> next = std::make_shared<Next>();
    std::shared_ptr<Interrupt> interrupt = std::make_shared<Interrupt>();
    FiniteStateMachine machine{delay};

    void SetUp() override {
        machine.AddState(next);
        machine.AddState(interrupt);
    }
    // Done here and not at the end of a test, so that it also happens after a failed assertion.
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }

    // Runs frames until the machine leaves the state; the frame it left on, if any.
    std::optional<int> FramesUntilLeft(int maxFrames, const FiniteStateMachine& m, const IState* state) {
        // Frames count from 1. An empty result also means that maxFrames frames have gone by,
        // which the tests use to let time pass.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            loop.RunFrame();
            if (m.CurrentState() != state) return frame;
        }
        return std::nullopt;
    }
    std::optional<int> FramesUntilLeft(int maxFrames) { return FramesUntilLeft(maxFrames, machine, delay.get()); }
};

TEST_F(DelayFixture, GameTimeStopsAtTimeScaleZeroRealTimeDoesNot) {
    // Half speed doubles the 30 frames to 60, scale 0 stops a game-time wait for good, and a wait
    // that ignores the scale still takes 30.
    struct Case {
        bool ignoreTimeScale;
        float timeScale;
        std::optional<int> leavesOnFrame;
    };
    const std::vector<Case> cases = {
        {false, 1.0f, 30},
        {false, 0.5f, 60},
        {false, 0.0f, std::nullopt},
        {true, 0.0f, 30},
    };
    for (const Case& c : cases) {
        engine::Time::SetTimeScale(c.timeScale);
        // A machine per case, starting in another state, so that pushing the delay state is what
        // begins its wait.
        FiniteStateMachine own(std::make_shared<Interrupt>());
        auto state = std::make_shared<DelayState>(0.5f, c.ignoreTimeScale);
        own.AddState(state);
        own.AddState(next);
        state->SetFinished(Transition(state.get(), next.get(), Mode::PushPop));
        own.DoTransition(Transition(own.CurrentState(), state.get(), Mode::Push));
        // 120 frames is twice the longest expected wait, enough to tell "late" from "stays".
        const std::optional<int> left = FramesUntilLeft(120, own, state.get());
        EXPECT_EQ(left, c.leavesOnFrame) << "ignoreTimeScale " << c.ignoreTimeScale << ", scale " << c.timeScale;
        if (left) {
            EXPECT_EQ(own.CurrentState(), next.get());
        }
    }
}

TEST_F(DelayFixture, UnconfiguredStaysPut) {
    // Zero duration and no finished transition: entering the state must leave nothing pending.
    delay->Setup(0.0f, false);
    machine.Start();
    EXPECT_EQ(FramesUntilLeft(120), std::nullopt);
    EXPECT_EQ(tweens.ActiveCount(), 0) << "no delayed call was started";
}

TEST_F(DelayFixture, LeavingKillsTheWaitAndEachEntryStartsAFreshOne) {
    delay->Setup(0.5f, false).SetFinished(Transition(delay.get(), next.get(), Mode::PushPop));
    machine.Start();
    // Pushed over after 20 frames, popped back 20 frames later: the first wait must not fire.
    EXPECT_EQ(FramesUntilLeft(20), std::nullopt);
    // Ten frames of the first wait remain at this point, so the 20 frames that follow run well
    // past its end.
    machine.DoTransition(Transition(delay.get(), interrupt.get(), Mode::Push));
    loop.RunFrames(20);
    EXPECT_EQ(machine.CurrentState(), interrupt.get()) << "the killed wait did not move the machine";
    machine.DoPopTransition();
    // Had the old wait been resumed, the machine would leave after 10 frames; it takes 29 and one
    // more.
    EXPECT_EQ(FramesUntilLeft(29), std::nullopt) << "the fresh wait is a full 0.5 s";
    EXPECT_EQ(FramesUntilLeft(1), 1);
    // The delay state stays on the stack beneath the state it moved to.
    EXPECT_EQ(machine.Stack(), (std::vector<IState*>{delay.get(), next.get()}));
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace

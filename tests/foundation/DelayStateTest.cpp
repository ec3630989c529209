#include "foundation/fsm/DelayState.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/fsm/AbstractState.hpp"
#include "foundation/fsm/FiniteStateMachine.hpp"
#include "platform/engine/Time.hpp"

namespace {

using kq::lib::fsm::AbstractState;
using kq::lib::fsm::DelayState;
using kq::lib::fsm::FiniteStateMachine;
using kq::lib::fsm::IState;
using kq::lib::fsm::Mode;
using kq::lib::fsm::Transition;

// Delayed calls over the frame clocks: a call fires on the first frame at which its clock
// (game time, or real time) has advanced by at least its delay. Killed calls never fire.
class FrameDelayedCalls {
public:
    std::function<void()> Start(float seconds, bool ignoreTimeScale, std::function<void()> call) {
        auto entry = std::make_shared<Entry>(Entry{Clock(ignoreTimeScale) + seconds, ignoreTimeScale, std::move(call)});
        entries_.push_back(entry);
        return [entry] { entry->killed = true; };
    }
    void Advance() {
        const auto due = entries_;
        for (const auto& entry : due) {
            // The tolerance absorbs the rounding of summed 1/60 s steps.
            if (!entry->killed && Clock(entry->realTime) + 1e-9 >= entry->at) {
                entry->killed = true;
                entry->call();
            }
        }
    }
    size_t Started() const { return entries_.size(); }

private:
    struct Entry {
        double at;
        bool realTime;
        std::function<void()> call;
        bool killed = false;
    };
    static double Clock(bool realTime) {
        return realTime ? engine::Time::RealtimeSinceStartup() : engine::Time::GameTime();
    }
    std::vector<std::shared_ptr<Entry>> entries_;
};

class Next : public AbstractState {};
class Interrupt : public AbstractState {};

struct DelayFixture : ::testing::Test {
    FrameDelayedCalls calls;
    std::shared_ptr<DelayState> delay = std::make_shared<DelayState>();
    std::shared_ptr<Next> next = std::make_shared<Next>();
    std::shared_ptr<Interrupt> interrupt = std::make_shared<Interrupt>();
    FiniteStateMachine machine{delay};

    void SetUp() override {
        engine::TimeState::Reset();
        DelayState::SetDelayedCallStarter([this](float s, bool real, std::function<void()> call) {
            return calls.Start(s, real, std::move(call));
        });
        machine.AddState(next);
        machine.AddState(interrupt);
    }
    void TearDown() override {
        DelayState::SetDelayedCallStarter(nullptr);
        engine::TimeState::Reset();
    }

    // Runs frames until the machine leaves the delay state; the frame it left on, if any.
    std::optional<int> FramesUntilLeft(int maxFrames) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            engine::TimeState::BeginFrame(engine::Time::FixedStep);
            calls.Advance();
            engine::TimeState::EndFrame();
            if (machine.CurrentState() != delay.get()) return frame;
        }
        return std::nullopt;
    }
};

TEST_F(DelayFixture, GameTimeStopsAtTimeScaleZeroRealTimeDoesNot) {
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
        engine::TimeState::Reset();
        engine::Time::SetTimeScale(c.timeScale);
        FiniteStateMachine own(std::make_shared<Interrupt>());
        auto state = std::make_shared<DelayState>(0.5f, c.ignoreTimeScale);
        own.AddState(state);
        own.AddState(next);
        state->SetFinished(Transition(state.get(), next.get(), Mode::PushPop));
        own.DoTransition(Transition(own.CurrentState(), state.get(), Mode::Push));
        std::optional<int> left;
        for (int frame = 1; frame <= 120 && !left; ++frame) {
            engine::TimeState::BeginFrame(engine::Time::FixedStep);
            calls.Advance();
            engine::TimeState::EndFrame();
            if (own.CurrentState() != state.get()) left = frame;
        }
        EXPECT_EQ(left, c.leavesOnFrame) << "ignoreTimeScale " << c.ignoreTimeScale << ", scale " << c.timeScale;
        if (left) {
            EXPECT_EQ(own.CurrentState(), next.get());
        }
    }
}

TEST_F(DelayFixture, UnconfiguredStaysPut) {
    delay->Setup(0.0f, false);
    machine.Start();
    EXPECT_EQ(FramesUntilLeft(120), std::nullopt);
    EXPECT_EQ(calls.Started(), 0u);
}

TEST_F(DelayFixture, LeavingKillsTheWaitAndEachEntryStartsAFreshOne) {
    delay->Setup(0.5f, false).SetFinished(Transition(delay.get(), next.get(), Mode::PushPop));
    machine.Start();
    // Pushed over after 20 frames, popped back 20 frames later: the first wait must not fire.
    EXPECT_EQ(FramesUntilLeft(20), std::nullopt);
    machine.DoTransition(Transition(delay.get(), interrupt.get(), Mode::Push));
    for (int frame = 0; frame < 20; ++frame) {
        engine::TimeState::BeginFrame(engine::Time::FixedStep);
        calls.Advance();
        engine::TimeState::EndFrame();
    }
    EXPECT_EQ(machine.CurrentState(), interrupt.get()) << "the killed wait did not move the machine";
    machine.DoPopTransition();
    EXPECT_EQ(FramesUntilLeft(29), std::nullopt) << "the fresh wait is a full 0.5 s";
    EXPECT_EQ(FramesUntilLeft(1), 1);
    EXPECT_EQ(machine.Stack(), (std::vector<IState*>{delay.get(), next.get()}));
    EXPECT_EQ(calls.Started(), 2u);
}

}  // namespace

/*
 * Drives a stack-based state machine and checks the order of its events, the stack it ends with
 * and what it logs. Recording states and the machine's event handlers write into one shared
 * journal, so a single list shows how Enter, Leave and the two transition events interleave. Tests
 * usually clear the journal just before the step they examine. Shared pointers keep the states
 * alive, while transitions and stack comparisons use raw pointers and compare identity. Further
 * tests cover registration, injected sequences, transition values and the Graphviz text.
 */
#include "foundation/fsm/FiniteStateMachine.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/InvalidOperationException.hpp"
#include "foundation/fsm/AbstractState.hpp"
#include "foundation/fsm/ChangeInputState.hpp"
#include "foundation/fsm/FSMExtensions.hpp"
#include "foundation/fsm/SequenceableState.hpp"
#include "foundation/signals/ChangeInputStateSignal.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"

namespace {

using kq::lib::InvalidOperationException;
using kq::lib::fsm::AbstractState;
using kq::lib::fsm::ChangeInputState;
using kq::lib::fsm::FiniteStateMachine;
using kq::lib::fsm::IState;
using kq::lib::fsm::ISequenceableState;
using kq::lib::fsm::Mode;
using kq::lib::fsm::SequenceableState;
using kq::lib::fsm::Transition;
namespace FSMExtensions = kq::lib::fsm::FSMExtensions;
using kq::lib::signals::ChangeInputStateSignal;

using Journal = std::vector<std::string>;

// Writes "<name>.Enter" / "<name>.Leave" into a shared journal.
class RecordingState : public SequenceableState {
public:
    RecordingState(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}
    void Enter() override { journal_.push_back(name_ + ".Enter"); }
    void Leave() override { journal_.push_back(name_ + ".Leave"); }
    // Transition text is built from this name, which gives the journal its short "A --> B"
    // entries.
    std::string ToString() const override { return name_; }

private:
    std::string name_;
    // Held by reference, so the journal must outlive the state.
    Journal& journal_;
};

// Distinct classes, so lookups by class can tell them apart.
class StateA : public RecordingState { using RecordingState::RecordingState; };
class StateB : public RecordingState { using RecordingState::RecordingState; };
class StateC : public RecordingState { using RecordingState::RecordingState; };
class StateD : public RecordingState { using RecordingState::RecordingState; };
// Is a StateB by inheritance but is never registered, which lets a test show that lookup by class
// wants an exact match.
class StateBChild : public StateB { using StateB::StateB; };

// A machine with initial state A and B, C, D registered; every event goes into the journal.
struct MachineFixture : ::testing::Test {
    // Declared first because members are built in declaration order and destroyed in reverse: the
    // states keep a reference to it.
    Journal journal;
    std::shared_ptr<StateA> a = std::make_shared<StateA>("A", journal);
    std::shared_ptr<StateB> b = std::make_shared<StateB>("B", journal);
    std::shared_ptr<StateC> c = std::make_shared<StateC>("C", journal);
    std::shared_ptr<StateD> d = std::make_shared<StateD>("D", journal);
    // Must follow the declaration of a, which it is constructed from.
    FiniteStateMachine machine{a};

    void SetUp() override {
        machine.AddState(b);
        machine.AddState(c);
        machine.AddState(d);
        // Both handlers write to the same journal as the states, so an event's place relative to
        // Leave and Enter can be checked.
        machine.Transitioning().Add([this](const Transition& t) { journal.push_back("Transitioning " + t.ToString()); });
        machine.Transitioned().Add([this](const Transition& t) { journal.push_back("Transitioned " + t.ToString()); });
    }

    // Lets a stack be written as a braced list of different state classes, each converted to
    // IState*, inside a comparison macro that can't take bare braces as an operand.
    std::vector<IState*> Stack(std::initializer_list<IState*> states) { return states; }
};

TEST_F(MachineFixture, StackMovesFromTheDoubledInitialState) {
    // The constructor puts the initial state on the stack twice, so a machine that has not moved
    // holds [A, A].
    EXPECT_EQ(machine.Stack(), Stack({a.get(), a.get()}));
    machine.Start();
    EXPECT_EQ(journal, (Journal{"A.Enter"})) << "Start enters once and raises no event";

    struct Step {
        Transition transition;
        std::vector<IState*> stack;
        Journal journal;
    };
    // Each step starts from the stack the previous one left. PushPop replaces the top, turning [A,
    // A] into [A, B]. Push adds, giving [A, B, D]. Pop unwinds to its target, so going from D to A
    // drops both D and B and leaves [A].
    const std::vector<Step> steps = {
        {{a.get(), b.get(), Mode::PushPop},
         {a.get(), b.get()},
         {"Transitioning A --> B", "A.Leave", "B.Enter", "Transitioned A --> B"}},
        {{b.get(), d.get(), Mode::Push},
         {a.get(), b.get(), d.get()},
         {"Transitioning B --> D", "B.Leave", "D.Enter", "Transitioned B --> D"}},
        {{d.get(), a.get(), Mode::Pop}, {a.get()}, {"Transitioning D --> A", "D.Leave", "A.Enter", "Transitioned D --> A"}},
    };
    engine::CaptureLogSink log;
    machine.SetLogTransitions(true);
    for (const Step& step : steps) {
        journal.clear();
        machine.DoTransition(step.transition);
        EXPECT_EQ(machine.Stack(), step.stack) << step.transition.ToString();
        EXPECT_EQ(journal, step.journal) << step.transition.ToString();
    }
    // The log uses a single arrow where Transition's own text uses a double one. The frame number
    // is read after the transitions, so this holds only while the frame count has not advanced in
    // between.
    EXPECT_TRUE(log.Contains("FSM kq::lib::fsm::FiniteStateMachine transition (frame: " +
                             std::to_string(engine::Time::FrameCount()) + "):\nB -> D"));

    journal.clear();
    try {
        // The stack is down to [A]. The size check comes before any event or Leave, so the failed
        // pop changes nothing.
        machine.DoPopTransition();
        FAIL() << "a pop from a single entry must raise";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(),
                     "FiniteStateMachine can't do pop transition if you have less then two states in stack.");
    }
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(machine.Stack(), Stack({a.get()}));
}

TEST_F(MachineFixture, PopOnAFreshMachineReentersTheInitialState) {
    machine.Start();
    journal.clear();
    // Allowed because the doubled initial state gives two entries. The target A is already on top,
    // so the stack stays [A, A], yet A is left and entered again.
    machine.DoPopTransition();
    EXPECT_EQ(journal, (Journal{"Transitioning A --> A", "A.Leave", "A.Enter", "Transitioned A --> A"}));
    EXPECT_EQ(machine.Stack(), Stack({a.get(), a.get()}));
}

TEST_F(MachineFixture, PopToAStateNotOnTheStackRaisesAfterLeave) {
    // Moves without calling Start first. The push gives [A, A, B], and C is registered but not on
    // that stack.
    machine.DoTransition(Transition(a.get(), b.get(), Mode::Push));
    journal.clear();
    try {
        machine.DoTransition(Transition(b.get(), c.get(), Mode::Pop));
        FAIL() << "a pop to a state not on the stack must raise";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Can't transition B --> C with Pop.");
    }
    // The exception comes after B.Leave but before any Enter or Transitioned event. A caller that
    // catches it finds B still on top of the stack although B has already been left.
    EXPECT_EQ(journal, (Journal{"Transitioning B --> C", "B.Leave"}));
    EXPECT_EQ(machine.Stack(), Stack({a.get(), a.get(), b.get()}));
}

TEST_F(MachineFixture, TransitionByClassUsesTheFirstStateOfExactlyThatClass) {
    // Has the same class as b but is registered later, so a lookup by class must pass it over.
    auto secondB = std::make_shared<StateB>("B2", journal);
    machine.AddState(secondB);
    engine::CaptureLogSink log;

    machine.DoTransition<StateB>(Mode::Push);
    EXPECT_EQ(machine.CurrentState(), b.get()) << "the first registered B";
    // Only the class of the object passed in counts: secondB is given, but the first registered
    // StateB is entered. Replacing B with B keeps the stack at [A, A, B].
    machine.DoTransition(*secondB, Mode::PushPop);
    EXPECT_EQ(machine.CurrentState(), b.get()) << "the registered state of the object's class";
    EXPECT_EQ(machine.GetCurrentState<StateB>(), b.get());
    // Asking for a class other than the current state's gives null instead of a wrongly typed
    // pointer.
    EXPECT_EQ(machine.GetCurrentState<StateC>(), nullptr);

    // A subclass of a registered class matches nothing: error log, no Leave.
    journal.clear();
    machine.DoTransition<StateBChild>(Mode::Push);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.Contains("No transition can be made to (anonymous namespace)::StateBChild", engine::LogLevel::Error));
    EXPECT_EQ(machine.Stack(), Stack({a.get(), a.get(), b.get()}));
}

TEST_F(MachineFixture, ChangeInputStateLeadsOnFromInsideItsEnter) {
    di::SignalBus bus;
    bus.DeclareSignal<ChangeInputStateSignal>();
    // Turns each signal into a journal entry, which shows when it is sent relative to the
    // transition events. Gestures have a separate text for an absent value, while an absent UI
    // value would print as 1.
    bus.Subscribe<ChangeInputStateSignal>(this, [this](const ChangeInputStateSignal& s) {
        journal.push_back("input ui " + std::to_string(s.UiEnabled().value_or(true)) + " gestures " +
                          (s.GesturesEnabled() ? std::to_string(*s.GesturesEnabled()) : "absent") + " force " +
                          std::to_string(s.ForceNewState()));
    });
    auto lock = std::make_shared<ChangeInputState>(bus);
    // Asks for UI off, gestures left out and force on, so the entry reads "ui 0 gestures absent
    // force 1". The finished transition is what Enter follows once the signal is sent.
    lock->Setup(false, std::nullopt, true).SetFinished(Transition(lock.get(), b.get(), Mode::PushPop));
    machine.AddState(lock);
    const std::string lockName = "kq::lib::fsm::ChangeInputState";

    machine.DoTransition(Transition(a.get(), lock.get(), Mode::Push));
    // The move to B runs completely inside the lock's Enter, so the outer Transitioned event comes
    // last. The lock writes no Leave entry because it is not a recording state.
    EXPECT_EQ(journal, (Journal{"Transitioning A --> " + lockName, "A.Leave", "input ui 0 gestures absent force 1",
                                "Transitioning " + lockName + " --> B", "B.Enter",
                                "Transitioned " + lockName + " --> B", "Transitioned A --> " + lockName}));
    // The lock must be on the stack before its Enter runs: the inner PushPop then replaces it with
    // B, turning [A, A, lock] into [A, A, B]. Pushing it after Enter would leave the lock on top.
    EXPECT_EQ(machine.Stack(), Stack({a.get(), a.get(), b.get()}));

    // Unconfigured, it only sends the signal and stays.
    journal.clear();
    // A second Setup replaces the earlier values, so force goes back from 1 to 0. The default
    // transition has no target and stands for unconfigured.
    lock->Setup(true).SetFinished(Transition());
    machine.DoTransition(Transition(b.get(), lock.get(), Mode::Push));
    EXPECT_EQ(journal, (Journal{"Transitioning B --> " + lockName, "B.Leave", "input ui 1 gestures 1 force 0",
                                "Transitioned B --> " + lockName}));
    EXPECT_EQ(machine.CurrentState(), lock.get());
}

TEST(FiniteStateMachineRegistration, NullAndDuplicateStatesOnlyLog) {
    Journal journal;
    auto a = std::make_shared<StateA>("A", journal);
    // Built without an initial state, so the stack starts empty and the first state added becomes
    // the current one.
    FiniteStateMachine machine;
    engine::CaptureLogSink log;
    machine.AddState(a);
    machine.AddState(nullptr);
    machine.AddState(a);
    EXPECT_TRUE(log.Contains("Cannot add null state", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("FSM already contains state (anonymous namespace)::StateA", engine::LogLevel::Error));
    EXPECT_EQ(machine.States().size(), 1u);
    EXPECT_EQ(machine.Stack(), (std::vector<IState*>{a.get()})) << "a first state by AddState is held once";
}

TEST_F(MachineFixture, InjectSequenceChainsTheStatesBetweenEntryAndTarget) {
    // S and T stand in for the state the entry is declared on and its old target.
    auto s = std::make_shared<StateC>("S", journal);
    auto t = std::make_shared<StateD>("T", journal);
    // The entry's target and mode have to reappear on the last injected state.
    const Transition entry(s.get(), t.get(), Mode::PushPop);

    // [A, B] and [A]: each state's Finished, in order.
    for (const size_t count : {2u, 1u}) {
        // Each round needs a new machine and new states, since injection registers the states and
        // sets their Finished transitions.
        FiniteStateMachine target;
        auto first = std::make_shared<StateA>("A", journal);
        auto second = std::make_shared<StateB>("B", journal);
        std::vector<std::shared_ptr<ISequenceableState>> states = {first};
        std::vector<Transition> expected = {Transition(first.get(), t.get(), Mode::PushPop)};
        if (count == 2) {
            states.push_back(second);
            // With two states the chain is S to A by Push, A to B by Push, then B to T by PushPop.
            // The mode passed in applies to steps into injected states, and the entry's own mode
            // is kept for the final step to T.
            expected = {Transition(first.get(), second.get(), Mode::Push),
                        Transition(second.get(), t.get(), Mode::PushPop)};
        }
        const Transition result = target.InjectSequence(entry, states, Mode::Push);
        EXPECT_EQ(result, Transition(s.get(), first.get(), Mode::Push)) << count;
        ASSERT_EQ(target.States().size(), count);
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(states[i]->Finished(), expected[i]) << count << " states, state " << i;
            // The states are registered in list order as the same objects, not copies.
            EXPECT_EQ(target.States()[i].get(), static_cast<IState*>(states[i].get()));
        }
    }

    // Without From, the returned transition starts at the first injected state.
    FiniteStateMachine target;
    auto only = std::make_shared<StateA>("A", journal);
    const Transition result = target.InjectSequence(Transition(nullptr, t.get(), Mode::Pop), {only}, Mode::Push);
    // With no From to start at, both ends are the first injected state and the mode is the one
    // passed in.
    EXPECT_EQ(result, Transition(only.get(), only.get(), Mode::Push));
}

TEST(TransitionValue, EqualityAndHash) {
    Journal journal;
    StateA a("A", journal);
    StateB b("B", journal);
    struct Case {
        Transition left;
        Transition right;
        bool equal;
    };
    // The unequal pairs differ in exactly one part: the mode, then From, then To. The last row
    // shows that a default transition has null ends and mode Pop.
    const std::vector<Case> cases = {
        {{&a, &b, Mode::Push}, {&a, &b, Mode::Push}, true},
        {{&a, &b, Mode::Push}, {&a, &b, Mode::Pop}, false},
        {{&a, &b, Mode::Push}, {&b, &b, Mode::Push}, false},
        {{&a, &b, Mode::Push}, {&a, &a, Mode::Push}, false},
        {{}, {nullptr, nullptr, Mode::Pop}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.left == c.right, c.equal) << c.left.ToString() << " / " << c.right.ToString();
        // Hashes are compared only for equal pairs, because unequal transitions may share one, as
        // the checks below show.
        if (c.equal) {
            EXPECT_EQ(c.left.Hash(), c.right.Hash()) << c.left.ToString();
        }
    }
    // The hash follows To, else From, else the mode's value.
    EXPECT_EQ(Transition(&a, &b, Mode::Push).Hash(), Transition(nullptr, &b, Mode::Pop).Hash());
    EXPECT_EQ(Transition(&a, nullptr, Mode::Push).Hash(), Transition(nullptr, &a, Mode::PushPop).Hash());
    EXPECT_EQ(Transition(nullptr, nullptr, Mode::PushPop).Hash(), 2);
    EXPECT_EQ(Transition().Hash(), 0);
    // A From alone is not enough; without a To the transition counts as unconfigured.
    EXPECT_FALSE(Transition(&a, nullptr, Mode::Push).IsConfigured());
    EXPECT_EQ(Transition(nullptr, &b, Mode::Push).ToString(), "null --> B");
}

TEST(FSMExtensionsGraph, TwoStateMachineAsDot) {
    Journal journal;
    auto a = std::make_shared<StateA>("A", journal);
    auto b = std::make_shared<StateB>("B", journal);
    FiniteStateMachine machine(a);
    machine.AddState(b);
    a->SetFinished(Transition(a.get(), b.get(), Mode::Push));
    b->SetFinished(Transition(b.get(), nullptr, Mode::Pop));
    EXPECT_EQ(FSMExtensions::GetAllTransitions(*a), (std::vector<Transition>{a->Finished()}));
    // Edges follow registration order, A before B. A null target becomes an empty quoted name
    // here, whereas Transition's text prints null.
    EXPECT_EQ(FSMExtensions::ToWebGraphviz(machine), "digraph G \n{\n\"A\" -> \"B\"\n\"B\" -> \"\"\n\n}");
}

}  // namespace

// The return-sequence machinery: ordering and timing by the configuration, the delayable timeline,
// the entry and exit states, and the input a chain gives back.
#include "tests/ui/sequences/SequenceFixture.hpp"

namespace {

using namespace seqtest;
using kq::lib::registry::TypeIdOf;

// A delayable state that notes the frame of its action and completes at once.
class Probe : public DelayableSequenceState {
public:
    static constexpr unsigned CanvasStateParent = VillagePanel;
    Probe(Journal& journal, engine::FrameLoop& loop, std::string name) : journal_(journal), loop_(loop), name_(std::move(name)) {}

protected:
    void Act() override {
        journal_.Add(name_ + " acts at frame " + std::to_string(loop_.FramesRun()));
        Complete();
    }

private:
    Journal& journal_;
    engine::FrameLoop& loop_;
    std::string name_;
};
// Behaves like Probe but has a type of its own. Deriving from Probe lets a test show that a
// configuration entry for Probe does not pick up an object of a derived class.
class OtherProbe final : public Probe {
public:
    using Probe::Probe;
};

class SequenceFrameworkTest : public SequenceFixture {
protected:
    std::shared_ptr<ReturnSequenceEntryState> Entry() {
        auto state = std::make_shared<ReturnSequenceEntryState>(ledger);
        state->Setup(mainScreen);
        return state;
    }
    std::shared_ptr<ReturnSequenceExitState> Exit() {
        auto state = std::make_shared<ReturnSequenceExitState>(ledger);
        state->Setup(mainScreen);
        return state;
    }
    // Orders the candidates by the village configuration and runs them on a panel machine.
    void RunChain(const StateList& candidates) {
        // OrderStates reads the configuration that is current at this moment, so a test has to
        // call Configure before RunChain.
        chain = BaseStateSequenceBuilder::OrderStates(configs->Get<VillageFSMSequenceConfiguration>().get(), candidates);
        // Assigning here drops the machine of an earlier run, so a test may run several chains in
        // a row.
        machine = std::make_unique<qb::ui::metagame::CanvasStateMachine>(nullptr);
        machine->InjectSequence(kq::lib::fsm::Transition(), chain, kq::lib::fsm::Mode::PushPop);
        // Start already enters the first states, so the chain has to be in place by now. With no
        // delays in the configuration the tests find the exit state current without running a
        // frame.
        machine->Start();
    }
};

TEST_F(SequenceFrameworkTest, OrdersCandidatesByTheConfigurationAndTimesOnlyDelayableStates) {
    struct Case {
        const char* what;
        // Type, pre delay and post delay of one configuration entry, in play order. The delays are
        // 0 here because the cases are about order alone.
        std::vector<std::tuple<TypeId, float, float>> elements;
        std::vector<std::string> candidates;  // "probe", "other", "probe2" (a second Probe)
        std::vector<std::string> chain;
    };
    const TypeId entry = TypeIdOf<ReturnSequenceEntryState>(), exit = TypeIdOf<ReturnSequenceExitState>();
    const TypeId probe = TypeIdOf<Probe>(), other = TypeIdOf<OtherProbe>();
    const std::vector<Case> cases = {
        {"play order is the configuration's", {{entry, 0, 0}, {other, 0, 0}, {probe, 0, 0}, {exit, 0, 0}},
         {"probe", "other"}, {"ReturnSequenceEntryState", "other", "probe", "ReturnSequenceExitState"}},
        {"listed but not created is skipped", {{entry, 0, 0}, {other, 0, 0}, {exit, 0, 0}}, {"probe"},
         {"ReturnSequenceEntryState", "ReturnSequenceExitState"}},
        {"created but unlisted is left out", {{entry, 0, 0}, {exit, 0, 0}}, {"probe", "other"},
         {"ReturnSequenceEntryState", "ReturnSequenceExitState"}},
        {"no subclass match", {{entry, 0, 0}, {probe, 0, 0}, {exit, 0, 0}}, {"other"},
         {"ReturnSequenceEntryState", "ReturnSequenceExitState"}},
        {"of two candidates of one class the first", {{entry, 0, 0}, {probe, 0, 0}, {exit, 0, 0}}, {"probe", "probe2"},
         {"ReturnSequenceEntryState", "probe", "ReturnSequenceExitState"}},
        {"a class listed twice is used once", {{entry, 0, 0}, {probe, 0, 0}, {probe, 0, 0}, {exit, 0, 0}}, {"probe"},
         {"ReturnSequenceEntryState", "probe", "ReturnSequenceExitState"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Configure<VillageFSMSequenceConfiguration>(c.elements);
        // Two Probe objects share one type name, so they are told apart by address. The candidates
        // list keeps the objects alive while these pointers are in use.
        std::map<const kq::lib::fsm::IState*, std::string> names;
        StateList candidates{Entry()};
        for (const std::string& name : c.candidates) {
            if (name == "other") {
                candidates.push_back(std::make_shared<OtherProbe>(journal, loop, name));
            } else {
                candidates.push_back(std::make_shared<Probe>(journal, loop, name));
            }
            names[candidates.back().get()] = name;
        }
        candidates.push_back(Exit());
        const StateList ordered =
            BaseStateSequenceBuilder::OrderStates(configs->Get<VillageFSMSequenceConfiguration>().get(), candidates);
        std::vector<std::string> got;
        for (const auto& s : ordered) got.push_back(names.count(s.get()) ? names[s.get()] : Short(s.get()));
        EXPECT_EQ(got, c.chain);
    }
}

TEST_F(SequenceFrameworkTest, TheDuplicateListingIsSkippedWithAnErrorAndTheChainReachesItsExit) {
    const TypeId probe = TypeIdOf<Probe>();
    Configure<VillageFSMSequenceConfiguration>(
        {{TypeIdOf<ReturnSequenceEntryState>(), 0, 0}, {probe, 0, 0}, {probe, 0, 0}, {TypeIdOf<ReturnSequenceExitState>(), 0, 0}});
    RunChain({Entry(), std::make_shared<Probe>(journal, loop, "probe"), Exit()});
    EXPECT_TRUE(log.Contains("Probe is listed more than once", engine::LogLevel::Error));
    EXPECT_FALSE(log.Contains("FSM already contains state"));
    EXPECT_EQ(Current(), "ReturnSequenceExitState");
    EXPECT_TRUE(journal.Has("hud on"));
}

TEST_F(SequenceFrameworkTest, DelayableTimelineRunsTheActionAfterPreDelayAndFinishesAfterPostDelay) {
    struct Case {
        float pre, post;
        int actFrame;      // frame of the action
        int finishFrame;   // first frame at which the machine stands in the exit state
    };
    for (const Case c : {Case{0.0f, 0.0f, 0, 0}, Case{-1.0f, 0.0f, 0, 0}, Case{0.5f, 0.0f, 30, 30}, Case{0.0f, 0.5f, 0, 30},
                         Case{0.25f, 0.25f, 15, 30}}) {
        SCOPED_TRACE(std::to_string(c.pre) + " " + std::to_string(c.post));
        journal.lines.clear();
        Configure<VillageFSMSequenceConfiguration>({{TypeIdOf<ReturnSequenceEntryState>(), 0, 0},
                                                    {TypeIdOf<Probe>(), c.pre, c.post},
                                                    {TypeIdOf<ReturnSequenceExitState>(), 0, 0}});
        // The loop's counter runs on through the cases, so the action's frame is measured from
        // this start value.
        const int start = loop.FramesRun();
        RunChain({Entry(), std::make_shared<Probe>(journal, loop, "probe"), Exit()});
        // A chain without delays may already stand in the exit state after Start, which counts as
        // frame 0; -1 means not there yet.
        int finished = Current() == "ReturnSequenceExitState" ? 0 : -1;
        for (int frame = 1; frame <= 40 && finished < 0; ++frame) {
            loop.RunFrame();
            if (Current() == "ReturnSequenceExitState") finished = frame;
        }
        EXPECT_TRUE(journal.Has("probe acts at frame " + std::to_string(start + c.actFrame))) << journal.lines.size();
        EXPECT_NEAR(finished, c.finishFrame, 1);
    }
}

TEST_F(SequenceFrameworkTest, EntryLocksInputAndHudAndTheExitStateRestsUnlessAStateWasInsertedAfterIt) {
    // The probe's half second of pre delay holds the chain between entry and exit, which gives the
    // test time to look at the locks and to insert a state.
    Configure<VillageFSMSequenceConfiguration>(
        {{TypeIdOf<ReturnSequenceEntryState>(), 0, 0}, {TypeIdOf<Probe>(), 0.5f, 0}, {TypeIdOf<ReturnSequenceExitState>(), 0, 0}});
    auto exit = Exit();
    RunChain({Entry(), std::make_shared<Probe>(journal, loop, "probe"), exit});
    // Just the entry state has left its mark so far: an action of the probe would have added a
    // second line.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"hud off"}));
    EXPECT_FALSE(input.IsUiEnabled());
    EXPECT_FALSE(input.AreGesturesEnabled());
    // A tutorial step inserted after the exit state while the chain runs.
    auto inserted = std::make_shared<OtherProbe>(journal, loop, "tutorial");
    // The state joins the machine first, then the exit state gets a transition that leads to it.
    // Both happen before the exit state is entered, as the probe is still waiting.
    machine->AddState(inserted);
    exit->SetFinished(kq::lib::fsm::Transition(exit.get(), inserted.get(), kq::lib::fsm::Mode::PushPop));
    // 0.6 s is past the 0.5 s delay, so the probe acts, the exit state gives input and hud back,
    // and the machine moves on to the inserted state.
    RunSeconds(0.6);
    EXPECT_TRUE(input.IsUiEnabled());
    EXPECT_TRUE(input.AreGesturesEnabled());
    EXPECT_TRUE(journal.Has("hud on"));
    EXPECT_EQ(Current(), "OtherProbe");
    EXPECT_TRUE(log.Contains("Return sequence: ReturnSequenceEntryState"));
    EXPECT_TRUE(log.Contains("Return sequence: Probe"));
    EXPECT_TRUE(log.Contains("Return sequence: ReturnSequenceExitState"));

    // Without an insertion the exit state is where the machine rests.
    journal.lines.clear();
    RunChain({Entry(), std::make_shared<Probe>(journal, loop, "probe"), Exit()});
    RunSeconds(1.0);
    EXPECT_EQ(Current(), "ReturnSequenceExitState");
}

TEST_F(SequenceFrameworkTest, ConfigurationNamesResolveOnlyThroughTheClosedListOfStates) {
    // Four entries: a known state with an assembly suffix after the comma, an unknown name, a
    // registered class that is not a state, and an entry without a type.
    const auto json = kq::lib::serialization::Json::parse(R"({"sequenceElements": [
        {"comment": "known", "preDelay": 0.5, "serializedStateType": "KQ.QB.UI.Sequences.StarChestUpdateState, Assembly-CSharp", "postDelay": 0.25},
        {"comment": "unknown", "serializedStateType": "KQ.QB.UI.Sequences.NoSuchState"},
        {"comment": "a registered class that is no state", "serializedStateType": "KQ.QB.UI.Sequences.VillageFSMSequenceConfiguration"},
        {"comment": "empty"}]})");
    std::vector<VillageFSMSequenceElement> elements;
    ReadSequenceElements(json, elements, classes);
    // The checks below index up to 3, so a wrong count has to end the test here. The count also
    // shows that entries without a usable type keep their place in the list.
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(elements[0].StateType(), std::optional<TypeId>(TypeIdOf<StarChestUpdateState>()));
    EXPECT_FLOAT_EQ(elements[0].PreDelay(), 0.5f);
    EXPECT_FLOAT_EQ(elements[0].PostDelay(), 0.25f);
    EXPECT_EQ(elements[0].comment, "known");
    for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(elements[i].StateType().has_value()) << i;
    EXPECT_TRUE(log.Contains("NoSuchState is unknown", engine::LogLevel::Warning));

    // Written back under the registered full name.
    kq::lib::serialization::Json written;
    WriteSequenceElements(written, elements, classes);
    // The assembly suffix is gone after the round trip, while the unknown name of the next entry
    // is kept as it was read.
    EXPECT_EQ(written["sequenceElements"][0]["serializedStateType"], "KQ.QB.UI.Sequences.StarChestUpdateState");
    EXPECT_EQ(written["sequenceElements"][1]["serializedStateType"], "KQ.QB.UI.Sequences.NoSuchState");
}

TEST_F(SequenceFrameworkTest, LedgerGivesBackTheLocksOfAnUnfinishedChainOnce) {
    // A false asks for a lock, a true gives one back, and nullopt leaves that kind alone. The
    // first count goes 1, 0, 1 and the second stays at 1.
    ledger.Request(false, false);
    ledger.Request(true, std::nullopt);
    ledger.Request(false, std::nullopt);
    EXPECT_EQ(input.UiDisableRequests(), 1);
    EXPECT_EQ(input.GesturesDisableRequests(), 1);
    ledger.Balance();
    // The second call must find nothing left to give back; a count that went below zero would fail
    // the checks for 0.
    ledger.Balance();
    EXPECT_EQ(ledger.UiLocks(), 0);
    EXPECT_EQ(ledger.GestureLocks(), 0);
}

}  // namespace

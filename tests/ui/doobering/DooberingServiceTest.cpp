// The fly-to service: one stored payload per kind with merges, playing and removing stored
// payloads, registration, the shared completion of a flight (counted per started emitter, once,
// also when nothing starts), and timed sequences with their running flag.
#include "tests/ui/doobering/DooberFixture.hpp"

#include "foundation/registry/ClassRegistry.hpp"
#include "ui/doobering/PayloadTypeName.hpp"

namespace doobertest {
namespace {

class DooberingServiceTest : public DooberFixture {};

// Merging changes the object that was stored first, so the caller's own pointer sees 10 + 5 = 15.
// The second payload only gives its amount.
TEST_F(DooberingServiceTest, TwoCoinPayloadsMergeIntoTheStoredOneWhichPlaysOnceAndIsRemoved) {
    auto& trigger = MakeTrigger<CoinDooberPayload>("Coins");
    auto first = std::make_shared<CoinDooberPayload>(10);
    service.AddPayload(first);
    service.AddPayload(std::make_shared<CoinDooberPayload>(5));
    EXPECT_EQ(first->Amount, 15);
    EXPECT_EQ(service.StoredPayload(KindOf<CoinDooberPayload>()), first.get()) << "the stored object is kept";

    int completions = 0;
    // The payload is gone from the store as soon as the flight starts, not when it ends:
    // availability is checked before Finish. Playing it again in the meantime is therefore not
    // possible.
    EXPECT_TRUE(service.TriggerStoredPayloads<CoinDooberPayload>([&] { ++completions; }));
    EXPECT_EQ(Emitter(trigger).started, (std::vector<std::string>{"CoinDooberPayload->Amount: 15"}));
    EXPECT_FALSE(service.IsPayloadAvailable<CoinDooberPayload>());
    Emitter(trigger).Finish();
    EXPECT_EQ(completions, 1);

    // With nothing stored the return value is the only answer and the completion stays uncalled.
    // Trigger behaves differently: it calls the completion even when no flight starts. A caller
    // waiting on the callback must check the result here.
    EXPECT_FALSE(service.TriggerStoredPayloads<CoinDooberPayload>([&] { ++completions; }))
        << "nothing is stored any more";
    EXPECT_EQ(completions, 1) << "and nothing is called";
    EXPECT_EQ(Emitter(trigger).started.size(), 1u);
}

// Merging stays within a kind: lives add up to 1 + 2 = 3 beside the coins' own 3.
TEST_F(DooberingServiceTest, PayloadsOfOtherKindsAreStoredApartAndListedInTheTextForm) {
    service.AddPayload(std::make_shared<CoinDooberPayload>(3));
    service.AddPayload(std::make_shared<LifeDooberPayload>(1));
    service.AddPayload(std::make_shared<LifeDooberPayload>(2));
    EXPECT_TRUE(service.IsPayloadAvailable<LifeDooberPayload>());
    EXPECT_FALSE(service.IsPayloadAvailable<XPDooberPayload>());
    // A kind can be made from any type, so the question must be answered with false rather than
    // fail.
    EXPECT_FALSE(service.IsPayloadAvailable(PayloadKind(typeid(int)))) << "not a payload class";
    EXPECT_EQ(service.ToString(),
              "DooberingService->Payloads:\n"
              "CoinDooberPayload, [CoinDooberPayload->Amount: 3]\n"
              "LifeDooberPayload, [LifeDooberPayload->Amount: 3]\n");
}

// Registration follows two switches, the trigger's own active flag and its object's state, and
// both must be on.
TEST_F(DooberingServiceTest, ATriggerIsListedOnceAndOnlyWhileEnabledAndActive) {
    auto& trigger = MakeTrigger<CoinDooberPayload>("Coins");
    // A second registration returns the same trigger and adds no second entry. Otherwise one
    // payload would start its emitter twice.
    EXPECT_EQ(service.Register(&trigger), &trigger);
    service.Trigger(std::make_shared<CoinDooberPayload>(1), nullptr);
    EXPECT_EQ(Emitter(trigger).started.size(), 1u) << "registered twice, started once";
    Emitter(trigger).Finish();

    trigger.SetTriggerActive(false);
    // Deregister returns whether the trigger was listed, so false here proves that it had already
    // been taken out.
    EXPECT_FALSE(service.Deregister(&trigger)) << "switching inactive deregistered it at once";
    trigger.SetTriggerActive(true);
    // Disabling the object also removes the trigger, although its own flag is on again.
    trigger.GetGameObject().SetActive(false);
    int completions = 0;
    service.Trigger(std::make_shared<CoinDooberPayload>(1), [&] { ++completions; });
    EXPECT_EQ(Emitter(trigger).started.size(), 1u) << "a disabled trigger starts no flight";
    EXPECT_TRUE(log.Contains("Requested doobering (CoinDooberPayload) has no registered trigger",
                             engine::LogLevel::Warning));
    EXPECT_EQ(completions, 1) << "nothing started: the caller goes on at once";

    // Enabling the object is enough to register the trigger again; no explicit call is needed.
    trigger.GetGameObject().SetActive(true);
    service.Trigger(std::make_shared<CoinDooberPayload>(1), nullptr);
    EXPECT_EQ(Emitter(trigger).started.size(), 2u) << "enabled again, registered again";
}

// The object is inactive until the service has been handed over, so the check for a kind happens
// when it is switched on. The log names the object, which is how a badly set up trigger is found
// in a scene.
TEST_F(DooberingServiceTest, ATriggerWithoutAKindLogsItsNameAndNeverRegisters) {
    auto& object = scenes.CreateObject("CoinCounter");
    object.SetActive(false);
    auto& trigger = object.AddComponent<DooberTrigger>();
    trigger.Construct(&service);
    object.SetActive(true);
    EXPECT_TRUE(log.Contains("No payload type selected on DooberTrigger CoinCounter", engine::LogLevel::Error));
    // Switching the trigger on explicitly must not get round the check, and the failed Deregister
    // shows that it is still not listed.
    trigger.SetTriggerActive(true);
    EXPECT_FALSE(service.Deregister(&trigger));
}

// The caller's completion in each arrangement of triggers and emitters: when it must not have run
// yet after the start, and how many emitters must finish before it runs.
TEST_F(DooberingServiceTest, TheCompletionCountsTheEmittersStartedAndRunsOnce) {
    struct Case {
        const char* name;
        // One entry per trigger, holding its number of emitters: {1, 2} is two triggers with three
        // emitters in all.
        std::vector<int> emittersPerTrigger;
        int busyFirstEmitters;  // of the first trigger, busy before the flight
        RecordingEmitter::Report report;
        // Counts the idle emitters that have to finish. Zero means that the completion has already
        // run when Trigger returns.
        int finishesBeforeCompletion;
    };
    // The count is emitters started, not triggers: {1, 2} needs 3 reports, and {2} with one busy
    // needs 2 - 1 = 1. An emitter that reports twice still counts once, so two of them need two
    // finishes. Counting every report would complete the flight after the first.
    const std::vector<Case> cases = {
        {"one trigger, one emitter", {1}, 0, RecordingEmitter::Report::Later, 1},
        {"one trigger, two emitters", {2}, 0, RecordingEmitter::Report::Later, 2},
        {"two triggers, one and two emitters", {1, 2}, 0, RecordingEmitter::Report::Later, 3},
        {"a busy emitter is skipped", {2}, 1, RecordingEmitter::Report::Later, 1},
        {"all emitters busy", {1}, 1, RecordingEmitter::Report::Later, 0},
        {"emitters that show nothing", {2}, 0, RecordingEmitter::Report::AtOnce, 0},
        {"an emitter reporting twice", {2}, 0, RecordingEmitter::Report::Twice, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A service per case, so the triggers of earlier cases cannot take part in the count.
        DooberingService local{bus, coroutines};
        std::vector<RecordingEmitter*> idle;
        std::vector<DooberTrigger*> triggers;
        for (std::size_t t = 0; t < c.emittersPerTrigger.size(); ++t) {
            auto& trigger = MakeTrigger<XPDooberPayload>(std::string(c.name) + std::to_string(t), c.emittersPerTrigger[t]);
            // Points the trigger at the local service before it is listed there. The loop at the
            // end of the case undoes both steps.
            trigger.Construct(&local);
            local.Register(&trigger);
            triggers.push_back(&trigger);
            for (int e = 0; e < c.emittersPerTrigger[t]; ++e) {
                auto& emitter = Emitter(trigger, e);
                emitter.report = c.report;
                if (t == 0 && e < c.busyFirstEmitters) {
                    // Set by hand to stand for a flight already under way. Such an emitter is
                    // neither started nor waited for.
                    emitter.IsDoobering = true;
                } else {
                    idle.push_back(&emitter);
                }
            }
        }
        int completions = 0;
        local.Trigger(std::make_shared<XPDooberPayload>(7), [&] { ++completions; });
        if (c.busyFirstEmitters > 0) {
            EXPECT_TRUE(Emitter(*triggers[0]).started.empty()) << "the busy one is skipped";
        }
        // The completion count is checked before each finish, so a callback that comes too early
        // fails at the step where it happened.
        for (int f = 0; f < c.finishesBeforeCompletion; ++f) {
            EXPECT_EQ(completions, 0) << "after " << f << " reports";
            // The checked access throws if a case expects more finishes than there are idle
            // emitters.
            idle.at(f)->Finish();
        }
        EXPECT_EQ(completions, 1);
        // Every idle emitter reports once more, including those already finished. The completion
        // must have been used up by its first call.
        for (auto* emitter : idle) emitter->Finish();
        EXPECT_EQ(completions, 1) << "late reports do not call again";
        // The local service dies at the end of the iteration while the triggers live on in the
        // scene. Without this they would keep a pointer to a destroyed service and use it when
        // they are next disabled.
        for (auto* trigger : triggers) {
            local.Deregister(trigger);
            trigger->Construct(&service);
        }
    }
}

// A kind that once had a trigger must act like one that never had any. If an empty list were
// treated as a started flight, the caller would wait forever.
TEST_F(DooberingServiceTest, AKindWhoseTriggersWereAllDeregisteredCompletesAtOnce) {
    auto& trigger = MakeTrigger<LifeDooberPayload>("Lives");
    EXPECT_TRUE(service.Deregister(&trigger));
    EXPECT_FALSE(service.Deregister(&trigger));
    int completions = 0;
    service.Trigger(std::make_shared<LifeDooberPayload>(1), [&] { ++completions; });
    EXPECT_TRUE(Emitter(trigger).started.empty());
    EXPECT_EQ(completions, 1);
}

// The trigger keeps its own count beside the service's completion. The test calls the report
// directly instead of finishing the emitters: 2 falls to 1 without a call, then to 0, and the
// wired callback runs once.
TEST_F(DooberingServiceTest, ATriggerReportsToItsWiringWhenItsLastEmitterCompletes) {
    auto& trigger = MakeTrigger<CoinDooberPayload>("Coins", 2);
    int wired = 0;
    trigger.OnDooberComplete = [&] { ++wired; };
    service.Trigger(std::make_shared<CoinDooberPayload>(1), nullptr);
    EXPECT_EQ(trigger.activeEmitters, 2);
    trigger.OnDooberEmitterComplete();
    EXPECT_EQ(wired, 0);
    trigger.OnDooberEmitterComplete();
    EXPECT_EQ(wired, 1);
}

// The comment text doubles as the element's label: the sequence test records it to see which
// elements were played and in what order.
DooberSequenceElement Element(PayloadKind kind, float pre, float post, const char* comment) {
    DooberSequenceElement element;
    element.comment = comment;
    element.payloadType = kind;
    element.preDelay = pre;
    element.postDelay = post;
    return element;
}

// An element with nothing stored costs no time and gives no callback. Coins take 0.5 + 1.0 and
// collectibles 1.0 + 1.0, together 3.5 s. Waiting for the lives' 0.2 s would give 3.7, outside the
// tolerance of 0.05. Finish is not called here, so the length comes from the delays and not from
// the flights.
TEST_F(DooberingServiceTest, ASequenceWaitsOnlyForTheElementsWithSomethingStored) {
    auto& coins = MakeTrigger<CoinDooberPayload>("Coins");
    auto& lives = MakeTrigger<LifeDooberPayload>("Lives");
    auto& collectibles = MakeTrigger<CollectiblesDooberPayload>("Collectibles");
    service.AddPayload(std::make_shared<CoinDooberPayload>(20));
    service.AddPayload(std::make_shared<CollectiblesDooberPayload>(4));
    DooberSequenceConfiguration sequence;
    sequence.sequenceElements = {Element(KindOf<CoinDooberPayload>(), 0.5f, 1.0f, "coins"),
                                 Element(KindOf<LifeDooberPayload>(), 0.2f, 0.0f, "lives"),
                                 Element(KindOf<CollectiblesDooberPayload>(), 1.0f, 1.0f, "collectibles")};
    std::vector<std::string> events;
    const double start = engine::Time::GameTime();
    service.TriggerSequence(
        sequence, [&](const DooberSequenceElement& e) { events.push_back(e.comment); },
        [&] { events.push_back("complete"); });
    EXPECT_TRUE(service.SequenceIsRunning());
    // 0.45 s is just short of the 0.5 s pre-delay and the next step reaches 0.55 s. The coins
    // remain stored until their delay is over.
    RunSeconds(0.45);
    EXPECT_TRUE(Emitter(coins).started.empty()) << "the coins' pre-delay is not over";
    RunSeconds(0.1);
    EXPECT_EQ(Emitter(coins).started.size(), 1u);
    EXPECT_FALSE(service.IsPayloadAvailable<CoinDooberPayload>());
    double end = 0.0;
    // Steps single frames to catch the one in which the flag drops. The limit of 10 game seconds
    // keeps a sequence that never ends from hanging the test; end then stays 0 and the next check
    // fails.
    while (service.SequenceIsRunning() && engine::Time::GameTime() - start < 10.0) {
        loop.RunFrame();
        if (!service.SequenceIsRunning()) end = engine::Time::GameTime();
    }
    EXPECT_NEAR(end - start, 3.5, 0.05);
    EXPECT_EQ(events, (std::vector<std::string>{"coins", "collectibles", "complete"}));
    EXPECT_TRUE(Emitter(lives).started.empty());
    EXPECT_EQ(Emitter(collectibles).started, (std::vector<std::string>{"CollectiblesDooberPayload->Amount: 4"}));
}

// Two sequences overlap, one of 2.0 s and one of 0.5 s. At 1.0 s only the short one is done, so a
// flag cleared by whichever ends first would already read false. At 2.2 s both are over.
TEST_F(DooberingServiceTest, TheRunningFlagStaysUpWhileAnySequenceRuns) {
    service.AddPayload(std::make_shared<CoinDooberPayload>(1));
    service.AddPayload(std::make_shared<LifeDooberPayload>(1));
    DooberSequenceConfiguration longOne;
    longOne.sequenceElements = {Element(KindOf<CoinDooberPayload>(), 0.0f, 2.0f, "coins")};
    DooberSequenceConfiguration shortOne;
    shortOne.sequenceElements = {Element(KindOf<LifeDooberPayload>(), 0.0f, 0.5f, "lives")};
    bool shortDone = false;
    bool longDone = false;
    // The element callback may be null. The test sets up no trigger either, and the sequence still
    // runs for its full time.
    service.TriggerSequence(longOne, nullptr, [&] { longDone = true; });
    service.TriggerSequence(shortOne, nullptr, [&] { shortDone = true; });
    RunSeconds(1.0);
    EXPECT_TRUE(shortDone);
    EXPECT_FALSE(longDone);
    EXPECT_TRUE(service.SequenceIsRunning()) << "the long sequence still runs";
    RunSeconds(1.2);
    EXPECT_TRUE(longDone);
    EXPECT_FALSE(service.SequenceIsRunning());
}

// Names from data resolve only when they are registered and belong to a payload class.
TEST_F(DooberingServiceTest, PayloadKindsAreNamedInDataByTheirFullClassName) {
    kq::lib::registry::ClassRegistry classes;
    RegisterDooberPayloads(classes);
    // A name the registry knows, but for a class that is no payload. It must be refused with the
    // same error as a name the registry has never heard of.
    classes.RegisterName<int>("KQ.QB.NotAPayload");
    EXPECT_EQ(ResolvePayloadType("KQ.QB.UI.Doobering.LifeDooberPayload", classes), KindOf<LifeDooberPayload>());
    // Whatever follows the comma, here the assembly name, plays no part in the lookup.
    EXPECT_EQ(ResolvePayloadType("KQ.QB.UI.Doobering.CoinDooberPayload, Assembly-CSharp", classes),
              KindOf<CoinDooberPayload>());
    EXPECT_EQ(ResolvePayloadType("", classes), std::nullopt);
    // Has to come before the loop below, which logs errors on purpose.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "an empty name only leaves the kind unset";
    for (const char* unknown : {"KQ.QB.UI.Doobering.GemDooberPayload", "KQ.QB.NotAPayload"}) {
        EXPECT_EQ(ResolvePayloadType(unknown, classes), std::nullopt);
        EXPECT_TRUE(log.Contains(std::string("Unknown payload type ") + unknown, engine::LogLevel::Error));
    }
    // Writing gives the bare class name without an assembly part, a form ResolvePayloadType reads
    // back.
    EXPECT_EQ(SerializePayloadType(KindOf<XPDooberPayload>(), classes), "KQ.QB.UI.Doobering.XPDooberPayload");
}

}  // namespace
}  // namespace doobertest

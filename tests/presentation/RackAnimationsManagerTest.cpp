// The board animations: which reports reach the effect managers and which are queued, how groups
// play their steps (declined, immediate and later completions), the playback log, a trigger during
// a playback, emulation mode, the pool and the step order's load errors.
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/grid/HexGridService.hpp"
#include "board/resolution/ResolutionSystemFactory.hpp"
#include "board/resolution/ResolutionSystemsManager.hpp"
#include "board/systems/ColorMatchingSystem.hpp"
#include "board/systems/DestroyColorSystem.hpp"
#include "board/systems/PopNeighbourColorBubblesSystem.hpp"
#include "board/systems/RackSystemRegistration.hpp"
#include "foundation/InvalidOperationException.hpp"
#include "foundation/backend/TitleDataReceivedSignal.hpp"
#include "foundation/configuration/ConfigsProvider.hpp"
#include "foundation/registry/RegisterInjectable.hpp"
#include "level/signals/TriggerRackAnimationSignal.hpp"
#include "board/systems/EntityCleanupSystem.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/tween/TweenManager.hpp"
#include "presentation/animation/RackViewCleanupSweep.hpp"
#include "presentation/trace/ViewTrace.hpp"
#include "presentation/views/signals/EntityViewDamageSignal.hpp"
#include "presentation/views/signals/EntityViewDropSignal.hpp"
#include "presentation/views/signals/EntityViewKillSignal.hpp"
#include "presentation/animation/RackAnimationGroupCustomFactory.hpp"
#include "presentation/animation/RackAnimationRegistration.hpp"
#include "presentation/animation/RackAnimationsManager.hpp"
#include "tests/presentation/ReplayHarness.hpp"

namespace {

namespace anim = kq::qb::bubbleshooter::animation;
namespace systems = kq::lib::rack::systems;
namespace registry = kq::lib::registry;
using kq::lib::rack::HexCellEntity;
using kq::lib::rack::HexCellEntityPtr;
using systems::ResolvedEntities;

// What each test step does when played, by step name, and what happened, in order.
struct StepScript {
    // A step without an entry gets these defaults, since looking it up in the map inserts one, so
    // it accepts and completes within Start. completeAtOnce is read only once a step is started
    // and means nothing for a step that declines.
    struct Behaviour {
        bool accept = true;
        bool completeAtOnce = true;
    };
    std::map<std::string, Behaviour> behaviours;
    std::vector<std::string> events;
    // Completions of steps that finish later, in start order.
    std::vector<std::function<void()>> pending;
    // What each Init saw: the entity count of the matching rule.
    std::vector<std::size_t> matchCounts;

    void CompleteNext() {
        // A failed ASSERT leaves only this helper. The calling test goes on with the failure
        // recorded.
        ASSERT_FALSE(pending.empty());
        // Moved out and erased before it is called, because the completion may start the next
        // step, which appends to this same list. Calling it in place could move or destroy the
        // function while it runs.
        auto done = std::move(pending.front());
        pending.erase(pending.begin());
        done();
    }
};

// The number makes each step a type of its own, so several can be registered under different
// names. They all write to the one script that the container injects, which puts their events in a
// single order.
template <int N>
class TestStep final : public anim::IRackAnimationStep {
public:
    using Inject = di::Deps<StepScript&>;
    explicit TestStep(StepScript& script) : script_(script) {}
    static std::string Name() { return "Step" + std::to_string(N); }

    // Notes how many entities the matching rule reported to this group, or 0 when Find has no
    // entry for the rule, and then answers as scripted. The count is noted for a declining step
    // too.
    bool Init(const anim::RackResolvedSystems& resolved) override {
        const auto* matched = resolved.Find(registry::TypeIdOf<systems::ColorMatchingSystem>());
        script_.matchCounts.push_back(matched ? matched->size() : 0);
        const bool accept = script_.behaviours[Name()].accept;
        script_.events.push_back(Name() + (accept ? " init" : " declined"));
        return accept;
    }
    void Start(std::function<void()> onComplete) override {
        script_.events.push_back(Name() + " start");
        // Owns the callback, since a held completion runs after Start has returned. It also
        // captures the step itself, which must therefore still exist when CompleteNext calls it.
        auto done = [this, onComplete = std::move(onComplete)] {
            script_.events.push_back(Name() + " done");
            // Called after the done event is logged, because it may play the following steps
            // before it returns, and their events would otherwise come first.
            onComplete();
        };
        if (script_.behaviours[Name()].completeAtOnce) {
            done();
        } else {
            script_.pending.push_back(done);
        }
    }

private:
    StepScript& script_;
};

// Registered under a name like those of the steps but without the step interface, so a
// configuration can name a class that exists and still is no step.
class NotAStep {
public:
    using Inject = di::Deps<>;
};

// Writes each report as name:rule:count. Several managers can share one log, which then also shows
// the order in which they were told. Every rule other than colour matching is written as "other".
class RecordingVfx final : public kq::qb::bubbleshooter::IRackVfxManager {
public:
    RecordingVfx(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void ProcessSystemResolveSignal(registry::TypeId type, const ResolvedEntities& entities) override {
        const std::string rule = type == registry::TypeIdOf<systems::ColorMatchingSystem>() ? "match" : "other";
        log_.push_back(name_ + ":" + rule + ":" + std::to_string(entities.size()));
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// Collects log messages for as long as the object lives, so the place where a test declares it
// decides which lines are counted. The destructor takes the sink out again, which keeps the log
// from writing to a dead object.
class LogCapture final : public engine::ILogSink {
public:
    LogCapture() { engine::Log::AddSink(this); }
    ~LogCapture() override { engine::Log::RemoveSink(this); }
    void Write(const engine::LogEntry& entry) override { lines.push_back(entry.message); }
    std::vector<std::string> lines;
};

const std::string kPrefix = "KQ.QB.Tests.Animation.";

// The constructor only registers classes and fills the configuration. Nothing is loaded until
// Start, so a test can still change the assets or the script before that, and errors in the
// configuration come out of Start.
struct Board : replaytest::ReplayHarness {
    Board(std::vector<std::string> stepsOrder, std::vector<std::string> ignored = {}, bool logging = false) {
        registry::RegisterInjectable<TestStep<1>, anim::IRackAnimationStep>(classes, kPrefix + "Step1");
        registry::RegisterInjectable<TestStep<2>, anim::IRackAnimationStep>(classes, kPrefix + "Step2");
        registry::RegisterInjectable<TestStep<3>, anim::IRackAnimationStep>(classes, kPrefix + "Step3");
        registry::RegisterInjectable<NotAStep>(classes, kPrefix + "NotAStep");
        auto configuration = std::make_shared<anim::RackAnimationConfiguration>();
        configuration->enableLogging = logging;
        // Step names get the test prefix here, so a case writes just "Step1". The ignored systems
        // are passed on as they are and need their full names.
        for (auto& step : stepsOrder) configuration->stepsOrderSerialized.push_back(kPrefix + step);
        configuration->ignoredSystemsSerialized = std::move(ignored);
        assets.configuration = configuration;
        // Steps ask for the script by reference, and binding this board's own one lets the test
        // read what they wrote.
        container.Bind<StepScript>().FromInstance(script);
    }

    // Puts the playback's start and end into the same list as the step events, so one comparison
    // covers the order of all of them. The pool size is the number of groups made up front:
    // Start(1) gives a total of one.
    void Start(std::size_t poolSize = 5) {
        StartReplay(poolSize);
        manager->RackAnimationStarted().Add(this, [this] { script.events.push_back("Started"); });
        manager->RackAnimationFinished().Add(this, [this] { script.events.push_back("Finished"); });
    }

    // Raises the report straight on the resolution event, so no rule has to run. The entities are
    // new and blank, because the tests that use this look only at how many there are.
    template <class Rule>
    void Report(std::size_t count) {
        ResolvedEntities entities;
        for (std::size_t i = 0; i < count; ++i) entities.push_back(std::make_shared<HexCellEntity>());
        resolution->SystemResolved().Raise(registry::TypeIdOf<Rule>(), entities);
    }

    StepScript script;
};

using Events = std::vector<std::string>;

TEST(RackAnimationsManager, EveryReportReachesTheEffectManagersButOnlyPlayableOnesAreQueued) {
    Board board({"Step1"}, {"KQ.Lib.Rack.Systems.DestroyColorSystem"});
    board.Start();
    std::vector<std::string> heard;
    RecordingVfx first("first", heard), second("second", heard);
    board.manager->RegisterRackVfxManager(first);
    board.manager->RegisterRackVfxManager(second);

    board.Report<systems::DestroyColorSystem>(2);  // ignored
    board.Report<systems::ColorMatchingSystem>(0);  // empty
    // Both managers hear the first report before either hears the second, in the order they were
    // registered. The ignored rule and the empty report reach them as well.
    EXPECT_EQ(heard, (std::vector<std::string>{"first:other:2", "second:other:2", "first:match:0", "second:match:0"}));
    EXPECT_EQ(board.manager->QueuedGroups(), 0u);
    // A group is taken from the pool only for a report that can be played, so none is out yet.
    EXPECT_EQ(board.pool->NumActive(), 0u);

    // Nothing queued: one empty group plays within the trigger's handler; its step sees no
    // entity and declines.
    board.script.behaviours["Step1"].accept = false;
    board.Trigger();
    EXPECT_EQ(board.script.events, (Events{"Started", "Step1 declined", "Finished"}));
    EXPECT_EQ(board.script.matchCounts, (std::vector<std::size_t>{0}));
    EXPECT_EQ(board.pool->NumActive(), 0u);
}

// A shot that reports nothing playable still plays a step that accepts every group (the camera's
// follow of the board's end), and a later trigger with nothing takes the same pooled group again.
TEST(RackAnimationsManager, ATriggerWithNothingCollectedPlaysOneEmptyGroupThroughItsSteps) {
    Board board({"Step1"});
    board.Start();
    // Holds the step open, so the playback can be looked at while it runs and a second trigger can
    // arrive during it.
    board.script.behaviours["Step1"].completeAtOnce = false;
    board.Trigger();
    EXPECT_EQ(board.script.events, (Events{"Started", "Step1 init", "Step1 start"}));
    EXPECT_TRUE(board.manager->IsPlaying());
    EXPECT_EQ(board.pool->NumActive(), 1u);
    // A trigger while it plays with nothing new adds no second group.
    board.Trigger();
    EXPECT_EQ(board.pool->NumActive(), 1u);
    board.script.CompleteNext();
    EXPECT_EQ(board.script.events, (Events{"Started", "Step1 init", "Step1 start", "Step1 done", "Finished"}));
    EXPECT_FALSE(board.manager->IsPlaying());
    EXPECT_EQ(board.pool->NumActive(), 0u);
    // Nothing new was started when the group ended, so the second trigger left no playback behind.
    EXPECT_TRUE(board.script.pending.empty());
}

TEST(RackAnimationsManager, ReportsBetweenTwoTriggersLandInOneGroupByRuleInFirstReportOrder) {
    Board board({"Step1"});
    board.Start();
    board.Report<systems::ColorMatchingSystem>(3);
    board.Report<systems::PopNeighbourColorBubblesSystem>(1);
    board.Report<systems::ColorMatchingSystem>(2);
    ASSERT_EQ(board.manager->QueuedGroups(), 1u);
    ASSERT_EQ(board.pool->NumActive(), 1u);

    board.script.behaviours["Step1"].completeAtOnce = false;
    board.Trigger();
    // The two matching reports are added together, 3 + 2 = 5, and the one entity of the other rule
    // stays out of this count.
    EXPECT_EQ(board.script.matchCounts, (std::vector<std::size_t>{5}));
    board.script.CompleteNext();
    EXPECT_EQ(board.script.events, (Events{"Started", "Step1 init", "Step1 start", "Step1 done", "Finished"}));
    EXPECT_EQ(board.pool->NumActive(), 0u);
}

TEST(RackAnimationsManager, GroupCopiesReportsAndKeepsRulesInFirstReportOrder) {
    anim::RackAnimationGroup group;
    auto a = std::make_shared<HexCellEntity>(), b = std::make_shared<HexCellEntity>(), c = std::make_shared<HexCellEntity>();
    ResolvedEntities reported{a, b};
    group.AddResolutionData(registry::TypeIdOf<systems::ColorMatchingSystem>(), reported);
    reported.push_back(c);  // the group holds a copy
    group.AddResolutionData(registry::TypeIdOf<systems::DestroyColorSystem>(), ResolvedEntities{c});
    // A second report for a known rule is appended to its entry, so the rule keeps its place
    // before DestroyColorSystem.
    group.AddResolutionData(registry::TypeIdOf<systems::ColorMatchingSystem>(), ResolvedEntities{c});

    std::vector<registry::TypeId> order;
    for (const auto& entry : group.ResolvedSystems()) order.push_back(entry.Type);
    EXPECT_EQ(order, (std::vector<registry::TypeId>{registry::TypeIdOf<systems::ColorMatchingSystem>(),
                                                    registry::TypeIdOf<systems::DestroyColorSystem>()}));
    // The c comes from the second report. A group that shared the caller's list would show a, b,
    // c, c here.
    EXPECT_EQ(*group.ResolvedSystems().Find(registry::TypeIdOf<systems::ColorMatchingSystem>()),
              (ResolvedEntities{a, b, c}));
}

struct PlayCase {
    const char* name;
    std::vector<StepScript::Behaviour> steps;  // Step1..Step3
    Events atTrigger;                          // events within the trigger's handler
    Events afterCompletions;                   // events once every later completion has run
};

class GroupPlayback : public ::testing::TestWithParam<PlayCase> {};

TEST_P(GroupPlayback, StepsRunInOrderSkippingDeclinedOnesWithinTheSameCall) {
    const PlayCase& c = GetParam();
    Board board({"Step1", "Step2", "Step3"});
    // Steps are numbered from 1 and the case's list from 0, so entry 0 sets Step1.
    for (std::size_t i = 0; i < c.steps.size(); ++i) board.script.behaviours["Step" + std::to_string(i + 1)] = c.steps[i];
    board.Start();
    board.Report<systems::ColorMatchingSystem>(1);
    board.Trigger();
    // Compared before any held completion runs, which shows how far the trigger alone carries the
    // playback.
    EXPECT_EQ(board.script.events, c.atTrigger);
    while (!board.script.pending.empty()) board.script.CompleteNext();
    // Events are never cleared in between, so this list repeats those of the trigger and then
    // continues.
    EXPECT_EQ(board.script.events, c.afterCompletions);
    EXPECT_EQ(board.pool->NumActive(), 0u) << "the group is back in its pool";
}

// The two values are accept and completeAtOnce, in that order.
const StepScript::Behaviour kNow{true, true}, kLater{true, false}, kDecline{false, true};

// A completion carries on until a step holds again or the group ends. In
// LaterThenDeclinedThenAtOnce, completing Step1 runs the declined Step2, the whole of Step3 and
// the finish in that one call. The last argument uses the case's name as the test name, so names
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupPlayback,
    ::testing::Values(
        PlayCase{"AllDecline", {kDecline, kDecline, kDecline},
                 {"Started", "Step1 declined", "Step2 declined", "Step3 declined", "Finished"},
                 {"Started", "Step1 declined", "Step2 declined", "Step3 declined", "Finished"}},
        PlayCase{"AllAtOnce", {kNow, kNow, kNow},
                 {"Started", "Step1 init", "Step1 start", "Step1 done", "Step2 init", "Step2 start", "Step2 done",
                  "Step3 init", "Step3 start", "Step3 done", "Finished"},
                 {"Started", "Step1 init", "Step1 start", "Step1 done", "Step2 init", "Step2 start", "Step2 done",
                  "Step3 init", "Step3 start", "Step3 done", "Finished"}},
        PlayCase{"LaterThenDeclinedThenAtOnce", {kLater, kDecline, kNow},
                 {"Started", "Step1 init", "Step1 start"},
                 {"Started", "Step1 init", "Step1 start", "Step1 done", "Step2 declined", "Step3 init", "Step3 start",
                  "Step3 done", "Finished"}},
        PlayCase{"AtOnceThenLater", {kNow, kLater, kDecline},
                 {"Started", "Step1 init", "Step1 start", "Step1 done", "Step2 init", "Step2 start"},
                 {"Started", "Step1 init", "Step1 start", "Step1 done", "Step2 init", "Step2 start", "Step2 done",
                  "Step3 declined", "Finished"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RackAnimationsManager, SecondTriggerDuringAPlaybackJoinsIt) {
    Board board({"Step1"});
    // The step has to stay open, or the first playback would be over before the second trigger
    // comes.
    board.script.behaviours["Step1"].completeAtOnce = false;
    board.Start();
    board.Report<systems::ColorMatchingSystem>(1);
    board.Trigger();
    // A drop ordered while the first group plays: its group joins the running playback.
    board.Report<systems::ColorMatchingSystem>(4);
    board.Trigger();
    // The second trigger adds neither another "Started" nor a step, as its group waits for the one
    // that is playing.
    EXPECT_EQ(board.script.events, (Events{"Started", "Step1 init", "Step1 start"}));
    // One group is playing and one is waiting, and both are out of the pool until they have
    // played.
    EXPECT_EQ(board.pool->NumActive(), 2u);
    board.script.CompleteNext();
    // Completing the first group's step starts the second group at once, with no "Finished"
    // between them.
    EXPECT_EQ(board.script.events, (Events{"Started", "Step1 init", "Step1 start", "Step1 done", "Step1 init", "Step1 start"}));
    board.script.CompleteNext();
    EXPECT_EQ(board.script.events, (Events{"Started", "Step1 init", "Step1 start", "Step1 done", "Step1 init",
                                           "Step1 start", "Step1 done", "Finished"}));
    // Each group sees only what was reported for it, first 1 and then 4. Reports made during a
    // playback are not added to the group that is playing.
    EXPECT_EQ(board.script.matchCounts, (std::vector<std::size_t>{1, 4}));
    EXPECT_EQ(board.pool->NumActive(), 0u);
}

TEST(RackAnimationsManager, EmulationModeNeitherForwardsNorCollects) {
    Board board({"Step1"});
    board.Start();
    std::vector<std::string> heard;
    RecordingVfx vfx("vfx", heard);
    board.manager->RegisterRackVfxManager(vfx);
    {
        // Emulation lasts as long as this object, so the inner block ends it before the next
        // report is made.
        const systems::ResolutionSystemsManager::EmulationModeScope emulation;
        board.Report<systems::ColorMatchingSystem>(3);
    }
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(board.manager->QueuedGroups(), 0u);
    board.Report<systems::ColorMatchingSystem>(2);
    // Only the later report is heard. The three entities reported under emulation are dropped, not
    // kept back for afterwards.
    EXPECT_EQ(heard, (std::vector<std::string>{"vfx:match:2"}));
    EXPECT_EQ(board.manager->QueuedGroups(), 1u);
}

TEST(RackAnimationsManager, DisableStopsListening) {
    Board board({"Step1"});
    board.Start();
    board.manager->Disable();
    board.Report<systems::ColorMatchingSystem>(2);
    board.Trigger();
    EXPECT_EQ(board.manager->QueuedGroups(), 0u);
    // An enabled manager would play an empty group even with nothing collected, so the missing
    // "Started" shows that the trigger is no longer heard either.
    EXPECT_TRUE(board.script.events.empty());
}

TEST(RackAnimationsManager, LogsTheFiveLinesAndNothingForASkippedStep) {
    Board board({"Step1", "Step2"}, {}, true);
    board.script.behaviours["Step1"].accept = false;
    board.Start();
    board.Report<systems::ColorMatchingSystem>(2);
    board.Report<systems::PopNeighbourColorBubblesSystem>(1);
    board.Report<systems::ColorMatchingSystem>(3);
    // Declared after the load and the reports, so only lines written by the trigger are counted.
    LogCapture log;
    board.Trigger();
    // One line each for the playback's start, the group's start, the start of Step2 and the
    // group's finish. The declined Step1 has none, and the end of a step is not logged.
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(log.lines[0], "Rack animation started with 1 group(s).");
    // Time and frame vary between runs, so only their form is checked, including exponents and a
    // negative frame. regex_match has to cover the whole message, so extra text before or after it
    // fails.
    const std::string timeFrame = R"(\(time: [0-9.e+-]+, frame: -?[0-9]+\))";
    // The group's line lists its rules in first report order by bare class name, with the reports
    // of one rule added up: 2 + 3 = 5.
    EXPECT_TRUE(std::regex_match(log.lines[1], std::regex("--- Animation group started " + timeFrame +
                                                          " ---\nColorMatchingSystem: 5\nPopNeighbourColorBubblesSystem: 1")))
        << log.lines[1];
    EXPECT_TRUE(std::regex_match(log.lines[2], std::regex("Rack animation step Step2 started " + timeFrame))) << log.lines[2];
    EXPECT_TRUE(std::regex_match(log.lines[3], std::regex("--- Animation group finished " + timeFrame + " ---")))
        << log.lines[3];
}

TEST(RackAnimationsManager, WithoutLoggingNothingIsLogged) {
    Board board({"Step1"});
    board.Start();
    board.Report<systems::ColorMatchingSystem>(2);
    LogCapture log;
    board.Trigger();
    EXPECT_TRUE(log.lines.empty());
    // Shows that the playback did take place, so the empty log is not the result of nothing having
    // run.
    EXPECT_EQ(board.script.events.back(), "Finished");
}

TEST(RackAnimationsManager, TracesGroupAndStepStartAndFinishButNoDeclinedStep) {
    Board board({"Step1", "Step2"});
    board.script.behaviours["Step1"].accept = false;
    board.Start();
    board.Report<systems::ColorMatchingSystem>(2);
    std::ostringstream out;
    {
        // The block ends the trace before the text is read, so whatever it writes while closing is
        // included.
        kq::qb::presentation::ViewTrace trace(out, board.bus);
        board.Trigger();
    }
    std::vector<std::string> steps;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        // The raw string needs its own delimiter because the pattern contains a bracket followed
        // by a quote, which would end a plain one. Lines of another kind do not match and are
        // passed over.
        if (std::regex_search(line, m, std::regex(R"re("kind": "step", "name": "([^"]+)", "event": "([a-z]+)")re"))) {
            steps.push_back(m[1].str() + " " + m[2].str());
        }
    }
    // The group is traced as a step named "group" whose start and finish enclose those of the
    // steps it played.
    EXPECT_EQ(steps, (std::vector<std::string>{"group start", "Step2 start", "Step2 finish", "group finish"})) << out.str();
}

TEST(RackAnimationsManager, AnEmptyStepOrderFinishesTheGroupAtOnce) {
    Board board({});
    board.Start();
    board.Report<systems::ColorMatchingSystem>(2);
    board.Trigger();
    // With no step to wait for, the group starts and ends within the trigger's own call.
    EXPECT_EQ(board.script.events, (Events{"Started", "Finished"}));
    EXPECT_EQ(board.pool->NumActive(), 0u);
}

TEST(RackAnimationsManager, WithoutItsConfigurationTheLevelLogsItAndPlaysNoStep) {
    Board board({"Step1"});
    // Taken away before Start, as the configuration is read while the level loads.
    board.assets.configuration = nullptr;
    LogCapture log;
    board.Start();
    board.Report<systems::ColorMatchingSystem>(2);
    board.Trigger();
    // A missing configuration plays like an empty step order: the playback still starts and
    // finishes, so whoever waits for its end is not left hanging.
    EXPECT_EQ(board.script.events, (Events{"Started", "Finished"}));
    EXPECT_EQ(board.pool->NumActive(), 0u);
    // Read once for the level: the manager and the groups' maker share it, so one line.
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& line) {
                  return line.find("RackAnimationConfiguration: the configuration could not be loaded") != std::string::npos;
              }),
              1);
    // Later groups are made from the same configuration without reading it again.
    const std::size_t linesBefore = log.lines.size();
    board.Report<systems::ColorMatchingSystem>(1);
    board.Trigger();
    EXPECT_EQ(log.lines.size(), linesBefore);
}

TEST(RackAnimationsManager, GroupsAreReusedWithTheirStepsAndClearedReports) {
    Board board({"Step1"});
    // With a pool of one, the second playback has to take the very group that the first one gave
    // back.
    board.Start(1);
    ASSERT_EQ(board.pool->NumTotal(), 1u);
    board.Report<systems::ColorMatchingSystem>(3);
    board.Trigger();
    board.Report<systems::ColorMatchingSystem>(1);
    board.Trigger();
    EXPECT_EQ(board.script.matchCounts, (std::vector<std::size_t>{3, 1})) << "the reused group starts empty";
    EXPECT_EQ(board.pool->NumTotal(), 1u);

    // Two groups out at once: the pool grows by one.
    board.script.behaviours["Step1"].completeAtOnce = false;
    board.Report<systems::ColorMatchingSystem>(1);
    board.Trigger();
    board.Report<systems::ColorMatchingSystem>(1);
    // The pool grows when the report arrives, not at the trigger, because a report needs a group
    // to be collected in while the only other one is still playing.
    EXPECT_EQ(board.pool->NumTotal(), 2u);
    board.Trigger();
    while (!board.script.pending.empty()) board.script.CompleteNext();
    EXPECT_EQ(board.pool->NumActive(), 0u);
}

struct LoadCase {
    const char* name;
    std::vector<std::string> steps;
    std::vector<std::string> ignored;
    const char* error;  // part of the error, empty when it loads
};

class ConfigurationLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(ConfigurationLoad, StepOrderNamingNoStepFailsTheLoad) {
    const LoadCase& c = GetParam();
    Board board(c.steps, c.ignored);
    // An empty error text marks a case that has to load, and the test ends there.
    if (std::string(c.error).empty()) {
        EXPECT_NO_THROW(board.Start());
        return;
    }
    // Caught by hand and not with EXPECT_THROW, because the message has to name the entry at
    // fault. Only part of the text is compared, so the wording around it may change.
    try {
        board.Start();
        ADD_FAILURE() << "loaded";
    } catch (const kq::lib::InvalidOperationException& e) {
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
}

// A name that is not registered at all and a registered class that is no step give different
// messages, so each has its own case. The first case lists the steps in reverse, since their order
// in the configuration is free.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigurationLoad,
    ::testing::Values(LoadCase{"Steps", {"Step2", "Step1"}, {"KQ.Lib.Rack.Systems.DestroyColorSystem"}, ""},
                      LoadCase{"UnknownStep", {"Step1", "Missing"}, {}, "stepsOrder names \"KQ.QB.Tests.Animation.Missing\""},
                      LoadCase{"NotAStep", {"NotAStep"}, {}, "which is no board animation step"},
                      LoadCase{"UnknownIgnored", {"Step1"}, {"KQ.Nowhere"}, "ignoredSystems names \"KQ.Nowhere\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Views by entity: a registered entity answers with a transform of the scene.
class Views final : public kq::qb::bubbleshooter::IEntityViewManager {
public:
    explicit Views(engine::Transform& transform) : transform_(transform) {}
    // All entities share the one transform, so the set alone decides whether an entity has a view.
    engine::Transform& CreateView(const HexCellEntityPtr& entity) override {
        registered.insert(entity.get());
        return transform_;
    }
    engine::Transform* GetView(const HexCellEntityPtr& entity) const override {
        return registered.contains(entity.get()) ? &transform_ : nullptr;
    }
    void RemoveView(const HexCellEntityPtr& entity) override { registered.erase(entity.get()); }
    // Holds addresses for comparison only and does not keep the entities alive. The tests do that
    // with their own shared pointers.
    std::set<const HexCellEntity*> registered;

private:
    engine::Transform& transform_;
};

struct SweepCase {
    const char* name;
    const char* signal;  // "kill", "drop" or "" (none) fired for the entity during the playback
    bool viewRegistered;
    bool killedBySweep;
    // A registered effect manager still holds the entity for a later effect (an escort row that
    // falls when the camera reaches it, after the sweep).
    bool heldByAManager = false;
};

// An effect manager that keeps the entities it is told to hold.
class HoldingVfx final : public kq::qb::bubbleshooter::IRackVfxManager {
public:
    // Reports are ignored here, because the test fills the held set itself.
    void ProcessSystemResolveSignal(registry::TypeId, const ResolvedEntities&) override {}
    bool HoldsEntity(const HexCellEntityPtr& entity) const override { return held.contains(entity.get()); }
    std::set<const HexCellEntity*> held;
};

// A level scene on a frame loop with its tweens, for the sweep's second of game time.
struct SweepScene {
    SweepScene() {
        scenes.RegisterScene("Level", 0, [](engine::Scene) {});
        scenes.LoadScene("Level");
        // The load gets two frames before a test creates its first object in the scene.
        loop.RunFrames(2);
    }
    engine::FrameLoop loop;
    tween::TweenManager tweens{loop};
    engine::SceneManager scenes{loop};
};

// Called before the sweep is built and before a test subscribes or fires, so the three signals are
// declared by the time they are used.
void DeclareViewSignals(di::SignalBus& bus) {
    bus.DeclareSignal<kq::lib::bubbleshooter::signals::EntityViewKillSignal>();
    bus.DeclareSignal<kq::lib::bubbleshooter::signals::EntityViewDropSignal>();
    bus.DeclareSignal<kq::lib::bubbleshooter::signals::EntityViewDamageSignal>();
}

class CleanupSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(CleanupSweep, KillsARemovedBubblesViewNoStepPlayedOneSecondAfterThePlayback) {
    const SweepCase& c = GetParam();
    SweepScene scene;
    engine::FrameLoop& loop = scene.loop;
    Views views(scene.scenes.CreateObject("View").GetTransform());
    Board board({"Step1"});
    DeclareViewSignals(board.bus);
    board.Start();
    HoldingVfx holder;
    board.manager->RegisterRackVfxManager(holder);
    // Built after Start, as it takes the manager by reference.
    anim::RackViewCleanupSweep sweep(*board.manager, board.bus, views, board.container);
    std::vector<HexCellEntityPtr> killed;
    board.bus.Subscribe<kq::lib::bubbleshooter::signals::EntityViewKillSignal>(
        &killed, [&killed](const kq::lib::bubbleshooter::signals::EntityViewKillSignal& s) { killed.push_back(s.Entity); });

    auto popped = std::make_shared<HexCellEntity>();
    if (c.viewRegistered) views.CreateView(popped);
    if (c.heldByAManager) holder.held.insert(popped.get());
    // The entity is reported twice: first by the rule that popped it, then by the cleanup. The
    // sweep's log line is expected to name the first of the two.
    board.resolution->SystemResolved().Raise(registry::TypeIdOf<systems::PopNeighbourColorBubblesSystem>(), {popped});
    board.resolution->SystemResolved().Raise(registry::TypeIdOf<systems::EntityCleanupSystem>(), {popped});
    // Step1 completes at once, so the playback is over when this call returns, and the sweep's
    // second begins here.
    board.Trigger();
    ASSERT_EQ(board.script.events.back(), "Finished");
    // Fired after the playback has ended, so a kill or drop that arrives before the sweep is due
    // also counts as the view being dealt with.
    if (std::string(c.signal) == "kill") board.bus.Fire(kq::lib::bubbleshooter::signals::EntityViewKillSignal{popped});
    if (std::string(c.signal) == "drop") board.bus.Fire(kq::lib::bubbleshooter::signals::EntityViewDropSignal{popped});
    // The test's own kill signal lands in the same list, so later counts are taken relative to
    // this one.
    const std::size_t killsBefore = killed.size();

    LogCapture log;
    // 50 frames are 0.83 s, and the 20 that follow bring it to 1.17 s, so the sweep's moment lies
    // between the two checks.
    loop.RunFrames(50);  // well under a second
    EXPECT_EQ(killed.size(), killsBefore);
    loop.RunFrames(20);
    EXPECT_EQ(killed.size() - killsBefore, c.killedBySweep ? 1u : 0u);
    if (c.killedBySweep) {
        EXPECT_EQ(killed.back(), popped);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("PopNeighbourColorBubblesSystem"), std::string::npos) << log.lines[0];
    } else {
        EXPECT_TRUE(log.lines.empty());
    }
}

// Only NoSignal leaves the sweep something to do. Each other case changes one thing that alone has
// to keep it from killing: a kill, a drop, a missing view or a manager that holds the entity.
INSTANTIATE_TEST_SUITE_P(Cases, CleanupSweep,
                         ::testing::Values(SweepCase{"NoSignal", "", true, true}, SweepCase{"Killed", "kill", true, false},
                                           SweepCase{"Dropped", "drop", true, false},
                                           SweepCase{"NoView", "", false, false},
                                           SweepCase{"HeldByAnEffectManager", "", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two playbacks, the second ending half a second after the first. Each entity's view is killed
// during its own playback and stays registered while its kill animation runs; neither sweep may
// kill it again. A third entity of the second playback gets no signal and is swept, once.
TEST(CleanupSweep, KeepsEachPlaybacksMarksWhenPlaybacksEndWithinASecond) {
    namespace sig = kq::lib::bubbleshooter::signals;
    SweepScene scene;
    Views views(scene.scenes.CreateObject("View").GetTransform());
    Board board({"Step1"});
    DeclareViewSignals(board.bus);
    // Keeps the playback open, so the kill signal can be fired while it is still running.
    board.script.behaviours["Step1"].completeAtOnce = false;
    board.Start();
    anim::RackViewCleanupSweep sweep(*board.manager, board.bus, views, board.container);
    std::vector<HexCellEntityPtr> killed;
    board.bus.Subscribe<sig::EntityViewKillSignal>(&killed,
                                                   [&killed](const sig::EntityViewKillSignal& s) { killed.push_back(s.Entity); });
    // Runs one playback from beginning to end: it creates the views, reports the entities as
    // matched and cleaned up, triggers, kills one view midway and completes the single step. The
    // others get no signal and are left to the sweep.
    auto playback = [&](const std::vector<HexCellEntityPtr>& removed, const HexCellEntityPtr& killedDuring) {
        for (const auto& entity : removed) views.CreateView(entity);
        board.resolution->SystemResolved().Raise(registry::TypeIdOf<systems::ColorMatchingSystem>(), removed);
        board.resolution->SystemResolved().Raise(registry::TypeIdOf<systems::EntityCleanupSystem>(), removed);
        board.Trigger();
        board.bus.Fire(sig::EntityViewKillSignal{killedDuring});
        // One group with one step is playing, so this completion also ends the playback.
        board.script.CompleteNext();
        ASSERT_EQ(board.script.events.back(), "Finished");
    };
    auto first = std::make_shared<HexCellEntity>(), second = std::make_shared<HexCellEntity>(),
         forgotten = std::make_shared<HexCellEntity>();

    LogCapture log;
    playback({first}, first);
    scene.loop.RunFrames(30);  // half a second
    // The first playback ended at frame 0 and this one ends at frame 30, so their sweeps are due
    // around frames 60 and 90. The checks below fall at frames 70 and 110, one after each.
    playback({second, forgotten}, second);
    // Both entries come from the test's own signals, as no sweep is due yet.
    ASSERT_EQ(killed, (std::vector<HexCellEntityPtr>{first, second}));
    scene.loop.RunFrames(40);  // past the first sweep
    // The first sweep must not kill second or forgotten, whose playback ended only 40 frames ago,
    // nor first, which is marked though its view is still registered.
    EXPECT_EQ(killed, (std::vector<HexCellEntityPtr>{first, second}));
    scene.loop.RunFrames(40);  // past the second sweep
    EXPECT_EQ(killed, (std::vector<HexCellEntityPtr>{first, second, forgotten}));
    // The one line belongs to forgotten, the only entity swept.
    EXPECT_EQ(log.lines.size(), 1u);
    scene.loop.RunFrames(120);
    // Nothing here removes a view, so all three stay registered, and two more seconds show that no
    // sweep comes back to kill one again.
    EXPECT_EQ(killed.size(), 3u);
}

}  // namespace

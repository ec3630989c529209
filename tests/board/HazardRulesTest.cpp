// Blockers, hazards and trigger chains: durable bubbles, spikes and spike gates, gate blockers,
// counters, the lowest-row limit, landing reports, and the two rules that pass triggers on.
#include <gtest/gtest.h>

#include <set>

#include "ResolutionFixture.hpp"
#include "board/components/CounterComponent.hpp"
#include "board/components/GateBlockerComponent.hpp"
#include "board/components/GateComponent.hpp"
#include "board/components/GateSpikesComponent.hpp"
#include "board/components/HealthComponent.hpp"
#include "board/components/SpikesComponent.hpp"
#include "board/components/TriggerComponent.hpp"
#include "board/components/TriggerOnResolutionComponent.hpp"
#include "board/signals/LevelLoadedSignal.hpp"
#include "board/signals/MaxRowsLimitUpdatedSignal.hpp"
#include "board/systems/ColorMatchingSystem.hpp"
#include "board/systems/CounterSystem.hpp"
#include "board/systems/DamageSystem.hpp"
#include "board/systems/EntityCleanupSystem.hpp"
#include "board/systems/GateBlockerSystem.hpp"
#include "board/systems/GateSpikesSystem.hpp"
#include "board/systems/GateSystem.hpp"
#include "board/systems/HitRackSystem.hpp"
#include "board/systems/ImpactSystem.hpp"
#include "board/systems/LowestRowLimitSystem.hpp"
#include "board/systems/SpikeHazardSystem.hpp"

namespace {

using namespace boardtest;
using namespace kq::lib::rack::components;
using kq::lib::rack::signals::LevelLoadedSignal;
using kq::lib::rack::signals::MaxRowsLimitUpdatedSignal;
using Reports = std::vector<std::string>;

// Runs a passive rule once on the board and gives its reports as cell lists.
template <class System>
Reports RunPassive(System& system) {
    Reports reports;
    // The type id of the reporting system is ignored, since one system runs at a time here. Each
    // report becomes one string, so a system that reports nothing gives an empty list, not a list
    // with an empty string.
    struct Recorder {
        Reports& reports;
        void On(registry::TypeId, const ResolvedEntities& entities) { reports.push_back(CellList(entities)); }
    } recorder{reports};
    system.SystemResolved().Subscribe(&recorder, &Recorder::On);
    system.Trigger();
    // The recorder is a local whose address was given to the signal, so it must be unsubscribed
    // before this function returns; the system outlives it and may be triggered again.
    system.SystemResolved().Unsubscribe(&recorder, &Recorder::On);
    return reports;
}

std::string Cell(const HexCellEntityPtr& entity) {
    // A null entity is the source of a trigger that starts a pass, and shows up as "<-none" in the
    // recorded calls.
    if (!entity) return "none";
    const auto cell = entity->OffsetPosition();
    return std::to_string(cell.x) + "," + std::to_string(cell.y);
}

// Makes the rig's SpyTouchRule record every call as "triggered<-source".
std::vector<std::string>& RecordTriggers(ResolutionRig& rig) {
    // The handler stored in the rig shares ownership of the list, which keeps the returned
    // reference valid after this function ends. Replacing that handler or destroying the rig ends
    // its life.
    auto calls = std::make_shared<std::vector<std::string>>();
    rig.script.active[registry::TypeIdOf<SpyTouchRule>()] = [calls](SpyRule&, const HexCellEntityPtr& t,
                                                                     const HexCellEntityPtr& s) {
        calls->push_back(Cell(t) + "<-" + Cell(s));
    };
    return *calls;
}

TEST(DamageSystem, EveryTriggerCostsOnePointAndIsReportedUntilTheEntityIsResolved) {
    struct Case {
        const char* what;
        const char* token;
        int health;
        int times;
        std::size_t reports;
        bool resolved;
        int left;
    };
    // With health 2 the first trigger leaves 1 and the second leaves 0 and resolves the entity,
    // each with a report. From then on the resolved mark stops the rule, so a third trigger gives
    // neither a report nor a negative value.
    const Case cases[] = {
        {"durable 2 survives the first trigger", "1", 2, 1, 1, false, 1},
        {"durable 2 is resolved by the second", "1", 2, 2, 2, true, 0},
        {"a third trigger of a resolved entity does nothing", "1", 2, 3, 2, true, 0},
        {"health 0 stays 0 and resolves", "1", 0, 1, 1, true, 0},
        {"an entity resolved already is left alone", "X", 2, 1, 0, true, 2},
    };
    for (const auto& c : cases) {
        // The token decides the starting state of (0,0): "1" is a standing bubble and "X" one that
        // is already resolved. The neighbour at (1,0) is there to serve as source.
        PictureBoard board({std::string(c.token) + " 1"});
        board.At(0, 0)->AddComponent<HealthComponent>()->Current = c.health;
        // Any source will do.
        EXPECT_EQ(RunRule<systems::DamageSystem>(board, {0, 0}, board.At(1, 0), c.times).size(), c.reports) << c.what;
        EXPECT_EQ(board.At(0, 0)->HasComponent<RackResolutionComponent>(), c.resolved) << c.what;
        EXPECT_EQ(board.At(0, 0)->GetComponent<HealthComponent>()->Current, c.left) << c.what;
    }
    PictureBoard plain({"1 1"});
    EXPECT_TRUE(RunRule<systems::DamageSystem>(plain, {0, 0}).empty()) << "no health";
}

TEST(LandingReports, HitAndImpactReportOnlyTheEntityThatStartsThePass) {
    PictureBoard board({"1 2 3", " 4 ."});
    // The hit report lists the occupied neighbours first and the landed entity last; the impact
    // report leaves that entity out. The empty cell (1,1) is in neither.
    EXPECT_EQ(RunRule<systems::HitRackSystem>(board, {0, 1}), (Reports{" 1,0 0,0 0,1"}));
    EXPECT_EQ(RunRule<systems::ImpactSystem>(board, {0, 1}), (Reports{" 1,0 0,0"}));
    // A source means that the trigger was passed on by another entity, so this is not the start of
    // the pass and both rules stay silent.
    EXPECT_TRUE(RunRule<systems::HitRackSystem>(board, {0, 1}, board.At(0, 0)).empty()) << "source given";
    EXPECT_TRUE(RunRule<systems::ImpactSystem>(board, {0, 1}, board.At(0, 0)).empty()) << "source given";
    PictureBoard lone({". . 1", " . ."});
    // Without neighbours the hit report still holds the entity itself, while the impact rule has
    // nothing to list and sends no report at all.
    EXPECT_EQ(RunRule<systems::HitRackSystem>(lone, {2, 0}), (Reports{" 2,0"}));
    EXPECT_TRUE(RunRule<systems::ImpactSystem>(lone, {2, 0}).empty()) << "no neighbour";
    EXPECT_EQ(lone.Picture()[0], ". . 1") << "nothing changes";
}

// A spike gate at (1,0) next to the landing cells (0,1) and (1,1). A closed gate carries spikes and
// a trigger of radius 0, as the gate rules leave it.
HexCellEntityPtr SpikeGate(PictureBoard& board, bool open) {
    auto gate = std::make_shared<HexCellEntity>();
    gate->AddComponent<GateComponent>()->Open = open;
    gate->AddComponent<GateSpikesComponent>();
    // Set by hand because the gate rules run only after a shot, and the first shot must already
    // meet a gate in its proper state. The trigger is what lets a neighbour's trigger reach the
    // gate; radius 0 passes nothing on.
    if (!open) {
        gate->AddComponent<TriggerComponent>();
        gate->AddComponent<SpikesComponent>();
    }
    board.grid.SetEntity(Vector2Int{1, 0}, gate);
    return gate;
}

HexCellEntityPtr Land(PictureBoard& board, Vector2Int cell) {
    auto landed = Bubble(BubbleColor::Color2);
    // Radius 1 makes the landed bubble reach the gate beside it, so that the gate is triggered
    // with the bubble as its source.
    landed->AddComponent<TriggerComponent>()->Radius = 1;
    board.grid.SetEntity(cell, landed);
    return landed;
}

TEST(SpikeGates, AClosedGateDestroysTheLandedNeighbourAndAGateClosingNowIsDangerousNextShot) {
    // Both starting states are run over two shots. A closed gate kills the first bubble and then
    // opens; an open one spares it and then closes. The second shot therefore has the opposite
    // outcome.
    for (const bool open : {false, true}) {
        ResolutionRig rig({"1 . 1", " . ."});
        const HexCellEntityPtr gate = SpikeGate(rig.board, open);
        // The touch rules run while triggers spread, the passive rules afterwards. That gap is why
        // a gate that closes in this pass does not harm the bubble that has just landed. The
        // spikes must follow the flipped gate, so GateSystem is listed ahead of GateSpikesSystem.
        auto& manager = rig.Build({"TriggerSystem", "SpikeHazardSystem"},
                                  {"GateSystem", "GateBlockerSystem", "GateSpikesSystem"});
        manager.TriggerRackResolution(Land(rig.board, {0, 1}));
        EXPECT_EQ(rig.board.At(0, 1) == nullptr, !open) << "open " << open;
        EXPECT_EQ(gate->GetComponent<GateComponent>()->Open, !open) << "flipped after the shot";
        // The variable open holds the state before the shot: a gate that began open has now closed
        // and gained spikes and a trigger, while one that began closed has lost both.
        EXPECT_EQ(gate->HasComponent<SpikesComponent>(), open) << "armed when it closed";
        EXPECT_EQ(gate->HasComponent<TriggerComponent>(), open);

        // The next shot lands at (1,1), also next to the gate.
        manager.TriggerRackResolution(Land(rig.board, {1, 1}));
        EXPECT_EQ(rig.board.At(1, 1) == nullptr, open) << "open " << open;
    }
}

TEST(SpikeHazardSystem, HarmsOnlyAnUnresolvedDirectNeighbourSource) {
    PictureBoard board({"1 2 3", " 4 X"});
    // Only (1,0) carries spikes. Each of the next three calls breaks one condition, and the fourth
    // meets them all.
    board.At(1, 0)->AddComponent<SpikesComponent>();
    EXPECT_TRUE(RunRule<systems::SpikeHazardSystem>(board, {1, 0}).empty()) << "no source";
    EXPECT_TRUE(RunRule<systems::SpikeHazardSystem>(board, {1, 0}, board.At(1, 1)).empty()) << "source resolved";
    EXPECT_TRUE(RunRule<systems::SpikeHazardSystem>(board, {0, 0}, board.At(0, 1)).empty()) << "no spikes";
    // The report names the source that was harmed, not the entity with the spikes, and it is the
    // source that gets the resolution mark.
    EXPECT_EQ(RunRule<systems::SpikeHazardSystem>(board, {1, 0}, board.At(0, 1)), (Reports{" 0,1"}));
    EXPECT_TRUE(board.At(0, 1)->HasComponent<RackResolutionComponent>());
    // The spikes at (1,0) and the source at (3,0) are two cells apart, so the source is valid in
    // every way but distance.
    PictureBoard wide({"1 2 . 3"});
    wide.At(1, 0)->AddComponent<SpikesComponent>();
    EXPECT_TRUE(RunRule<systems::SpikeHazardSystem>(wide, {1, 0}, wide.At(3, 0)).empty()) << "not a neighbour";
}

// Four rows with two on screen (rows 2 and 3): the gate and counter of row 1 are above the screen.
TEST(GatesAndCounters, OnlyUnresolvedOnScreenEntitiesChange) {
    PictureBoard board({"1 1", " 1", "1 X", " 1"}, 2, 2);
    // One entity for each outcome: (0,1) lies above the screen, (0,2) is on screen and standing,
    // and (1,2) is on screen but already resolved. All start with the same values, so a difference
    // afterwards comes from the rules.
    for (Vector2Int cell : {Vector2Int{0, 1}, Vector2Int{0, 2}, Vector2Int{1, 2}}) {
        auto entity = board.At(cell.x, cell.y);
        entity->AddComponent<GateComponent>()->Open = true;
        entity->AddComponent<CounterComponent>()->Current = 5;
    }
    systems::GateSystem gates(board.grid);
    // The gate rule changes Open without telling anyone, so the checks below have to read the
    // component.
    EXPECT_TRUE(RunPassive(gates).empty()) << "gates report nothing";
    systems::CounterSystem counters(board.grid);
    // Counters count up, here from 5 to 6, and the report holds only the entities whose counter
    // moved.
    EXPECT_EQ(RunPassive(counters), (Reports{" 0,2"}));
    EXPECT_TRUE(board.At(0, 1)->GetComponent<GateComponent>()->Open) << "above the screen";
    EXPECT_EQ(board.At(0, 1)->GetComponent<CounterComponent>()->Current, 5) << "above the screen";
    EXPECT_FALSE(board.At(0, 2)->GetComponent<GateComponent>()->Open);
    EXPECT_EQ(board.At(0, 2)->GetComponent<CounterComponent>()->Current, 6);
    EXPECT_TRUE(board.At(1, 2)->GetComponent<GateComponent>()->Open) << "resolved";
    EXPECT_EQ(board.At(1, 2)->GetComponent<CounterComponent>()->Current, 5) << "resolved";
    PictureBoard none({"1 1"});
    systems::CounterSystem noCounters(none.grid);
    // When no counter is found the rule sends no report, rather than one with an empty list.
    EXPECT_TRUE(RunPassive(noCounters).empty());
}

TEST(GateRules, BlockersAndSpikesFollowTheirGateAndAreAllReported) {
    // (0,0) open, (1,0) closed, (2,0) closed and already armed with a trigger of radius 2; (3,0) has
    // no gate.
    PictureBoard board({"1 1 1 1"});
    const bool open[] = {true, false, false};
    for (int column = 0; column < 3; ++column) {
        auto entity = board.At(column, 0);
        entity->AddComponent<GateComponent>()->Open = open[column];
        entity->AddComponent<GateBlockerComponent>();
        entity->AddComponent<GateSpikesComponent>();
        // Colour blocking and spikes are put on all three at the start, whatever the gate's state,
        // so that the open gate at (0,0) has something to lose.
        entity->AddComponent<IgnoreColorComponent>();
        entity->AddComponent<SpikesComponent>();
    }
    // A radius other than the default shows whether the rule keeps an existing trigger or replaces
    // it with a fresh one of radius 0.
    board.At(2, 0)->AddComponent<TriggerComponent>()->Radius = 2;
    board.At(3, 0)->AddComponent<GateBlockerComponent>();
    board.At(3, 0)->AddComponent<GateSpikesComponent>();

    systems::GateBlockerSystem blockers(board.grid);
    // The report covers every gated entity, including those already in the right state, so it must
    // not be read as a list of changes. (3,0) is left out because it has no gate.
    EXPECT_EQ(RunPassive(blockers), (Reports{" 0,0 1,0 2,0"}));
    systems::GateSpikesSystem spikes(board.grid);
    EXPECT_EQ(RunPassive(spikes), (Reports{" 0,0 1,0 2,0"}));

    struct Expected {
        bool ignoresColour, spiked, triggered;
        int radius;
    };
    // By column: the open gate ends without colour blocking or spikes and gains no trigger, the
    // closed one gets a trigger of radius 0, and the armed one keeps its radius of 2.
    const Expected expected[] = {{false, false, false, 0}, {true, true, true, 0}, {true, true, true, 2}};
    for (int column = 0; column < 3; ++column) {
        auto entity = board.At(column, 0);
        EXPECT_EQ(entity->HasComponent<IgnoreColorComponent>(), expected[column].ignoresColour) << column;
        EXPECT_EQ(entity->HasComponent<SpikesComponent>(), expected[column].spiked) << column;
        // An ASSERT, because the radius is read through the trigger component next and a missing
        // one would be dereferenced.
        ASSERT_EQ(entity->HasComponent<TriggerComponent>(), expected[column].triggered) << column;
        if (expected[column].triggered) {
            EXPECT_EQ(entity->GetComponent<TriggerComponent>()->Radius, expected[column].radius) << column;
        }
    }
}

TEST(LowestRowLimitSystem, ResolvesTheLimitRowAndTheRowBelow) {
    PictureBoard board({"1 1 1", " 1 1", "1 X 1"}, 0);
    di::SignalBus bus;
    bus.DeclareSignal<LevelLoadedSignal>();
    bus.DeclareSignal<MaxRowsLimitUpdatedSignal>();
    systems::LowestRowLimitSystem limit(bus, board.grid);
    // The limit stays 0 until a signal sets it: LevelLoadedSignal takes the grid's last row,
    // MaxRowsLimitUpdatedSignal takes the row it carries.
    EXPECT_EQ(limit.LowestRackRow(), 0) << "before any board";
    bus.Fire(LevelLoadedSignal{});
    EXPECT_EQ(limit.LowestRackRow(), 2) << "the grid's last row";
    // The limit is row 2, and the row below it does not exist on this grid, so only row 2 counts.
    // (1,2) is already resolved and is not reported again.
    EXPECT_EQ(RunPassive(limit), (Reports{" 0,2 2,2"}));
    bus.Fire(MaxRowsLimitUpdatedSignal{0});
    // With the limit at 0 the rule takes rows 0 and 1. The second run finds both rows fully
    // resolved and sends no report.
    EXPECT_EQ(RunPassive(limit), (Reports{" 0,0 1,0 2,0 0,1 1,1"}));
    EXPECT_TRUE(RunPassive(limit).empty()) << "nothing unresolved left there";
}

TEST(LowestRowLimitSystem, ABubbleLandingInTheLastRowIsGoneWhenThePassEnds) {
    ResolutionRig rig({"1 1 1", " . .", ". . ."}, 0);
    rig.container.Bus().DeclareSignal<LevelLoadedSignal>();
    rig.container.Bus().DeclareSignal<MaxRowsLimitUpdatedSignal>();
    auto& manager = rig.Build({"SpyTouchRule"}, {"LowestRowLimitSystem"});
    // Fired after Build, so that the rule exists to hear it. Otherwise its limit would still be 0
    // and not the last row, 2.
    rig.container.Bus().Fire(LevelLoadedSignal{});
    const HexCellEntityPtr landed = Bubble(BubbleColor::Color2);
    rig.board.grid.SetEntity(Vector2Int{1, 2}, landed);
    manager.TriggerRackResolution(landed);
    // The order matters: the limit rule marks the bubble and the cleanup that follows removes
    // marked entities, so the cell is empty within the same pass. Cleanup runs although it is not
    // named in the Build call.
    EXPECT_EQ(rig.recorder.reports, (Reports{"LowestRowLimitSystem 1,2", "EntityCleanupSystem 1,2"}));
    EXPECT_EQ(rig.board.At(1, 2), nullptr);
}

TEST(TriggerOnResolutionSystem, TriggersAListedEntityOncePerReportOfAClassItNames) {
    struct Case {
        const char* what;
        std::vector<std::string> triggers;
        Reports calls;  // the spy's calls with a source
    };
    const Case cases[] = {
        {"named matching: once for the one match report", {"ColorMatchingSystem"}, {"1,0<-1,0"}},
        {"matching and cleanup: once per report", {"ColorMatchingSystem", "EntityCleanupSystem"}, {"1,0<-1,0", "1,0<-1,0"}},
        {"a class that never reports it", {"DropEntitiesSystem"}, {}},
        {"nothing named", {}, {}},
    };
    for (const auto& c : cases) {
        ResolutionRig rig({"1 1 2", " 1 ."});
        auto& calls = RecordTriggers(rig);
        // The match started at (0,1) takes in (0,0) and (1,0), all of colour 1. (2,0) has colour
        // 2, so it is armed but never reported and must not fire.
        for (Vector2Int cell : {Vector2Int{1, 0}, Vector2Int{2, 0}}) {  // (2,0) is in no report
            auto armed = rig.board.At(cell.x, cell.y)->AddComponent<TriggerOnResolutionComponent>();
            // The component lists classes, not names, so each short name is expanded to its full
            // name and resolved first.
            for (const auto& name : c.triggers) armed->Triggers.Add(rig.classes.Resolve(ResolutionRig::FullName(name)));
        }
        rig.Build({"ColorMatchingSystem", "TriggerOnResolutionSystem", "SpyTouchRule"}).TriggerRackResolution(rig.board.At(0, 1));
        Reports withSource;
        for (const auto& call : calls) {
            // The start of the pass calls the spy without a source. Dropping such calls leaves
            // those made by the rule, which gives the entity itself as source: "1,0<-1,0".
            if (call.find("<-none") == std::string::npos) withSource.push_back(call);
        }
        EXPECT_EQ(withSource, c.calls) << c.what;
        EXPECT_TRUE(rig.board.At(2, 0)->HasComponent<TriggerOnResolutionComponent>()) << "stays armed";
    }
}

// Trigger chains among entities inside each other's radius end: each (triggered, source) pair
// runs at most once per pass.
TEST(TriggerSystem, ACycleOfTriggersEndsWithEachPairOnce) {
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        std::vector<Vector2Int> ring;  // every entity has a trigger of radius 1; the first starts
        // For n entities that is n * (n - 1) + 1: two give 2 + 1 = 3 and three give 6 + 1 = 7.
        std::size_t calls;             // every ordered pair plus the start
    };
    const Case cases[] = {
        {"two entities", {"1 1", " ."}, {{0, 0}, {1, 0}}, 3},
        {"three entities", {"1 1", " 1"}, {{0, 0}, {1, 0}, {0, 1}}, 7},
    };
    for (const auto& c : cases) {
        ResolutionRig rig(c.picture);
        auto& calls = RecordTriggers(rig);
        for (Vector2Int cell : c.ring) rig.board.At(cell.x, cell.y)->AddComponent<TriggerComponent>()->Radius = 1;
        auto& manager = rig.Build({"TriggerSystem", "SpyTouchRule"});
        const HexCellEntityPtr start = rig.board.At(c.ring[0].x, c.ring[0].y);
        // If the pairs of the first pass were remembered, the second would stop early and give
        // fewer calls.
        for (int pass = 0; pass < 2; ++pass) {  // a new pass starts a new record
            calls.clear();
            // For two entities the start triggers (1,0), which triggers (0,0) back. (0,0) then
            // tries (1,0) once more, but that pair has already run, so the chain unwinds.
            manager.TriggerEntity(start, nullptr);
            EXPECT_EQ(calls.size(), c.calls) << c.what;
            EXPECT_EQ(std::set<std::string>(calls.begin(), calls.end()).size(), c.calls) << c.what << ": pairs repeat";
            // TriggerSystem comes before the spy, so a chain is followed to its end before the spy
            // sees the entity that began it. The start is therefore recorded last.
            EXPECT_EQ(calls.back(), Cell(start) + "<-none") << c.what;
        }
    }
}

TEST(TriggerSystem, AnAcyclicChainRunsEachChainBeforeTheNextNeighbour) {
    // (0,0) has radius 2 and reaches (0,1) in its first ring and (2,0) in its second; (2,0) has
    // radius 1 and reaches (3,0) but not (0,0); radius 0 passes nothing on; (1,0) has no trigger.
    ResolutionRig rig({"1 1 1 1", " 1 . ."});
    auto& calls = RecordTriggers(rig);
    rig.board.At(0, 0)->AddComponent<TriggerComponent>()->Radius = 2;
    rig.board.At(2, 0)->AddComponent<TriggerComponent>()->Radius = 1;
    // The default radius is 0: (3,0) can be triggered by (2,0) but does not trigger it back.
    rig.board.At(3, 0)->AddComponent<TriggerComponent>();
    rig.board.At(0, 1)->AddComponent<TriggerComponent>();
    rig.Build({"TriggerSystem", "SpyTouchRule"}).TriggerRackResolution(rig.board.At(0, 0));
    // Ring 1 comes first, giving (0,1). In ring 2, (2,0) runs its own chain to (3,0) before it is
    // recorded itself, and the start closes the list. (1,0) lies within reach of both but has no
    // trigger, so it is absent.
    EXPECT_EQ(calls, (Reports{"0,1<-0,0", "3,0<-2,0", "2,0<-0,0", "0,0<-none"}));
    EXPECT_TRUE(rig.recorder.reports.empty()) << "triggering reports nothing";
}

}  // namespace

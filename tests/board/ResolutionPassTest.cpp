/*
 * Runs resolution passes over small drawn boards and checks which class reports which cells, in
 * what order. A pass test draws a board, gives spy rules lambdas to run, lets the rig build a
 * manager and triggers an entity; the rules' reports reach the manager's listeners, some start a
 * drop check, passive rules come next and cleanup empties resolved cells last. In a picture a dot
 * is an empty cell, a digit an entity and X a resolved one; cells are written column,row. Other
 * tests run the drop check alone or check how the manager builds and wires rules.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ResolutionFixture.hpp"
#include "board/components/RackComponentRegistration.hpp"
#include "board/components/TriggerComponent.hpp"
#include "board/systems/DropEntitiesSystem.hpp"
#include "board/systems/EntityCleanupSystem.hpp"
#include "board/systems/ManualDropSystem.hpp"
#include "platform/engine/Log.hpp"

namespace {

using namespace boardtest;
using Reports = std::vector<std::string>;
using systems::ResolutionSystemsManager;

// Resolves `cells` from the landed entity's trigger (any source).
SpyScript::Active ResolveCells(PictureBoard& board, std::vector<Vector2Int> cells) {
    // The cells are copied, because the parameter is gone when the rule runs, but the board is
    // held by reference and must outlive the script. The lookup waits until the rule runs, so it
    // finds what stands in each cell at that moment.
    return [&board, cells](SpyRule& rule, const HexCellEntityPtr&, const HexCellEntityPtr&) {
        ResolvedEntities entities;
        for (const auto& cell : cells) entities.push_back(board.At(cell.x, cell.y));
        rule.Resolve(entities);
    };
}

// Row 0 full; (0,1) holds (0,2) up; (2,2) hangs from (1,1) only.
const std::vector<std::string> kHangingBoard = {
    "1 1 1",
    " 2 3",
    "4 . 5",
};

// Reports of SpyTouchRule cannot start a drop check. Row 1 is empty, so a check would have dropped
// (0,2); finding it still in its cell confirms that none ran.
TEST(ResolutionPass, ReportsOfRulesThatCutNothingOffRunNoDropCheck) {
    ResolutionRig rig({"1 1 1", " . .", "2 . ."});  // (0,2) already hangs free
    rig.script.active[registry::TypeIdOf<SpyTouchRule>()] = ResolveCells(rig.board, {{1, 0}});
    rig.Build({"SpyTouchRule"}).TriggerRackResolution(rig.board.At(0, 0));

    EXPECT_EQ(rig.DropChecks(), 0);
    EXPECT_EQ(rig.recorder.reports, (Reports{"SpyTouchRule 1,0", "EntityCleanupSystem 1,0"}));
    EXPECT_NE(rig.board.At(0, 2), nullptr);
}

// A check does not run inside each report: both matches resolve first, then one check covers them
// together. Resolving (0,1) frees (0,2) and resolving (1,1) frees (2,2), so its single report
// names both.
TEST(ResolutionPass, ReportsBeforeACheckShareOneCheck) {
    ResolutionRig rig(kHangingBoard);
    rig.script.active[registry::TypeIdOf<SpyMatchRule>()] = [&](SpyRule& rule, auto&, auto&) {
        rule.Resolve({rig.board.At(0, 1)});
        rule.Resolve({rig.board.At(1, 1)});
    };
    rig.Build({"SpyMatchRule"}).TriggerRackResolution(rig.board.At(0, 1));

    EXPECT_EQ(rig.DropChecks(), 1);
    EXPECT_EQ(rig.recorder.reports, (Reports{"SpyMatchRule 0,1", "SpyMatchRule 1,1", "DropEntitiesSystem 0,2 2,2",
                                             "EntityCleanupSystem 0,1 1,1 0,2 2,2"}));
}

TEST(ResolutionPass, ADropInvokerReportMadeDuringACheckGetsASecondCheck) {
    // A listener triggers the dropped (0,2) like a bomb; its blast resolves (1,1), which held (2,2).
    ResolutionRig rig(kHangingBoard);
    const HexCellEntityPtr landed = rig.board.At(0, 1), bomb = rig.board.At(0, 2);
    rig.script.active[registry::TypeIdOf<SpyMatchRule>()] = [&](SpyRule& rule, const HexCellEntityPtr& triggered,
                                                                   auto&) {
        if (triggered == landed) rule.Resolve({landed});
        if (triggered == bomb) rule.Resolve({rig.board.At(1, 1)});
    };
    rig.script.listener = [&](SpyRule& rule, registry::TypeId system, const ResolvedEntities& entities) {
        if (system != registry::TypeIdOf<systems::DropEntitiesSystem>()) return;
        for (const auto& entity : entities) {
            if (entity == bomb) rule.triggerEntity(bomb, bomb);
        }
    };
    rig.Build({"SpyListenerRule", "SpyMatchRule"}).TriggerRackResolution(landed);

    EXPECT_EQ(rig.DropChecks(), 2);
    // The listener rule hears the drop of (0,2) before the recorder does and triggers the bomb at
    // once. The match on (1,1) is therefore recorded while the drop report is still being
    // delivered, which puts it ahead of "DropEntitiesSystem 0,2". That match then starts the
    // second check, which drops (2,2).
    EXPECT_EQ(rig.recorder.reports, (Reports{"SpyMatchRule 0,1", "SpyMatchRule 1,1", "DropEntitiesSystem 0,2",
                                             "DropEntitiesSystem 2,2", "EntityCleanupSystem 0,1 1,1 0,2 2,2"}))
        << "reports made during a delivery reach the outside listener first";
}

TEST(ResolutionPass, TheLastReportBeforeThePassiveRulesIsScannedAgain) {
    // When the first check drops nothing, the last report before the passive rules is still the
    // match, so a second check runs after them even though they report nothing; when it dropped
    // something, that last report is the drop check's own, which starts none.
    struct Case {
        std::vector<std::string> picture;
        int checks;
    } cases[] = {
        {{"1 1 1", " 2 .", ". . ."}, 2},
        {{"1 1 1", " 2 .", "3 . ."}, 1},
    };
    for (const auto& c : cases) {
        ResolutionRig rig(c.picture);
        rig.script.active[registry::TypeIdOf<SpyMatchRule>()] = ResolveCells(rig.board, {{0, 1}});
        rig.Build({"SpyMatchRule"}, {"SpyPassiveRule"}).TriggerRackResolution(rig.board.At(0, 1));
        EXPECT_EQ(rig.DropChecks(), c.checks) << c.picture[2];
        EXPECT_EQ(rig.script.calls.size(), 2u);  // the match, then the passive rule
    }
}

// A drop check on its own over a picture board, with its reports recorded.
struct DropRig {
    // Members are built in declaration order, whatever the order in this list, so classes has to
    // stay declared before recorder, which takes it.
    explicit DropRig(PictureBoard& board) : drop(board.grid), recorder(classes) {
        systems::RegisterRackSystems(classes);
        drop.SystemResolved().Subscribe(&recorder, &RecordingListener::OnReport);
    }
    systems::DropEntitiesSystem drop;
    registry::ClassRegistry classes;
    RecordingListener recorder;
};

TEST(DropCheck, OnlyEntitiesCutOffFromRowZeroDropAndNothingResolvedIsReportedAgain) {
    // (1,1) is already resolved: (2,2) and (1,3) hang only through it and drop; (3,0) stands alone in
    // row 0 and stays; (0,1) and (0,2) hang from (0,0).
    PictureBoard board({
        "1 . . 1",
        " 1 X .",
        "1 . 2 .",
        " . 3 .",
    });
    DropRig rig(board);

    rig.drop.Trigger();
    EXPECT_EQ(rig.recorder.reports, (Reports{"DropEntitiesSystem 2,2 1,3"}));
    // Dropping only marks: the two entities turn to X but stay in their cells, as no cleanup runs
    // here. The last two rows are empty ones the board adds below the four drawn.
    EXPECT_EQ(board.Picture(), (Reports{"1 . . 1", "1 X .", "1 . X .", ". X .", ". . . .", ". . ."}));

    rig.drop.Trigger();  // nothing left to drop: no report
    EXPECT_EQ(rig.recorder.reports.size(), 1u);
}

TEST(DropCheck, BelowALoweredLowestRowEntitiesStillHoldButAreNeverReported) {
    // Row 1 is made the lowest row by hand. (2,1) touches row 0 nowhere: it hangs from (0,0) only
    // through the rows below, which are walked for as long as they hold standing entities.
    struct Case {
        const char* name;
        std::string row2, row3;
        Reports expected;
    };
    // In the second case the path from (0,0) runs through (0,1) and (0,2), along row 3 from (0,3)
    // to (2,3), then up through (3,2) to (2,1), going round the resolved (1,2). In the fourth, row
    // 2 holds no standing entity, so the walk ends there and row 3 cannot help.
    const Case cases[] = {
        {"held through row 2", "1 1 1 1", " . . .", {}},
        {"held through rows 2 and 3", "1 X . 1", " 1 1 1", {}},
        {"row 2 broken, nothing below", "1 X 1 1", " . . .", {"DropEntitiesSystem 2,1"}},
        {"row 2 standing nowhere", "X . . X", " 1 1 1", {"DropEntitiesSystem 2,1"}},
    };
    for (const Case& c : cases) {
        PictureBoard board({"1 . . .", " 1 . 2", c.row2, c.row3});
        // Entities in rows 2 and 3 can now hold (2,1) up but are not dropped themselves. In the
        // third case (2,2) and (3,2) are cut off from row 0 as well, yet only (2,1) is reported.
        board.grid.GetHexGridModel()->SetCurrentLowestRow(1);
        DropRig rig(board);

        rig.drop.Trigger();
        EXPECT_EQ(rig.recorder.reports, c.expected) << c.name;
    }
}

TEST(ResolutionPass, CleanupEmptiesResolvedCellsAndRescansTheLowestRow) {
    ResolutionRig rig(kHangingBoard);
    rig.script.active[registry::TypeIdOf<SpyMatchRule>()] = ResolveCells(rig.board, {{0, 1}, {1, 1}});
    auto& manager = rig.Build({"SpyMatchRule"});
    ASSERT_EQ(rig.board.grid.CurrentLowestRow(), 2);
    const HexCellEntityPtr dropped = rig.board.At(2, 2);
    manager.TriggerRackResolution(rig.board.At(0, 1));

    EXPECT_EQ(rig.board.Picture(), (Reports{"1 1 1", ". .", ". . .", ". .", ". . ."}));
    EXPECT_EQ(rig.board.grid.CurrentLowestRow(), 0);
    EXPECT_TRUE(dropped->HasComponent<RackResolutionComponent>()) << "cleaned entities keep their mark";
}

TEST(ResolutionPass, TheShotLosesItsTriggerComponentAfterTheActiveStep) {
    ResolutionRig rig(kHangingBoard);
    const HexCellEntityPtr landed = rig.board.At(0, 1);
    landed->AddComponent<kq::lib::rack::components::TriggerComponent>()->Radius = 1;
    bool sawTrigger = false;
    // This rule only looks and resolves nothing, so the component is removed by the pass itself
    // and not as a side effect of cleaning up the entity. The source is null because no other
    // entity triggered the shot.
    rig.script.active[registry::TypeIdOf<SpyTouchRule>()] = [&](SpyRule&, const HexCellEntityPtr& triggered,
                                                                   const HexCellEntityPtr& source) {
        sawTrigger = triggered->HasComponent<kq::lib::rack::components::TriggerComponent>() && source == nullptr;
    };
    rig.Build({"SpyTouchRule"}).TriggerRackResolution(landed);
    EXPECT_TRUE(sawTrigger);
    EXPECT_FALSE(landed->HasComponent<kq::lib::rack::components::TriggerComponent>());
}

TEST(ResolutionPass, CleanupFilterRunsOnlyTheNamedExactClasses) {
    ResolutionRig rig(kHangingBoard);
    rig.script.active[registry::TypeIdOf<SpyMatchRule>()] = ResolveCells(rig.board, {{0, 1}});
    auto& manager = rig.Build({"SpyMatchRule"}, {"SpyPassiveRule"}, {"SpyCleanupRule", "EntityCleanupSystem"});
    // With a filter given, only the passive and cleanup rules it names run: SpyCleanupRule is
    // skipped, and so is SpyPassiveRule. The drop check is not subject to it, as the report on
    // (0,2) shows.
    manager.TriggerRackResolution(rig.board.At(0, 1),
                                  std::unordered_set{registry::TypeIdOf<systems::EntityCleanupSystem>()});
    EXPECT_EQ(rig.script.calls, (std::vector<std::string>{typeid(SpyMatchRule).name()}));
    EXPECT_EQ(rig.recorder.reports,
              (Reports{"SpyMatchRule 0,1", "DropEntitiesSystem 0,2", "EntityCleanupSystem 0,1 0,2"}));
}

TEST(ResolutionPass, AFailingRuleLeavesNoReportsBehindForTheNextPass) {
    ResolutionRig rig(kHangingBoard);
    bool fail = true;
    rig.script.active[registry::TypeIdOf<SpyMatchRule>()] = [&](SpyRule& rule, const HexCellEntityPtr& triggered,
                                                                   auto&) {
        if (fail) {
            // The report is made before the throw, so the manager has already heard of a match
            // when the pass breaks off.
            rule.Report({triggered});
            throw std::logic_error("rule failed on purpose");
        }
    };
    rig.script.active[registry::TypeIdOf<SpyTouchRule>()] = [&](SpyRule& rule, auto&, auto&) {
        // In the second pass the match rule stays silent and this rule makes an empty report, of a
        // class that starts no check. A check counted then could come only from the failed pass.
        if (!fail) rule.Report({});
    };
    auto& manager = rig.Build({"SpyMatchRule", "SpyTouchRule"}, {}, {});
    EXPECT_THROW(manager.TriggerRackResolution(rig.board.At(0, 1)), std::logic_error);
    ASSERT_EQ(rig.DropChecks(), 0);

    fail = false;
    manager.TriggerRackResolution(rig.board.At(0, 1));
    EXPECT_EQ(rig.DropChecks(), 0) << "a stale match report would start a drop check";
}

TEST(ResolutionPass, ActiveRulesAddedDuringTheStepAreCalledInTheSameStep) {
    ResolutionRig rig(kHangingBoard);
    rig.script.active[registry::TypeIdOf<SpyTouchRule>()] = [&](SpyRule&, auto&, auto&) {
        // The size test lets the new rule be added just once. The list grows while the manager is
        // going through it, so that loop has to survive the growth and notice the new end to reach
        // SpyMatchRule.
        if (rig.manager->ActiveSystems().size() == 1) rig.manager->AddSystem<SpyMatchRule>();
    };
    rig.Build({"SpyTouchRule"}).TriggerEntity(rig.board.At(0, 1), nullptr);
    EXPECT_EQ(rig.script.calls, (std::vector<std::string>{typeid(SpyTouchRule).name(), typeid(SpyMatchRule).name()}));
}

TEST(ResolutionManager, RulesJoinTheListOfTheirContractWhateverListNamedThem) {
    ResolutionRig rig(kHangingBoard);
    // SpyPassiveRule is named as active, SpyCleanupRule as passive and SpyMatchRule as cleanup,
    // yet the counts below follow what each class is. That leaves SpyTouchRule as the first active
    // entry.
    auto& manager = rig.Build({"SpyPassiveRule", "SpyTouchRule"}, {"SpyCleanupRule"}, {"SpyMatchRule"});
    EXPECT_EQ(manager.ActiveSystems().size(), 2u);
    EXPECT_EQ(manager.PassiveSystems().size(), 1u);
    EXPECT_EQ(manager.CleanupPassiveSystems().size(), 1u);
    EXPECT_NE(dynamic_cast<SpyTouchRule*>(manager.ActiveSystems()[0]), nullptr);
    EXPECT_TRUE(manager.MayCauseDropping(registry::TypeIdOf<SpyMatchRule>()));
    EXPECT_FALSE(manager.MayCauseDropping(registry::TypeIdOf<SpyTouchRule>()));
    // The drop check's own report must not count, or each check that drops something would start
    // another.
    EXPECT_FALSE(manager.MayCauseDropping(registry::TypeIdOf<systems::DropEntitiesSystem>()));
}

TEST(ResolutionManager, DisabledRulesLeaveTheListsButStayWired) {
    ResolutionRig rig(kHangingBoard);
    auto& manager = rig.Build({"SpyListenerRule", "SpyMatchRule", "SpyTouchRule"});
    // Fetched before disabling, because the list no longer leads to the rule afterwards. The
    // pointer is used again below, so a disabled rule has to stay alive in the manager.
    auto* listener = dynamic_cast<SpyListenerRule*>(manager.ActiveSystems()[0]);

    manager.DisableSystem<systems::ManualDropSystem>();  // not configured: nothing changes
    EXPECT_EQ(manager.ActiveSystems().size(), 3u);
    manager.DisableSystem<SpyRule>();  // every spy is one
    EXPECT_TRUE(manager.ActiveSystems().empty());
    EXPECT_TRUE(manager.MayCauseDropping(registry::TypeIdOf<SpyMatchRule>()));

    // A disabled rule is not triggered, but a report it makes is still recorded, raised and heard.
    manager.TriggerRackResolution(rig.board.At(0, 1));
    EXPECT_TRUE(rig.script.calls.empty());
    listener->Resolve({rig.board.At(1, 1)});
    // The one report heard is the rule's own: a wired listener also receives what it reports
    // itself.
    EXPECT_EQ(listener->heard.size(), 1u);
    EXPECT_EQ(rig.recorder.reports.back(), "SpyListenerRule 1,1");
}

TEST(ResolutionManager, ManualDropMakesAWiredRuleEachTimeAndReportsOnlyAList) {
    ResolutionRig rig(kHangingBoard);
    auto& manager = rig.Build({});
    const std::size_t wired = manager.WiredSystemCount();

    manager.DropEntities({});
    EXPECT_EQ(manager.WiredSystemCount(), wired + 1);
    EXPECT_TRUE(rig.recorder.reports.empty());

    // Dropping the row-1 bubbles takes the row-2 bubbles they held in the same pass.
    manager.DropEntities({rig.board.At(1, 1), rig.board.At(0, 1)});
    EXPECT_EQ(manager.WiredSystemCount(), wired + 2);
    EXPECT_TRUE(manager.MayCauseDropping(registry::TypeIdOf<systems::ManualDropSystem>()));
    manager.TriggerRackResolution(rig.board.At(1, 1), std::unordered_set{registry::TypeIdOf<systems::EntityCleanupSystem>()});
    // The manual report keeps the order of the list passed in, (1,1) before (0,1), while cleanup
    // lists the same cells by row and column.
    EXPECT_EQ(rig.recorder.reports, (Reports{"ManualDropSystem 1,1 0,1", "DropEntitiesSystem 0,2 2,2",
                                             "EntityCleanupSystem 0,1 1,1 0,2 2,2"}));
    EXPECT_EQ(rig.board.Picture()[2], ". . .");
}

TEST(ResolutionManager, ConfigurationNamesMustBeRegisteredRules) {
    struct Case {
        std::string name;
        std::string errorPart;
    } cases[] = {
        {"KQ.Lib.Rack.Systems.NoSuchSystem", "no registered class"},
        {"KQ.Lib.Rack.Components.BubbleColorComponent", "not a resolution system"},
    };
    for (const auto& c : cases) {
        ResolutionRig rig(kHangingBoard);
        // With the components registered, the second name is found in the registry and fails for
        // being no rule; without them it would fail like the first, as an unknown class.
        kq::lib::rack::components::RegisterRackComponents(rig.classes);
        systems::ResolutionSystemsManagerConfiguration configuration;
        // The good name comes first, so a manager that built rules while reading the names would
        // already have created SpyTouchRule when it met the bad one.
        configuration.activeSystemsSerialized = {ResolutionRig::FullName("SpyTouchRule"), c.name};
        std::string error;
        engine::CaptureLogSink log;
        auto manager = ResolutionSystemsManager::Create(*rig.factory, configuration, rig.classes, &error);
        EXPECT_EQ(manager, nullptr);
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        EXPECT_EQ(rig.script.created, 0) << "nothing is built from a bad configuration";
        EXPECT_FALSE(log.Entries().empty());
    }
}

TEST(ResolutionManager, ConfigurationReadsNamesWithAnAssemblyAndWritesThemBack) {
    ResolutionRig rig(kHangingBoard);
    // The first name carries an assembly after the comma, and the passive list is left out
    // altogether. ResolveSystems still finds the class and fills the type lists, and the missing
    // list stays empty.
    auto configuration = kq::lib::serialization::JsonRecord::FromJson<systems::ResolutionSystemsManagerConfiguration>(
        R"({"activeSystemsSerialized":["KQ.Lib.Rack.Systems.Tests.SpyTouchRule, KQ.Lib"],
            "cleanupPassiveSystemsSerialized":["KQ.Lib.Rack.Systems.EntityCleanupSystem"]})");
    ASSERT_TRUE(configuration);
    std::string error;
    ASSERT_TRUE(configuration->ResolveSystems(rig.classes, error)) << error;
    EXPECT_EQ(configuration->ActiveSystems, (std::vector{registry::TypeIdOf<SpyTouchRule>()}));
    EXPECT_TRUE(configuration->PassiveSystems.empty());
    configuration->WriteSystemNames(rig.classes);
    EXPECT_EQ(configuration->activeSystemsSerialized, (std::vector<std::string>{"KQ.Lib.Rack.Systems.Tests.SpyTouchRule"}));
}

TEST(ResolutionManager, ReportsMadeDuringADeliveryReachEveryoneFirst) {
    // The listener rule, wired at construction, hears the match first and makes a report of its own;
    // that report is delivered in full before the outside listener hears the match.
    ResolutionRig rig(kHangingBoard);
    rig.script.active[registry::TypeIdOf<SpyMatchRule>()] = ResolveCells(rig.board, {{0, 1}});
    rig.script.listener = [&](SpyRule& rule, registry::TypeId system, const ResolvedEntities&) {
        // The rule also hears its own reports, so without this test it would answer itself
        // endlessly.
        if (system == registry::TypeIdOf<SpyMatchRule>()) rule.Report({rig.board.At(1, 0)});
    };
    auto& manager = rig.Build({"SpyListenerRule", "SpyMatchRule"}, {}, {});
    RecordingListener late(rig.classes);
    manager.SystemResolved().Subscribe(&late, &RecordingListener::OnReport);
    manager.TriggerEntity(rig.board.At(0, 1), nullptr);

    const Reports expected{"SpyListenerRule 1,0", "SpyMatchRule 0,1"};
    EXPECT_EQ(rig.recorder.reports, expected);
    EXPECT_EQ(late.reports, expected);
    auto* listener = dynamic_cast<SpyListenerRule*>(manager.ActiveSystems()[0]);
    // The rule notes the match before its script makes the nested report, so its own order is
    // match first, while the outside listeners see the reverse.
    EXPECT_EQ(listener->heard, (std::vector{registry::TypeIdOf<SpyMatchRule>(), registry::TypeIdOf<SpyListenerRule>()}));
}

TEST(ResolutionManager, EmulationModeIsScopedAndCountingListenersIgnoreReports) {
    ResolutionRig rig(kHangingBoard);
    rig.script.active[registry::TypeIdOf<SpyTouchRule>()] = [](SpyRule& rule, auto& t, auto&) { rule.Report({t}); };
    auto& manager = rig.Build({"SpyTouchRule"}, {}, {});
    // Emulation mode is a static flag that does not stop the manager from raising reports, so a
    // listener that keeps score has to ask for it itself.
    struct Counter {
        int counted = 0;
        void On(registry::TypeId, const ResolvedEntities&) {
            if (!ResolutionSystemsManager::EmulationMode()) ++counted;
        }
    } counter;
    manager.SystemResolved().Subscribe(&counter, &Counter::On);

    ASSERT_FALSE(ResolutionSystemsManager::EmulationMode());
    {
        ResolutionSystemsManager::EmulationModeScope emulate;
        {
            // The flag is already true here, so closing this scope must bring back true and not
            // simply switch the mode off.
            ResolutionSystemsManager::EmulationModeScope inner(true);
            EXPECT_TRUE(ResolutionSystemsManager::EmulationMode());
        }
        EXPECT_TRUE(ResolutionSystemsManager::EmulationMode()) << "an inner scope restores the outer value";
        manager.TriggerRackResolution(rig.board.At(0, 1));
        {
            ResolutionSystemsManager::EmulationModeScope real(false);
            manager.TriggerRackResolution(rig.board.At(0, 1));
        }
        EXPECT_TRUE(ResolutionSystemsManager::EmulationMode());
    }
    EXPECT_FALSE(ResolutionSystemsManager::EmulationMode());
    manager.TriggerRackResolution(rig.board.At(0, 1));
    // Of the three passes, the one directly under emulate is not counted; the one under
    // real(false) and the one after all scopes have closed are.
    EXPECT_EQ(counter.counted, 2);
    EXPECT_EQ(rig.recorder.reports.size(), 3u) << "the manager still raises every report";
}

}  // namespace

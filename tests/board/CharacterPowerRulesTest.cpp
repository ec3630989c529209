// The game's character-power rules: the charge bar, the fairy, the fog, the hopper thief, and the
// colour names. Reports of the library rules they listen to are made by stand-in rules registered
// under those rules' names.
#include <gtest/gtest.h>

#include "MotionFixture.hpp"
#include "board/components/FogOfWarComponent.hpp"
#include "board/components/HopperThiefComponent.hpp"
#include "board/components/RepeaterComponent.hpp"
#include "board/components/qb/FairyPowerComponent.hpp"
#include "board/resolution/ResolutionSystemsManager.hpp"
#include "board/signals/GrulkPowerSignals.hpp"
#include "board/signals/LevelLoadedSignal.hpp"
#include "board/systems/qb/FairyPowerSystem.hpp"
#include "board/systems/qb/FogOfWarSystem.hpp"
#include "board/systems/qb/HopperThiefSystem.hpp"
#include "board/systems/qb/PowerChargerSystem.hpp"
#include "board/utils/qb/BubbleColorExtension.hpp"
#include "foundation/utils/RandomExtensions.hpp"
#include "platform/di/SignalBus.hpp"

namespace motiontest {
namespace {

namespace qbs = kq::qb::rack::systems;
using kq::lib::rack::components::CounterComponent;
using kq::lib::rack::components::FogOfWarComponent;
using kq::lib::rack::components::HopperThiefComponent;
using kq::lib::rack::components::RepeaterComponent;
using kq::qb::bubbleshooter::grulkpowers::GrulkPowerConfigUpdatedSignal;
using kq::qb::bubbleshooter::grulkpowers::GrulkPowerType;
using kq::qb::level::ChargesUpdateSignal;
using kq::qb::level::GrulkPowerExtraChargeBuySignal;
using kq::qb::level::PowerChargeDischargeSignal;
namespace registry = kq::lib::registry;

// Stand-ins carrying the classes of the library rules whose reports the power rules read.
struct ColorMatchStandIn {};
struct CounterStandIn {};
struct DropStandIn {};

// The rules look their sources up by class name, so binding these names to local types lets a test
// pose as one of the three sources without running it. The registry is a function-local static,
// built on the first call and shared by the rules below.
registry::ClassRegistry& StandInClasses() {
    static registry::ClassRegistry classes = [] {
        registry::ClassRegistry r;
        r.RegisterName<ColorMatchStandIn>("KQ.Lib.Rack.Systems.ColorMatchingSystem");
        r.RegisterName<CounterStandIn>("KQ.Lib.Rack.Systems.CounterSystem");
        r.RegisterName<DropStandIn>("KQ.Lib.Rack.Systems.DropEntitiesSystem");
        return r;
    }();
    return classes;
}
// Passed as the first argument of SystemResolvedHandler to say which system made the report; the
// same entities can count or be ignored depending on it.
const registry::TypeId kMatch = registry::TypeIdOf<ColorMatchStandIn>();
const registry::TypeId kCounter = registry::TypeIdOf<CounterStandIn>();
const registry::TypeId kDrop = registry::TypeIdOf<DropStandIn>();

// Both ends are included: from 0 to 3 gives four entities, in column order.
ResolvedEntities Row(const MotionBoard& board, int row, int from, int to) {
    ResolvedEntities entities;
    for (int column = from; column <= to; ++column) entities.push_back(board.At(column, row));
    return entities;
}

// The level bus with the power's signals declared, as the level context declares them.
struct PowerBus {
    // The rigs hold a PowerBus ahead of their rule. Members are built in declaration order, so the
    // signals are declared before the rule's constructor receives the bus.
    PowerBus() {
        bus.DeclareSignal<PowerChargeDischargeSignal>();
        bus.DeclareSignal<GrulkPowerExtraChargeBuySignal>();
        bus.DeclareSignal<kq::lib::rack::signals::LevelLoadedSignal>();
        bus.DeclareSignal<GrulkPowerConfigUpdatedSignal>();
        bus.DeclareSignal<ChargesUpdateSignal>();
    }
    di::SignalBus bus;
};

// The member order matters: the reference binds to the declared bus, the charger takes that
// reference, and the log takes the charger. The constructor body subscribes before it sends the
// configuration. Since the tests expect a pop as the first recorded entry, setting up the power
// must not send a ChargesUpdateSignal.
struct ChargerRig {
    ChargerRig() {
        bus.Subscribe<ChargesUpdateSignal>(this, &ChargerRig::OnCharges);
        bus.Fire<GrulkPowerConfigUpdatedSignal>(GrulkPowerType::Fairy, BubbleColor::Color3, 10);
    }
    void OnCharges(const ChargesUpdateSignal& s) {
        // Written as current,previous,maximum: "4,0,10" is a rise from 0 to 4 on a bar of 10.
        charges.push_back(std::to_string(s.CurrentCharge) + "," + std::to_string(s.PreviousCharge) + "," +
                          std::to_string(s.MaxCharge));
    }
    // One pass: the reports, then the cleanup step.
    void Pass(const std::vector<std::pair<registry::TypeId, ResolvedEntities>>& reports) {
        for (const auto& [type, entities] : reports) charger.SystemResolvedHandler(type, entities);
        charger.Trigger();
    }
    MotionBoard board{{"3 3 3 3 3 1", "3 3 3 1 1", "1 1 3 3 3 3"}};
    PowerBus declared;
    di::SignalBus& bus = declared.bus;
    qbs::PowerChargerSystem charger{bus, StandInClasses()};
    ReportLog log{charger};
    std::vector<std::string> charges;
};

TEST(PowerChargerSystem, PopsOfThePowerColourByMatchingRulesChargeTheBar) {
    ChargerRig rig;
    rig.Pass({{kMatch, Row(rig.board, 0, 0, 3)}});
    EXPECT_EQ(rig.charges, (std::vector<std::string>{"4,0,10"}));
    EXPECT_EQ(rig.log.reports, (std::vector<std::string>{" 0,0 1,0 2,0 3,0"}));
    // Another colour, and power-colour bubbles that only dropped: nothing.
    rig.Pass({{kMatch, Row(rig.board, 1, 3, 4)}});
    rig.Pass({{kDrop, Row(rig.board, 2, 2, 5)}});
    EXPECT_EQ(rig.charges.size(), 1u);
    EXPECT_EQ(rig.charger.Charge(), 4);
    // The same bubble reported twice counts once; the colour is read at cleanup.
    rig.board.At(0, 1)->GetComponent<kq::lib::rack::components::BubbleColorComponent>()->Color = BubbleColor::Color1;
    // Five entries name three bubbles. The one at (0,1) is now Color1, which leaves (1,1) and
    // (2,1), once each: 4 + 2 = 6.
    rig.Pass({{kMatch, Row(rig.board, 1, 0, 2)}, {kMatch, Row(rig.board, 1, 1, 2)}});
    EXPECT_EQ(rig.charges.back(), "6,4,10");
}

TEST(PowerChargerSystem, AFullBarStaysFullAndStillSignalsThenDischargesAndResets) {
    ChargerRig rig;
    // Three reports in one pass give one signal with their sum: 4 + 3 + 2 = 9.
    rig.Pass({{kMatch, Row(rig.board, 2, 2, 5)}, {kMatch, Row(rig.board, 1, 0, 2)}, {kMatch, Row(rig.board, 0, 0, 1)}});
    EXPECT_EQ(rig.charges.back(), "9,0,10");
    // Three more would make 12, but the bar stops at 10. The next pass can report the same bubbles
    // because duplicates are dropped only within a pass; with the bar already full it still
    // signals, with previous equal to current.
    rig.Pass({{kMatch, Row(rig.board, 0, 2, 4)}});
    rig.Pass({{kMatch, Row(rig.board, 0, 2, 4)}});
    EXPECT_EQ(rig.charges, (std::vector<std::string>{"9,0,10", "10,9,10", "10,10,10"}));
    EXPECT_EQ(rig.log.reports.size(), 3u);
    rig.bus.Fire<PowerChargeDischargeSignal>();
    EXPECT_EQ(rig.charges.back(), "0,10,10");
    rig.bus.Fire<GrulkPowerExtraChargeBuySignal>();
    EXPECT_EQ(rig.charges.back(), "10,0,10");
    // A level load empties the bar and the collection, without a signal.
    rig.charger.SystemResolvedHandler(kMatch, Row(rig.board, 0, 0, 3));
    rig.bus.Fire<kq::lib::rack::signals::LevelLoadedSignal>();
    EXPECT_EQ(rig.charger.Charge(), 0);
    // The four bubbles reported before the load would charge the bar here if they were still
    // collected; instead the signal count stays at 5.
    rig.charger.Trigger();
    EXPECT_EQ(rig.charges.back(), "10,0,10");
    EXPECT_EQ(rig.charges.size(), 5u);
}

TEST(PowerChargerSystem, InEmulationModeNothingIsCollectedSoNothingCharges) {
    ChargerRig rig;
    {
        // The mode lasts as long as this object, which is why it sits in its own block: the pass
        // after the closing brace runs outside emulation.
        kq::lib::rack::systems::ResolutionSystemsManager::EmulationModeScope emulation;
        rig.Pass({{kMatch, Row(rig.board, 0, 0, 3)}});
    }
    EXPECT_TRUE(rig.charges.empty());
    EXPECT_TRUE(rig.log.reports.empty());
    // Collection stopped, not the rule: the same report outside emulation charges.
    rig.Pass({{kMatch, Row(rig.board, 0, 0, 3)}});
    EXPECT_EQ(rig.charges, (std::vector<std::string>{"4,0,10"}));
}

struct FairyRig {
    explicit FairyRig(const std::vector<std::string>& picture) : board(picture) {
        bus.Fire<GrulkPowerConfigUpdatedSignal>(GrulkPowerType::Fairy, BubbleColor::Color3, 10);
        // Pops are drawn from the shared random source, so seeding it here makes a rig's picks
        // repeatable. Two rigs must not be used in turns, because building the second restarts the
        // sequence for both.
        kq::lib::RandomExtensions::SeedShared(11);
    }
    MotionBoard board;
    PowerBus declared;
    di::SignalBus& bus = declared.bus;
    qbs::FairyPowerSystem fairy{board.grid, bus, StandInClasses()};
    ReportLog log{fairy};
};

TEST(FairyPowerSystem, PopsThePowerColourFirstThenRandomOthersOncePerFairy) {
    // Two Color3 bubbles and five others on screen; the matched fairy at (0,0).
    FairyRig rig({"1 3 1 1 3", "2 2 1 .", ". . . . ."});
    const auto fairyBubble = rig.board.At(0, 0);
    fairyBubble->AddComponent<kq::qb::rack::components::FairyPowerComponent>();
    fairyBubble->AddComponent<RackResolutionComponent>();  // popped by the match
    rig.fairy.SystemResolvedHandler(kMatch, {fairyBubble});
    ASSERT_EQ(rig.log.reports.size(), 1u);
    const std::string popped = rig.log.reports[0];
    // rfind with position 0 tests a prefix. Both Color3 cells must come first, in either order,
    // and the trailing space requires another cell to follow.
    EXPECT_TRUE(popped.rfind(" 1,0 4,0 ", 0) == 0 || popped.rfind(" 4,0 1,0 ", 0) == 0) << popped;
    // Each cell is written as x,y and holds one comma, so three commas mean three pops: the two
    // Color3 bubbles and one of the five others.
    EXPECT_EQ(std::count(popped.begin(), popped.end(), ','), 3);
    // The same seed draws the same pops.
    FairyRig again({"1 3 1 1 3", "2 2 1 .", ". . . . ."});
    again.board.At(0, 0)->AddComponent<kq::qb::rack::components::FairyPowerComponent>();
    again.board.At(0, 0)->AddComponent<RackResolutionComponent>();
    again.fairy.SystemResolvedHandler(kMatch, {again.board.At(0, 0)});
    EXPECT_EQ(again.log.reports, rig.log.reports);
}

TEST(FairyPowerSystem, TwoFairiesInOneMatchRunTwiceAndOtherReportsDoNothing) {
    FairyRig rig({"1 3 1 1 3 2 2 1", "2 2 1 . . . .", ". . . . . . . ."});
    ResolvedEntities match;
    for (int column : {5, 6}) {
        auto fairy = rig.board.At(column, 0);
        fairy->AddComponent<kq::qb::rack::components::FairyPowerComponent>();
        fairy->AddComponent<RackResolutionComponent>();
        match.push_back(fairy);
    }
    // The same fairies are sent as a drop first, so the silence can only come from the report's
    // source.
    rig.fairy.SystemResolvedHandler(kDrop, match);
    EXPECT_TRUE(rig.log.reports.empty());
    rig.fairy.SystemResolvedHandler(kMatch, match);
    ASSERT_EQ(rig.log.reports.size(), 2u);
    EXPECT_EQ(rig.log.reports[0].rfind(" 1,0 4,0 ", 0) == 0 || rig.log.reports[0].rfind(" 4,0 1,0 ", 0) == 0, true);
    int popped = 0;
    for (const auto& entity : rig.board.grid.GetAllEntities()) popped += entity->HasComponent<RackResolutionComponent>();
    // Two fairies marked by the test plus two runs of three pops each, with no bubble popped
    // twice: 2 + 6 = 8.
    EXPECT_EQ(popped, 2 + 6);
    // With nothing left to pop the fairy still reports, an empty list.
    FairyRig empty({". . . .", ". . .", ". . . ."});
    empty.fairy.TriggerFairy();
    EXPECT_EQ(empty.log.reports, (std::vector<std::string>{""}));
}

TEST(FogOfWarSystem, LiftsTheFogAroundTheLandedBubbleAndAroundEveryMatchedBubble) {
    MotionBoard board({"1 2 2 1 1", "1 2 1 1", "1 1 1 1 1"});
    for (const auto& entity : board.grid.GetAllEntities()) entity->AddComponent<FogOfWarComponent>();
    qbs::FogOfWarSystem fog(board.grid, StandInClasses());
    ReportLog log(fog);
    // A chained trigger (with a source) reveals nothing; the landed bubble reveals its ring.
    fog.Trigger(board.At(1, 1), board.At(0, 0));
    EXPECT_TRUE(log.reports.empty());
    fog.Trigger(board.At(1, 1), nullptr);
    ASSERT_EQ(log.reports.size(), 1u);
    // Odd rows sit half a cell to the right, so (1,1) touches (1,0) and (2,0) above and (1,2) and
    // (2,2) below, besides its two row neighbours. The cell itself is not in the list and keeps
    // its fog, so it turns up in the next report.
    EXPECT_EQ(log.reports[0], " 1,2 2,2 2,1 2,0 1,0 0,1");
    // A match of (1,0) (2,0): the still fogged cells around them (the landed bubble among them),
    // once each, in one report.
    fog.SystemResolvedHandler(kMatch, {board.At(1, 0), board.At(2, 0)});
    // (1,1) touches both matched bubbles yet is listed once. (0,1) and (2,1) each touch one of
    // them, but lost their fog in the first report.
    EXPECT_EQ(log.reports.back(), " 1,1 0,0 3,0");
    EXPECT_TRUE(board.At(3, 1)->HasComponent<FogOfWarComponent>());
    fog.SystemResolvedHandler(kMatch, {board.At(2, 0)});
    EXPECT_EQ(log.reports.size(), 2u);  // nothing left to reveal there: no report
}

// Waking gives the thief a CounterComponent, and the rule acts when a counter report shows the
// count at the limit. The first report after waking has a count of 0, so a Count of 2 is reached
// in pass 2. With a repeater the count starts over, giving passes 4 and 6; without one the counter
// is removed, and the thief sleeps until a bubble lands beside it again.
TEST(HopperThiefSystem, AThiefWokenWithCountTwoActsTwoPassesLaterAndSleepsUnlessItRepeats) {
    for (const bool repeater : {false, true}) {
        MotionBoard board({"1 N 1 1 1", "1 1 1 1", ". . . . ."});
        const auto thief = board.At(1, 0);
        thief->AddComponent<HopperThiefComponent>()->Count = 2;
        if (repeater) thief->AddComponent<RepeaterComponent>();
        qbs::HopperThiefSystem system(board.grid, StandInClasses());
        ReportLog log(system);
        std::vector<int> actedInPass;
        // Pass 0 lands next to the thief; then a shot far away every pass. The stand-in counter rule
        // advances every counter by one per pass and reports the counting entities.
        for (int pass = 0; pass < 7; ++pass) {
            // The repeating thief gets a bubble beside it only in pass 0, so its later acts need
            // no new shot. The other thief gets a second one in pass 3, after it has gone back to
            // sleep.
            system.Trigger(pass == 0 || (!repeater && pass == 3) ? board.At(1, 1) : board.At(4, 0), nullptr);
            if (auto counter = thief->GetComponent<CounterComponent>()) {
                ++counter->Current;
                // Taken after the Trigger call because waking also makes a report; only a report
                // from the counter step counts as acting.
                const std::size_t before = log.reports.size();
                system.SystemResolvedHandler(kCounter, {thief});
                if (log.reports.size() > before) actedInPass.push_back(pass);
            }
        }
        if (repeater) {
            EXPECT_EQ(actedInPass, (std::vector<int>{2, 4, 6}));
            EXPECT_TRUE(thief->HasComponent<CounterComponent>());
        } else {
            // Woken again by the shot of pass 3, it acts in pass 5.
            EXPECT_EQ(actedInPass, (std::vector<int>{2, 5}));
            EXPECT_FALSE(thief->HasComponent<CounterComponent>());
        }
        EXPECT_EQ(log.reports.front(), " 1,0");
    }
}

TEST(HopperThiefSystem, ALimitOfZeroNeverActsAndMinusOneActsEveryPass) {
    for (const int count : {0, -1}) {
        MotionBoard board({"1 N 1", "1 1", ". . ."});
        const auto thief = board.At(1, 0);
        thief->AddComponent<HopperThiefComponent>()->Count = count;
        // Without it the thief would lose its counter after acting, as the test above shows, and
        // the loop below uses the counter in every pass without checking for null.
        thief->AddComponent<RepeaterComponent>();
        qbs::HopperThiefSystem system(board.grid, StandInClasses());
        ReportLog log(system);
        system.Trigger(board.At(0, 0), nullptr);
        ASSERT_EQ(log.reports.size(), 1u);  // woken
        for (int pass = 0; pass < 4; ++pass) {
            ++thief->GetComponent<CounterComponent>()->Current;
            system.SystemResolvedHandler(kCounter, {thief});
        }
        // Counts 0, 1, 2, 3: -1 acts at 1, 2, 3.
        EXPECT_EQ(log.reports.size(), count == 0 ? 1u : 4u) << count;
    }
}

TEST(BubbleColorExtension, NamesTheSixColoursAndNothingElse) {
    using Ext = kq::qb::rack::utils::BubbleColorExtension;
    const std::vector<std::pair<BubbleColor, std::string>> names = {
        {BubbleColor::Color1, "Blue"}, {BubbleColor::Color2, "Green"},  {BubbleColor::Color3, "Purple"},
        {BubbleColor::Color4, "Red"},  {BubbleColor::Color5, "Yellow"}, {BubbleColor::Color6, "Orange"},
    };
    for (const auto& [color, name] : names) {
        EXPECT_EQ(Ext::ConvertToRealColor(color), name);
        EXPECT_EQ(Ext::ConvertToBubbleColor(name), color);
    }
    for (const BubbleColor other : {BubbleColor::None, BubbleColor::Random, BubbleColor::Rainbow}) {
        EXPECT_EQ(Ext::ConvertToRealColor(other), "None");
    }
    // Matching is exact: case and spaces count, and the name of another enum value such as Rainbow
    // is refused. The text "None" and unknown text give the same answer, so a caller cannot tell
    // them apart.
    for (const char* text : {"blue", "BLUE", " Blue", "None", "", "Rainbow"}) {
        EXPECT_EQ(Ext::ConvertToBubbleColor(text), BubbleColor::None) << text;
    }
}

}  // namespace
}  // namespace motiontest

#include "board/resolution/ResolutionSystemRegistration.hpp"
#include "board/systems/RackSystemRegistration.hpp"
#include "board/systems/qb/QbRackSystemRegistration.hpp"

namespace motiontest {
namespace {

// Fills one empty registry from both registration functions, then looks up three library and four
// game rules by full name. Being named is not enough: the class must also be known as a resolution
// system.
TEST(BoardMotionRuleRegistration, EveryRuleIsNamedUnderItsLibraryOrGameNamespace) {
    registry::ClassRegistry classes;
    kq::lib::rack::systems::RegisterRackSystems(classes);
    qbs::RegisterQbRackSystems(classes);
    for (const char* name : {"KQ.Lib.Rack.Systems.RotatorSystem", "KQ.Lib.Rack.Systems.SpawnerSystem",
                             "KQ.Lib.Rack.Systems.EscortModeRowDestroySystem", "KQ.QB.Rack.Systems.PowerChargerSystem",
                             "KQ.QB.Rack.Systems.FairyPowerSystem", "KQ.QB.Rack.Systems.FogOfWarSystem",
                             "KQ.QB.Rack.Systems.HopperThiefSystem"}) {
        const auto type = classes.Resolve(name);
        ASSERT_TRUE(type.has_value()) << name;
        EXPECT_TRUE(kq::lib::rack::systems::IsRegisteredResolutionSystem(classes, *type)) << name;
    }
}

}  // namespace
}  // namespace motiontest

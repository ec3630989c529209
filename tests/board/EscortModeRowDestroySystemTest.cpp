// The escort row rule: the character's default cell, several rows dropped in one pass, and the stop.
#include <gtest/gtest.h>

#include "LevelBoardFixture.hpp"
#include "MotionFixture.hpp"
#include "board/systems/EscortModeRowDestroySystem.hpp"
#include "platform/di/SignalBus.hpp"

namespace motiontest {
namespace {

using kq::lib::rack::systems::EscortModeRowDestroySystem;
using kq::qb::level::EscortModeCharacterPositionChangedSignal;

struct EscortRig {
    EscortRig(const std::vector<std::string>& picture, int extraRows, const std::string& escort)
        : board(picture, extraRows) {
        bus.DeclareSignal<EscortModeCharacterPositionChangedSignal>();
        configs.data["KQ.QB.BubbleShooter.BubbleShooterConfiguration"] = R"({"rowsOnScreen": 6})";
        configs.data["KQ.QB.BubbleShooter.EscortModeConfiguration"] = escort;
        system = std::make_unique<EscortModeRowDestroySystem>(bus, board.grid, configs, boardtest::BoardClasses());
    }
    MotionBoard board;
    di::SignalBus bus;
    boardtest::FakeConfigurationSource configs;
    std::unique_ptr<EscortModeRowDestroySystem> system;
};

const std::vector<std::string> kFiveRows = {"1 1 1 1 1", "1 1 1 1", "1 1 1 1 1", "1 1 1 1", "1 1 1 1 1"};

TEST(EscortModeRowDestroySystem, DropsRowAfterRowFromTheBottomWhileTheRuleHolds) {
    // Rows 4 and 3 lie in [EndOfRackRowsOnScreen 3, RowsOnScreen 6): both drop in one pass, row 2 stays.
    EscortRig rig(kFiveRows, 1, R"({"endOfRackRowsOnScreen": 3, "maxHoleDepth": 2})");
    ReportLog log(*rig.system);
    rig.system->Trigger();
    EXPECT_EQ(log.reports, (std::vector<std::string>{" 0,4 1,4 2,4 3,4 4,4", " 0,3 1,3 2,3 3,3"}));
    EXPECT_TRUE(rig.board.At(0, 3)->HasComponent<RackResolutionComponent>());
    EXPECT_FALSE(rig.board.At(0, 2)->HasComponent<RackResolutionComponent>());
}

TEST(EscortModeRowDestroySystem, TheCharacterStartsBelowTheLowestRowUntilItsFirstMove) {
    EscortRig rig(kFiveRows, 2, R"({"endOfRackRowsOnScreen": 9, "maxHoleDepth": 9})");
    EXPECT_FALSE(rig.system->CharacterPosition().has_value());
    rig.system->Trigger();
    EXPECT_EQ(rig.system->CharacterPosition(), (Vector2Int{0, 5}));
    // A bubble lower down moves the lowest row, not the character.
    rig.board.grid.SetEntity(Vector2Int{0, 5}, Bubble());
    rig.system->Trigger();
    EXPECT_EQ(rig.system->CharacterPosition(), (Vector2Int{0, 5}));
    rig.bus.Fire<EscortModeCharacterPositionChangedSignal>(Vector2Int{3, 6});
    EXPECT_EQ(rig.system->CharacterPosition(), (Vector2Int{3, 6}));
}

TEST(EscortModeRowDestroySystem, StopsWhenTheChosenRowHoldsNothingStanding) {
    // Nothing stops the fill, so the deepest row is 0, which the rule accepts; it holds only a
    // resolved bubble, so nothing drops and nothing is reported.
    EscortRig rig({"X . . . .", ". . . .", ". . . . ."}, 1, R"({"endOfRackRowsOnScreen": 0, "maxHoleDepth": 0})");
    ReportLog log(*rig.system);
    int row = -1;
    EXPECT_TRUE(rig.system->GetRowToDrop(rig.board.grid.CurrentLowestRow(), row));
    EXPECT_EQ(row, 0);
    rig.system->Trigger();
    EXPECT_TRUE(log.reports.empty());
}

TEST(EscortModeRowDestroySystem, ADeepEnoughHoleReachingTheCharacterDropsTheRowBelowIt) {
    // End rows 5 keep the first branch out. Column 0 is open from row 4 up to row 1 and the open
    // space reaches the cell below the lowest row, so the hole is 4 - 1 = 3 deep: enough for a
    // MaxHoleDepth of 3; open only up to row 3 (1 deep) it is not.
    EscortRig rig({"1 1 1 1 1", ". 1 1 1", ". 1 1 1 1", ". 1 1 1", ". 1 1 1 1"}, 1,
                  R"({"endOfRackRowsOnScreen": 5, "maxHoleDepth": 3})");
    int row = -1;
    EXPECT_TRUE(rig.system->GetRowToDrop(rig.board.grid.CurrentLowestRow(), row));
    EXPECT_EQ(row, 4);
    EscortRig shallow({"1 1 1 1 1", "1 1 1 1", "1 1 1 1 1", ". 1 1 1", ". 1 1 1 1"}, 1,
                      R"({"endOfRackRowsOnScreen": 5, "maxHoleDepth": 3})");
    EXPECT_FALSE(shallow.system->GetRowToDrop(shallow.board.grid.CurrentLowestRow(), row));
}

}  // namespace
}  // namespace motiontest

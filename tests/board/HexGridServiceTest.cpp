/*
 * Checks a hexagonal grid service from creation through cell access, snapshots, coordinate
 * conversion and change counting. Configuration supplies the column count and cell size,
 * CreateHexGrid builds the model in the active slot, and cell reads and writes go through that
 * slot. Conversion also depends on RackAnchors::RackPosition, a static outside the service, so
 * tests that convert set it first and the fixture resets it afterwards.
 */
#include "board/grid/HexGridService.hpp"

#include <gtest/gtest.h>

#include "BoardFixture.hpp"
#include "board/RackAnchors.hpp"

namespace {

using boardtest::Board;
using boardtest::Bubble;
using boardtest::Configuration;
using engine::Vector2Int;
using engine::Vector3;
using kq::lib::rack::HexGridService;
using kq::lib::rack::RackAnchors;

class HexGridServiceTest : public ::testing::Test {
protected:
    // RackPosition is static and outlives a test; without the reset, a position set here would
    // shift the conversions of a later test in the same process.
    void TearDown() override { RackAnchors::RackPosition = {}; }
};

TEST_F(HexGridServiceTest, GridSizeComesFromTheConfiguration) {
    auto configuration = Configuration(11);
    configuration.maxAdditionalRows = 4;
    HexGridService service(configuration);
    // Until CreateHexGrid runs there is no model, so reads answer 0 or null and a write is dropped
    // with null instead of failing.
    EXPECT_EQ(service.CurrentLowestRow(), 0);
    EXPECT_EQ(service.GetHexGridModel(), nullptr);
    EXPECT_EQ(service.GetEntity(Vector2Int{0, 0}), nullptr);
    EXPECT_EQ(service.SetEntity(Vector2Int{0, 0}, Bubble()), nullptr);
    service.ClearGrid();  // nothing to clear, nothing breaks

    service.CreateHexGrid(20);
    // 20 requested rows and 4 additional ones make 24, and the grid holds one more than that, so
    // 24 is the last valid row index.
    EXPECT_EQ(service.Rows(), 25);
    EXPECT_EQ(service.Columns(), 11);
    EXPECT_TRUE(service.GetHexGridModel()->IsInBounds(0, 24)) << "the additional rows are ordinary rows";
}

TEST_F(HexGridServiceTest, SlotsAndSnapshots) {
    Board board(4, 4, 2);
    HexGridService& service = board.service;
    const auto snapshot = service.GetSnapshot();
    ASSERT_NE(snapshot, nullptr);

    // Switching slots only changes which model is looked at; slot 0 keeps its bubbles and reports
    // its lowest row, 1, again on return.
    service.SetActiveHexGridModelIndex(1);
    EXPECT_EQ(service.GetHexGridModel(), nullptr) << "the other slot stays empty";
    EXPECT_EQ(service.CurrentLowestRow(), 0);
    service.SetActiveHexGridModelIndex(0);
    EXPECT_EQ(service.CurrentLowestRow(), 1);

    const auto original = service.GetEntity(Vector2Int{0, 0});
    service.ClearGrid();
    EXPECT_EQ(service.GetEntity(Vector2Int{0, 0}), nullptr);
    // The second round restores after the first restored board has lost a cell, which shows that
    // one snapshot can be used repeatedly.
    for (int round = 0; round < 2; ++round) {
        service.RestoreSnapshot(*snapshot);
        const auto restored = service.GetEntity(Vector2Int{0, 0});
        ASSERT_NE(restored, nullptr);
        EXPECT_NE(restored, original);
        EXPECT_EQ(service.CurrentLowestRow(), 1);
        service.ClearCoordinate(Vector2Int{0, 0});
        EXPECT_NE(snapshot->Get(0, 0), nullptr) << "restoring hands out copies; the snapshot is untouched";
    }
}

TEST_F(HexGridServiceTest, EveryCellRoundTripsThroughWorldCoordinates) {
    struct Case {
        Vector3 rackPosition;
        engine::Vector2 cellSize;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f}},
        {{-4.7f, 12.3f, 0.0f}, {0.93f, 0.81f}},
        {{-5.0f, 30.125f, 2.0f}, {1.0f, 0.866f}},
    };
    for (const Case& c : cases) {
        auto configuration = Configuration(11);
        configuration.hexCellSize = c.cellSize;
        HexGridService service(configuration);
        service.CreateHexGrid(29);
        RackAnchors::RackPosition = c.rackPosition;
        for (int row = 0; row < service.Rows(); ++row) {
            // Odd rows are one cell shorter, so with 11 columns the loop ends at column 9 there
            // instead of 10.
            for (int column = 0; column < service.Columns() - row % 2; ++column) {
                const Vector3 world = service.ConvertOffsetToWorldCoordinates({column, row});
                ASSERT_EQ(service.ConvertWorldToOffsetCoordinates(world), Vector2Int(column, row))
                    << "cell " << column << "," << row << " size " << c.cellSize.x << "x" << c.cellSize.y;
            }
        }
    }
}

TEST_F(HexGridServiceTest, WorldPositionsAndHalfwayPointsRoundToEven) {
    auto configuration = Configuration(11);
    // With this size rows lie 0.75 apart and the tested halfway points are exact in binary
    // floating point, so they are true ties and not values nudged to one side.
    configuration.hexCellSize = {1.0f, 1.0f};
    HexGridService service(configuration);
    service.CreateHexGrid(9);
    RackAnchors::RackPosition = {2.0f, 5.0f, 1.0f};

    EXPECT_EQ(service.ConvertOffsetToWorldCoordinates({0, 0}), Vector3(2.0f, 5.0f, 1.0f));
    // Odd rows shift right by half a cell: x = 2 + 3 + 0.5 and y = 5 - 0.75. The z comes from the
    // rack.
    EXPECT_EQ(service.ConvertOffsetToWorldCoordinates({3, 1}), Vector3(5.5f, 4.25f, 1.0f));
    EXPECT_EQ(service.ConvertOffsetToWorldCoordinates({0, 4}), Vector3(2.0f, 2.0f, 1.0f));

    // Rows are 0.75 apart: -0.375 is halfway between rows 0 and 1, -1.125 between rows 1 and 2.
    EXPECT_EQ(service.ConvertWorldToOffsetCoordinates({2.0f, 5.0f - 0.375f, 0.0f}).y, 0);
    EXPECT_EQ(service.ConvertWorldToOffsetCoordinates({2.0f, 5.0f - 1.125f, 0.0f}).y, 2);
    // Halfway between columns 0 and 1 of an even row goes to 0, between 1 and 2 to 2.
    EXPECT_EQ(service.ConvertWorldToOffsetCoordinates({2.5f, 5.0f, 0.0f}), Vector2Int(0, 0));
    EXPECT_EQ(service.ConvertWorldToOffsetCoordinates({3.5f, 5.0f, 0.0f}), Vector2Int(2, 0));
    // Outside the board the cell is returned as computed.
    EXPECT_EQ(service.ConvertWorldToOffsetCoordinates({-1.0f, 6.5f, 0.0f}), Vector2Int(-3, -2));
}

TEST_F(HexGridServiceTest, RackDimensionsPlaceTheBoardWithoutViews) {
    auto configuration = Configuration(11, 10);
    configuration.hexCellSize = {1.0f, 0.8f};
    configuration.gameplayFieldSize = {9.0f, 16.0f};
    // 30 grid rows: width 11, height 0.8 * 0.75 * 29.
    const auto dimensions = RackAnchors::PlaceRack(configuration, 11, 30);
    EXPECT_FLOAT_EQ(dimensions.RackWidth, 11.0f);
    EXPECT_FLOAT_EQ(dimensions.RackHeight, 17.4f);
    // The rack position is the centre of cell (0,0): column 0 at -5 and column 10 at 5 centre the
    // board on x = 0.
    EXPECT_FLOAT_EQ(dimensions.RackPosition.x, -5.0f);
    // Ten rows of 0.6 make up the 6.0 and half a cell height the 0.4, which gives y = 27.
    EXPECT_FLOAT_EQ(dimensions.RackPosition.y, 17.4f + 16.0f - 6.0f - 0.4f);
    EXPECT_EQ(RackAnchors::RackPosition, dimensions.RackPosition);
    // The lowest row of the board sits rowsOnScreen rows below the field's top.
    EXPECT_FLOAT_EQ(dimensions.RackPosition.y - dimensions.RackHeight, 16.0f - 6.0f - 0.4f);

    // A board shorter than the screen is as high as the screen.
    EXPECT_FLOAT_EQ(RackAnchors::CalculateRackDimensions(configuration, 11, 4).RackHeight, 0.8f * 0.75f * 9.0f);
}

}  // namespace

namespace {

// The change count moves on every cell write and on every swap of the active model, and stays put
// for reads and for out-of-bounds writes.
TEST(HexGridServiceChangeCount, MovesOnWritesAndModelSwapsOnly) {
    Board board(5, 4, 1);
    HexGridService& grid = board.service;
    const std::uint64_t start = grid.ChangeCount();
    // Zero is what a slot without a model reports, so a board in place has to start at another
    // value.
    EXPECT_NE(start, 0u);

    (void)grid.GetEntity(Vector2Int{0, 0});
    EXPECT_EQ(grid.ChangeCount(), start);
    EXPECT_EQ(grid.SetEntity(Vector2Int{9, 9}, Bubble()), nullptr);
    EXPECT_EQ(grid.ChangeCount(), start);

    grid.SetEntity(Vector2Int{0, 1}, Bubble());
    const std::uint64_t afterSet = grid.ChangeCount();
    EXPECT_NE(afterSet, start);
    grid.ClearCoordinate(Vector2Int{0, 1});
    const std::uint64_t afterClear = grid.ChangeCount();
    EXPECT_NE(afterClear, afterSet);

    const auto snapshot = grid.GetSnapshot();
    grid.RestoreSnapshot(*snapshot);
    const std::uint64_t afterRestore = grid.ChangeCount();
    EXPECT_NE(afterRestore, afterClear);

    grid.SetActiveHexGridModelIndex(1);
    EXPECT_EQ(grid.ChangeCount(), 0u);  // the second slot holds no model
    grid.SetActiveHexGridModelIndex(0);
    // The count stays with the slot's model, so leaving and returning does not move it.
    EXPECT_EQ(grid.ChangeCount(), afterRestore);
}

}  // namespace

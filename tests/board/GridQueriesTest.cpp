/*
 * Pins down which cells the board's grid queries return, in what order, and when they read the
 * grid. Tests build a small board of full rows, change single cells, and turn query results into
 * offset cells with Cells so that order can be compared. The neighbour queries are checked against
 * literal rings and against each other; the row queries are checked for clamping and direction.
 * Several tests change the board between making a query and reading it, or in the middle of a
 * walk, because the sequences are lazy and callers see cells as they are when reached.
 */
#include <gtest/gtest.h>

#include "BoardFixture.hpp"
#include "board/components/BubbleColorComponent.hpp"
#include "board/grid/HexGridUtils.hpp"

namespace {

using boardtest::Board;
using boardtest::Bubble;
using boardtest::Cells;
using engine::Vector2Int;
using engine::Vector3Int;
using kq::lib::rack::BubbleColor;
using kq::lib::rack::HexCellEntityPtr;
using kq::lib::rack::HexGridUtils;
using kq::lib::rack::components::BubbleColorComponent;
using Cells_t = std::vector<Vector2Int>;

// Takes column before row, like Vector2Int. It lets a test ask the same question through the cube
// overloads and the offset overloads.
Vector3Int Cube(int column, int row) { return HexGridUtils::ConvertToCubeCoordinates({column, row}); }

TEST(GridQueries, DirectNeighboursFollowTheOffsetTable) {
    Board board(11, 8, 8);
    // At the corner only right and lower-right survive: row 0 is even, so its lower-left neighbour
    // would be column -1.
    EXPECT_EQ(Cells(board.service.GetNeighbouringEntities(Vector2Int{0, 0})), (Cells_t{{1, 0}, {0, 1}}));
    // The order is right, upper-right, upper-left, left, lower-left, lower-right. Row 3 is odd and
    // sits half a cell to the right, so its upper neighbours are columns 4 and 5, not 3 and 4.
    EXPECT_EQ(Cells(board.service.GetNeighbouringEntities(Vector2Int{4, 3})),
              (Cells_t{{5, 3}, {5, 2}, {4, 2}, {3, 3}, {4, 4}, {5, 4}}));
    EXPECT_EQ(Cells(board.service.GetNeighbouringEntities(Cube(4, 3))),
              Cells(board.service.GetNeighbouringEntities(Vector2Int{4, 3})));
}

TEST(GridQueries, RadiusIsRingsOutwardsStartingLowerLeft) {
    Board board(11, 8, 8);
    // The ring walk has a different order from the direct neighbours above: it starts lower-left
    // and goes through lower-right, right, upper-right and upper-left to left.
    const Cells_t ring1{{3, 3}, {4, 3}, {5, 2}, {4, 1}, {3, 1}, {3, 2}};
    EXPECT_EQ(Cells(board.service.GetNeighboursWithinRadius(Vector2Int{4, 2}, 1)), ring1);
    EXPECT_TRUE(Cells(board.service.GetNeighboursWithinRadius(Vector2Int{4, 2}, 0)).empty());

    const Cells_t radius2 = Cells(board.service.GetNeighboursWithinRadius(Vector2Int{4, 2}, 2));
    // Ring 1 has 6 cells and ring 2 has 12, so a radius of 2 gives 18 when no cell falls off the
    // board.
    ASSERT_EQ(radius2.size(), 18u);
    EXPECT_EQ(Cells_t(radius2.begin(), radius2.begin() + 6), ring1);
    // The outer ring starts two lower-left steps from the centre: (4,2) to (3,3) to (3,4). It then
    // turns the same way as ring 1.
    const Cells_t ring2{{3, 4}, {4, 4}, {5, 4}, {5, 3}, {6, 2}, {5, 1}, {5, 0}, {4, 0}, {3, 0}, {2, 1}, {2, 2}, {2, 3}};
    EXPECT_EQ(Cells_t(radius2.begin() + 6, radius2.end()), ring2);
    for (const Vector2Int& cell : radius2) {
        EXPECT_NE(cell, Vector2Int(4, 2)) << "the centre is never part of a radius";
    }

    // The coordinate forms walk the same cells in the same order, empty or not.
    EXPECT_EQ(Cells(board.service.GetNeighboursOffsetCoords(Vector2Int{4, 2}, 2, false)), radius2);
    EXPECT_EQ(Cells(board.service.GetNeighboursCubeCoords(Cube(4, 2), 2, false)), radius2);
    EXPECT_EQ(Cells(board.service.GetNeighboursInRing(Cube(4, 2), 2)), ring2);
    EXPECT_EQ(Cells(board.service.GetNeighboursOffsetCoordsInRing(Cube(4, 2), 1, false)), ring1);
}

TEST(GridQueries, RingsSkipOutOfBoundsAndOccupiedCellsButKeepTheirOrder) {
    // Rows 0..1 full, rows 2..4 empty; around (0, 1) the ring leaves the board on the left and top.
    Board board(6, 5, 2);
    // An occupied cell below the full rows, so the empty-only form must skip something inside ring
    // 2 and not just the rows at the top.
    board.service.SetEntity(Vector2Int{1, 3}, Bubble());
    const Cells_t all = Cells(board.service.GetNeighboursOffsetCoords(Vector2Int{0, 1}, 2, false));
    const Cells_t empty = Cells(board.service.GetNeighboursOffsetCoords(Vector2Int{0, 1}, 2, true));
    // Ring 1 loses only (-1,1). Ring 2 keeps 5 of its 12 cells, from (0,3) to (2,0); the others
    // have a negative row or column.
    EXPECT_EQ(all, (Cells_t{{0, 2}, {1, 2}, {1, 1}, {1, 0}, {0, 0}, {0, 3}, {1, 3}, {2, 2}, {2, 1}, {2, 0}}));
    // Filtering the full walk through GetEntity shows that the empty-only form is the same walk
    // with cells left out. The literal list below then guards against both forms being wrong
    // together.
    Cells_t expected;
    for (const Vector2Int& cell : all) {
        if (!board.service.GetEntity(cell)) {
            expected.push_back(cell);
        }
    }
    EXPECT_EQ(empty, expected);
    EXPECT_EQ(empty, (Cells_t{{0, 2}, {1, 2}, {0, 3}, {2, 2}}));
    EXPECT_EQ(Cells(board.service.GetNeighboursCubeCoords(Vector2Int{0, 1}, 2, true)), empty);
}

TEST(GridQueries, RadiusOneFormsMatchTheRingWalkAtEveryCellAndEdge) {
    // Rows 0..1 full, one bubble lower down and one hole, so the edges, the holes and the bottom all
    // appear around some centre; the radius-1 forms take their own table, the ring walk does not.
    Board board(6, 5, 2);
    board.service.SetEntity(Vector2Int{1, 3}, Bubble());
    board.service.ClearCoordinate(Vector2Int{2, 0});
    // Both loops start at -1 and run past the last row and column, so centres off the board are
    // compared too. A centre there may still have neighbours on it.
    for (int row = -1; row <= 5; ++row) {
        for (int column = -1; column <= 6; ++column) {
            const Vector3Int centre = Cube(column, row);
            SCOPED_TRACE(testing::Message() << "centre " << column << "," << row);
            const Cells_t ring = Cells(board.service.GetNeighboursOffsetCoordsInRing(centre, 1, false));
            const Cells_t emptyRing = Cells(board.service.GetNeighboursOffsetCoordsInRing(centre, 1, true));
            EXPECT_EQ(Cells(board.service.GetNeighboursWithinRadius(centre, 1)),
                      Cells(board.service.GetNeighboursInRing(centre, 1)));
            EXPECT_EQ(Cells(board.service.GetNeighboursWithinRadius(Vector2Int{column, row}, 1)),
                      Cells(board.service.GetNeighboursInRing(centre, 1)));
            EXPECT_EQ(Cells(board.service.GetNeighboursOffsetCoords(centre, 1, false)), ring);
            EXPECT_EQ(Cells(board.service.GetNeighboursOffsetCoords(centre, 1, true)), emptyRing);
            EXPECT_EQ(Cells(board.service.GetNeighboursCubeCoords(centre, 1, false)), ring);
            EXPECT_EQ(Cells(board.service.GetNeighboursCubeCoords(Vector2Int{column, row}, 1, true)), emptyRing);
        }
    }
}

TEST(GridQueries, EmptyOnlyRingIsReadCellByCell) {
    Board board(6, 5, 0);
    board.service.SetEntity(Vector2Int{2, 0}, Bubble());  // keeps the grid non-empty above the walk
    Cells_t seen;
    // The range is evaluated lazily, so the emptiness test for a cell runs when the loop advances
    // to it, not when the query is made.
    for (const Vector2Int& cell : board.service.GetNeighboursOffsetCoords(Vector2Int{2, 2}, 1, true)) {
        seen.push_back(cell);
        if (seen.size() == 1) {
            board.service.SetEntity(Vector2Int{3, 2}, Bubble());  // fills a cell the ring has not reached
        }
    }
    // The full ring would have (3,2) third. It was filled after the first step, so it is skipped
    // and five of the six cells remain.
    EXPECT_EQ(seen, (Cells_t{{1, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 2}}));
}

TEST(GridQueries, OnScreenRowsEndAtTheLowestRowAndNeverGoAboveRowZero) {
    Board board(5, 12, 4, 10);  // rows 0..3 full: CurrentLowestRow 3
    board.service.ClearCoordinate(Vector2Int{1, 2});
    ASSERT_EQ(board.service.CurrentLowestRow(), 3);
    const Cells_t entities = Cells(board.service.GetAllEntitiesOnScreen());
    // Odd rows have one cell fewer than even ones, hence 5, 4, 5, 4, less the cleared (1,2). With
    // ten rows on screen the first would be 3 - 10 + 1 = -6, which is clamped to 0.
    EXPECT_EQ(entities.size(), 5u + 4u + 5u + 4u - 1u);
    EXPECT_EQ(entities.front(), Vector2Int(0, 0));
    EXPECT_EQ(entities.back(), Vector2Int(3, 3));
    EXPECT_EQ(Cells(board.service.GetAllOffsetCoordsOnScreen(true)), (Cells_t{{1, 2}}));
    EXPECT_EQ(Cells(board.service.GetAllCubeCoordsOnScreen(true)), (Cells_t{{1, 2}}));
    EXPECT_EQ(Cells(board.service.GetAllOffsetCoordsBetweenRows(-3, 0, false)),
              (Cells_t{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));

    // Twelve rows deep with ten on screen: rows 2..11.
    for (int row = 4; row < 12; ++row) {
        // One bubble per row is enough to move the lowest row to 11, so the screen now starts at
        // 11 - 10 + 1 = 2.
        board.service.SetEntity(Vector2Int{0, row}, Bubble());
    }
    const Cells_t deep = Cells(board.service.GetAllEntitiesOnScreen());
    EXPECT_EQ(deep.front(), Vector2Int(0, 2));
    EXPECT_EQ(deep.back(), Vector2Int(0, 11));
    // Only the rows are reversed. Within a row the walk still goes left to right, which is why the
    // last entity is (4,2) and not (0,2).
    const Cells_t bottomUp = Cells(board.service.GetAllEntitiesOnScreenFromBottomUp());
    EXPECT_EQ(bottomUp.front(), Vector2Int(0, 11));
    EXPECT_EQ(bottomUp.back(), Vector2Int(4, 2));
}

TEST(GridQueries, RowRangesTopDownAndBottomUp) {
    Board board(3, 6, 3);  // rows 0..2
    EXPECT_EQ(Cells(board.service.GetAllEntitiesFromRow(0, 0, {})), (Cells_t{{0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(Cells(board.service.GetAllEntitiesFromBottomUp(0, {})),
              (Cells_t{{0, 2}, {1, 2}, {2, 2}, {0, 1}, {1, 1}, {0, 0}, {1, 0}, {2, 0}}));
    EXPECT_EQ(Cells(board.service.GetAllEntitiesFromRow(1)), (Cells_t{{0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}}));
    EXPECT_EQ(Cells(board.service.GetAllEntitiesFromRow(2, 9, {})), (Cells_t{{0, 2}, {1, 2}, {2, 2}}))
        << "a range never goes below the lowest row";
    // A first row below the last row gives an empty range; the bounds are not swapped.
    EXPECT_TRUE(Cells(board.service.GetAllEntitiesFromRow(2, 1, {})).empty());
    EXPECT_EQ(Cells(board.service.GetAllCubeCoordsFromRow(2, false)), (Cells_t{{0, 2}, {1, 2}, {2, 2}}));
    EXPECT_EQ(Cells(board.service.GetAllCubeCoordsBetweenRows(1, 1, false)), (Cells_t{{0, 1}, {1, 1}}));
}

TEST(GridQueries, ClearingEachCellWhileIteratingVisitsEveryEntityOnce) {
    Board board(11, 6, 5);
    const std::size_t total = Cells(board.service.GetAllEntities()).size();
    std::vector<HexCellEntityPtr> seen;
    for (const HexCellEntityPtr& entity : board.service.GetAllEntities()) {
        seen.push_back(entity);
        // Clearing the current cell must neither end the walk nor make it skip a neighbour. The
        // entity is kept in seen, so it outlives its removal from the grid.
        EXPECT_TRUE(board.service.ClearCoordinate(entity->OffsetPosition()));
    }
    EXPECT_EQ(seen.size(), total);
    EXPECT_EQ(seen.size(), 11u * 3u + 10u * 2u);
    // An empty grid also reports 0 as its lowest row, so that value alone does not tell an empty
    // board from one with only row 0 filled.
    EXPECT_EQ(board.service.CurrentLowestRow(), 0);
    EXPECT_TRUE(Cells(board.service.GetAllEntities()).empty());
}

TEST(GridQueries, PredicateIsAskedWhenTheCellIsReached) {
    Board board(4, 3, 1);  // row 0: four Color1 bubbles
    int calls = 0;
    auto isColor1 = [&calls](const HexCellEntityPtr& entity) {
        ++calls;
        return entity->GetComponent<BubbleColorComponent>()->Color == BubbleColor::Color1;
    };
    auto sequence = board.service.GetAllEntities(isColor1);
    EXPECT_EQ(calls, 0) << "nothing is read before the first advance";
    Cells_t seen;
    for (const HexCellEntityPtr& entity : sequence) {
        seen.push_back(entity->OffsetPosition());
        // Work on the first cell turns its right-hand neighbour into another colour.
        if (seen.size() == 1) {
            board.service.GetEntity(Vector2Int{1, 0})->GetComponent<BubbleColorComponent>()->Color =
                BubbleColor::Color2;
        }
    }
    // (1,0) was Color1 when the query was made but Color2 when it was reached, so it is rejected.
    // The predicate still ran once for it, giving four calls for three results.
    EXPECT_EQ(seen, (Cells_t{{0, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(calls, 4);
}

TEST(GridQueries, ShortFormsFixRowsAtTheQueryFullFormsAtTheFirstAdvance) {
    Board board(3, 6, 2);  // rows 0..1
    auto shortForm = board.service.GetAllEntities();                  // rows 0..1, fixed now
    auto fullForm = board.service.GetAllEntitiesFromRow(0, 99, {});   // last row fixed when first advanced
    auto bottomUp = board.service.GetAllEntitiesFromBottomUp(2, {});  // first row fixed when first advanced
    auto fromRow = board.service.GetAllOffsetCoordsFromRow(0, true);  // rows 0..1, fixed now
    // The board deepens from row 1 to row 3 after the four queries were made and before any was
    // read, which is what separates the two kinds.
    board.service.SetEntity(Vector2Int{0, 3}, Bubble());
    board.service.SetEntity(Vector2Int{0, 2}, Bubble());

    EXPECT_EQ(Cells(shortForm).back(), Vector2Int(1, 1));
    EXPECT_EQ(Cells(fullForm).back(), Vector2Int(0, 3));
    // At the query the lowest row was 1, above the requested row 2, so an early bound would have
    // given nothing.
    EXPECT_EQ(Cells(bottomUp), (Cells_t{{0, 3}, {0, 2}}));
    EXPECT_TRUE(Cells(fromRow).empty()) << "rows 2 and 3 are beyond the rows fixed at the query";

    // Once the walk has started, a deeper board does not extend it.
    auto walk = board.service.GetAllEntitiesFromRow(0, 99, {});
    Cells_t seen;
    for (const HexCellEntityPtr& entity : walk) {
        seen.push_back(entity->OffsetPosition());
        if (seen.size() == 1) {
            board.service.SetEntity(Vector2Int{1, 5}, Bubble());
        }
    }
    // The walk fixed its last row at 3 on the first advance, so the bubble added in row 5 is not
    // visited.
    EXPECT_EQ(seen.back(), Vector2Int(0, 3));
}

TEST(GridQueries, EntitiesByOffsetsKeepTheirOrderRepeatAndSkipOutside) {
    Board board(5, 4, 4);
    // Index 3 is the left neighbour and index 0 the right one. The left offset is given twice to
    // show that duplicates are kept, and {-5, 0, 5} lands outside the board and is dropped without
    // leaving a gap.
    const std::vector<Vector3Int> offsets{HexGridUtils::NEIGHBOUR_OFFSETS[3], HexGridUtils::NEIGHBOUR_OFFSETS[3],
                                          {-5, 0, 5}, HexGridUtils::NEIGHBOUR_OFFSETS[0]};
    EXPECT_EQ(Cells(board.service.GetAllEntitiesByOffsets(Cube(1, 0), offsets)), (Cells_t{{0, 0}, {0, 0}, {2, 0}}));
    EXPECT_TRUE(Cells(board.service.GetAllEntitiesByOffsets(Cube(1, 0), offsets, [](const HexCellEntityPtr&) {
                    return false;
                })).empty());
}

}  // namespace

// The lazy grid queries of HexGridService. Each coroutine reads the grid only as it is advanced; the
// wrappers that are not coroutines fix their arguments when the query is made.
#include <algorithm>
#include <type_traits>

#include "board/grid/HexGridService.hpp"
#include "board/grid/HexGridUtils.hpp"

namespace kq::lib::rack {
namespace {

// The predicate is tested before it is called because calling an empty std::function throws; an
// empty one accepts everything. The walks below check the entity for null first, so a predicate is
// never handed an empty cell.
bool Accepts(const IGridManager::EntityPredicate& predicate, const HexCellEntityPtr& entity) {
    return !predicate || predicate(entity);
}

}  // namespace

// --- coordinate conversions of whole sequences ---

IGridManager::Sequence<engine::Vector2Int> HexGridService::ToOffsets(Sequence<engine::Vector3Int> cubes) {
    // The source sequence is a by-value parameter, so it moves into this coroutine's frame and
    // lives as long as the result. One coordinate is pulled per advance, which keeps the source's
    // lazy reads and its order.
    for (const engine::Vector3Int& cube : cubes) {
        // Cube (2, -4, 2) becomes column 2 + (2 - 0) / 2 = 3, row 2.
        co_yield HexGridUtils::ConvertToOffsetCoordinates(cube);
    }
}

IGridManager::Sequence<engine::Vector3Int> HexGridService::ToCubes(Sequence<engine::Vector2Int> offsets) {
    for (const engine::Vector2Int& offset : offsets) {
        // Offset (3, 1) is in an odd row: x = 3 - (1 - 1) / 2 = 3, z = 1 and y = -3 - 1 = -4.
        co_yield HexGridUtils::ConvertToCubeCoordinates(offset);
    }
}

// --- rings and radii ---

IGridManager::Sequence<engine::Vector3Int> HexGridService::GetNeighboursCubeCoordsInRing(engine::Vector3Int center,
                                                                                         int radius,
                                                                                         bool onlyEmptyPositions) const {
    // A radius of 0 or less gives an empty sequence; the centre is not offered as a ring of its
    // own.
    if (radius <= 0) {
        co_return;
    }
    // The walk starts at the lower-left corner. The six directions add up to zero, so taking
    // radius steps along each closes the ring there: radius 2 starts at centre + (-2, 0, +2) and
    // visits 2 * 6 = 12 cells.
    engine::Vector3Int cell = center + HexGridUtils::NEIGHBOUR_OFFSETS[4] * radius;
    for (const engine::Vector3Int& direction : HexGridUtils::NEIGHBOUR_OFFSETS) {
        for (int step = 0; step < radius; ++step) {
            // Bounds come first, since a null entity alone does not tell an empty cell from one
            // off the grid. The test runs when the walk arrives, so a cell the caller filled in
            // the meantime is skipped.
            if (IsInBounds(cell) && (!onlyEmptyPositions || GetEntity(cell) == nullptr)) {
                co_yield cell;
            }
            // The step is taken even when the cell was not offered; otherwise a ring partly off
            // the grid would lose its shape and miss its later cells.
            cell = cell + direction;
        }
    }
}

// A plain wrapper: the ring sequence is made here but reads no cell until the result is first
// advanced. It keeps a pointer to this service, which must outlive it.
IGridManager::Sequence<engine::Vector2Int> HexGridService::GetNeighboursOffsetCoordsInRing(
    engine::Vector3Int center, int radius, bool onlyEmptyPositions) const {
    return ToOffsets(GetNeighboursCubeCoordsInRing(center, radius, onlyEmptyPositions));
}

// The order must match GetNeighboursCubeCoordsInRing with radius 1, because callers get this walk
// in place of that one. It is instantiated for cube and offset coordinates by the radius queries
// below.
template <class Coordinates>
IGridManager::Sequence<Coordinates> HexGridService::RingOneCells(engine::Vector3Int center,
                                                                 bool onlyEmptyPositions) const {
    for (const engine::Vector3Int& offset : HexGridUtils::RING_ONE_OFFSETS) {
        const engine::Vector3Int cell = center + offset;
        if (!IsInBounds(cell) || (onlyEmptyPositions && GetEntity(cell) != nullptr)) continue;
        // The choice is made at compile time, as each instantiation can yield just its own
        // coordinate type.
        if constexpr (std::is_same_v<Coordinates, engine::Vector2Int>) {
            co_yield HexGridUtils::ConvertToOffsetCoordinates(cell);
        } else {
            co_yield cell;
        }
    }
}

IGridManager::Sequence<engine::Vector3Int> HexGridService::CubeCoordsWithinRadius(engine::Vector3Int center, int radius,
                                                                                  bool onlyEmptyPositions) const {
    // A shortcut for radius 1 with the same cells in the same order as the general walk, without
    // its nested coroutines.
    if (radius == 1) return RingOneCells<engine::Vector3Int>(center, onlyEmptyPositions);
    return CubeCoordsWithinRings(center, radius, onlyEmptyPositions);
}

IGridManager::Sequence<engine::Vector3Int> HexGridService::CubeCoordsWithinRings(engine::Vector3Int center, int radius,
                                                                                 bool onlyEmptyPositions) const {
    // Nearer rings come first, and a radius of 0 or less yields nothing. With every cell in bounds
    // and no filter, radius 2 gives 6 + 12 = 18 cells.
    for (int ring = 1; ring <= radius; ++ring) {
        for (const engine::Vector3Int& cell : GetNeighboursCubeCoordsInRing(center, ring, onlyEmptyPositions)) {
            co_yield cell;
        }
    }
}

IGridManager::Sequence<engine::Vector2Int> HexGridService::GetNeighboursOffsetCoords(engine::Vector2Int center,
                                                                                     int radius,
                                                                                     bool onlyEmptyPositions) const {
    // The cube argument selects the overload below, so this is not a recursion.
    return GetNeighboursOffsetCoords(HexGridUtils::ConvertToCubeCoordinates(center), radius, onlyEmptyPositions);
}

IGridManager::Sequence<engine::Vector2Int> HexGridService::GetNeighboursOffsetCoords(engine::Vector3Int center,
                                                                                     int radius,
                                                                                     bool onlyEmptyPositions) const {
    // Radius 1 is handled here as well, so the offsets are yielded directly rather than through a
    // ToOffsets coroutine around the cube walk.
    if (radius == 1) return RingOneCells<engine::Vector2Int>(center, onlyEmptyPositions);
    return ToOffsets(CubeCoordsWithinRadius(center, radius, onlyEmptyPositions));
}

IGridManager::Sequence<engine::Vector3Int> HexGridService::GetNeighboursCubeCoords(engine::Vector2Int center,
                                                                                   int radius,
                                                                                   bool onlyEmptyPositions) const {
    return CubeCoordsWithinRadius(HexGridUtils::ConvertToCubeCoordinates(center), radius, onlyEmptyPositions);
}

IGridManager::Sequence<engine::Vector3Int> HexGridService::GetNeighboursCubeCoords(engine::Vector3Int center,
                                                                                   int radius,
                                                                                   bool onlyEmptyPositions) const {
    return CubeCoordsWithinRadius(center, radius, onlyEmptyPositions);
}

IGridManager::Sequence<HexCellEntityPtr> HexGridService::GetNeighboursInRing(engine::Vector3Int center,
                                                                             int radius) const {
    // The filter must be false: with true the ring would offer only empty cells and no entity
    // would be found.
    for (const engine::Vector3Int& cell : GetNeighboursCubeCoordsInRing(center, radius, false)) {
        if (HexCellEntityPtr entity = GetEntity(cell)) {
            co_yield entity;
        }
    }
}

IGridManager::Sequence<HexCellEntityPtr> HexGridService::GetNeighboursWithinRadius(engine::Vector3Int center,
                                                                                   int radius) const {
    // EntitiesAt keeps only a span, which is valid here because the table is static. Ring order is
    // used so that radius 1 matches EntitiesWithinRings.
    if (radius == 1) return EntitiesAt(center, HexGridUtils::RING_ONE_OFFSETS, {});
    return EntitiesWithinRings(center, radius);
}

IGridManager::Sequence<HexCellEntityPtr> HexGridService::EntitiesWithinRings(engine::Vector3Int center,
                                                                             int radius) const {
    // Entities come ring by ring, nearest first; each ring's walk is created only when the
    // previous one is used up.
    for (int ring = 1; ring <= radius; ++ring) {
        for (const HexCellEntityPtr& entity : GetNeighboursInRing(center, ring)) {
            co_yield entity;
        }
    }
}

IGridManager::Sequence<HexCellEntityPtr> HexGridService::GetNeighboursWithinRadius(engine::Vector2Int center,
                                                                                   int radius) const {
    return GetNeighboursWithinRadius(HexGridUtils::ConvertToCubeCoordinates(center), radius);
}

// --- cells given by offsets ---

IGridManager::Sequence<HexCellEntityPtr> HexGridService::EntitiesAt(engine::Vector3Int startPoint,
                                                                    std::span<const engine::Vector3Int> offsets,
                                                                    EntityPredicate predicate) const {
    // The span does not own its offsets, so whoever makes this sequence must keep them alive until
    // the walk ends.
    for (const engine::Vector3Int& offset : offsets) {
        // There is no bounds check: a cell off the grid is expected to read as null and is then
        // skipped like an empty one.
        HexCellEntityPtr entity = GetEntity(startPoint + offset);
        if (entity && Accepts(predicate, entity)) {
            co_yield entity;
        }
    }
}

// This has to be a coroutine, unlike the wrappers around it: a plain return of EntitiesAt would
// destroy the vector on return and leave the span dangling before the first advance.
IGridManager::Sequence<HexCellEntityPtr> HexGridService::GetAllEntitiesByOffsets(
    engine::Vector3Int startPoint, std::vector<engine::Vector3Int> offsets, EntityPredicate predicate) const {
    // The offsets live in this frame; the inner walk reads them from here.
    for (const HexCellEntityPtr& entity : EntitiesAt(startPoint, offsets, std::move(predicate))) {
        co_yield entity;
    }
}

IGridManager::Sequence<HexCellEntityPtr> HexGridService::GetNeighbouringEntities(engine::Vector3Int cube) const {
    // Uses the direct-neighbour table, so right comes first, whereas GetNeighboursWithinRadius
    // with radius 1 gives the same entities starting at the lower left.
    return EntitiesAt(cube, HexGridUtils::NEIGHBOUR_OFFSETS, {});
}

IGridManager::Sequence<HexCellEntityPtr> HexGridService::GetNeighbouringEntities(engine::Vector2Int offset) const {
    return GetNeighbouringEntities(HexGridUtils::ConvertToCubeCoordinates(offset));
}

// --- row ranges of coordinates ---

IGridManager::Sequence<engine::Vector2Int> HexGridService::GetAllOffsetCoordsBetweenRows(int startRow, int endRow,
                                                                                         bool onlyEmptyPositions) const {
    // Both ends are clamped, so rows -2 to 20 with lowest row 9 walk 0 to 9. Without a grid the
    // lowest row and RowLength are both 0, so row 0 is entered and yields nothing.
    const int last = std::min(endRow, CurrentLowestRow());
    for (int row = std::max(startRow, 0); row <= last; ++row) {
        // The length is read for each row because odd rows are one cell shorter.
        const int length = RowLength(row);
        for (int column = 0; column < length; ++column) {
            if (!onlyEmptyPositions || GetEntity(engine::Vector2Int{column, row}) == nullptr) {
                co_yield engine::Vector2Int{column, row};
            }
        }
    }
}

IGridManager::Sequence<engine::Vector3Int> HexGridService::GetAllCubeCoordsBetweenRows(int startRow, int endRow,
                                                                                       bool onlyEmptyPositions) const {
    return ToCubes(GetAllOffsetCoordsBetweenRows(startRow, endRow, onlyEmptyPositions));
}

IGridManager::Sequence<engine::Vector2Int> HexGridService::GetAllOffsetCoordsFromRow(int startRow,
                                                                                     bool onlyEmptyPositions) const {
    // The lowest row is read now and clamped again at the first advance. If it is 9 now and 12 by
    // then, the walk still ends at 9; if it has become 7, it ends at 7.
    return GetAllOffsetCoordsBetweenRows(startRow, CurrentLowestRow(), onlyEmptyPositions);
}

IGridManager::Sequence<engine::Vector3Int> HexGridService::GetAllCubeCoordsFromRow(int startRow,
                                                                                   bool onlyEmptyPositions) const {
    return GetAllCubeCoordsBetweenRows(startRow, CurrentLowestRow(), onlyEmptyPositions);
}

IGridManager::Sequence<engine::Vector2Int> HexGridService::GetAllOffsetCoordsOnScreen(bool onlyEmptyPositions) const {
    // FirstRowOnScreen is negative on a board shorter than the screen; the range walk raises it to
    // 0.
    return GetAllOffsetCoordsBetweenRows(FirstRowOnScreen(), CurrentLowestRow(), onlyEmptyPositions);
}

IGridManager::Sequence<engine::Vector3Int> HexGridService::GetAllCubeCoordsOnScreen(bool onlyEmptyPositions) const {
    return GetAllCubeCoordsBetweenRows(FirstRowOnScreen(), CurrentLowestRow(), onlyEmptyPositions);
}

// --- row ranges of entities ---

IGridManager::Sequence<HexCellEntityPtr> HexGridService::GetAllEntitiesFromRow(int startRow, int endRow,
                                                                               EntityPredicate predicate) const {
    // Same clamping as the coordinate walk, also done at the first advance rather than when the
    // query is made.
    const int last = std::min(endRow, CurrentLowestRow());
    for (int row = std::max(startRow, 0); row <= last; ++row) {
        const int length = RowLength(row);
        for (int column = 0; column < length; ++column) {
            HexCellEntityPtr entity = GetEntity(engine::Vector2Int{column, row});
            // The predicate runs as the cell is reached, so it sees changes made by the caller
            // earlier in the same walk.
            if (entity && Accepts(predicate, entity)) {
                co_yield entity;
            }
        }
    }
}

IGridManager::Sequence<HexCellEntityPtr> HexGridService::GetAllEntitiesFromBottomUp(int endRow,
                                                                                    EntityPredicate predicate) const {
    // Here endRow is the upper limit, the last row visited. If it lies below the lowest row of the
    // board, the loop does not run.
    const int stop = std::max(endRow, 0);
    // Only the rows are reversed; columns still go left to right. The starting row is read once,
    // at the first advance.
    for (int row = CurrentLowestRow(); row >= stop; --row) {
        const int length = RowLength(row);
        for (int column = 0; column < length; ++column) {
            HexCellEntityPtr entity = GetEntity(engine::Vector2Int{column, row});
            if (entity && Accepts(predicate, entity)) {
                co_yield entity;
            }
        }
    }
}

IGridManager::Sequence<HexCellEntityPtr> HexGridService::GetAllEntities(EntityPredicate predicate) const {
    // The end row is fixed at this call, so rows added below it before the walk starts are not
    // visited.
    return GetAllEntitiesFromRow(0, CurrentLowestRow(), std::move(predicate));
}

IGridManager::Sequence<HexCellEntityPtr> HexGridService::GetAllEntitiesFromRow(int startRow,
                                                                               EntityPredicate predicate) const {
    return GetAllEntitiesFromRow(startRow, CurrentLowestRow(), std::move(predicate));
}

IGridManager::Sequence<HexCellEntityPtr> HexGridService::GetAllEntitiesOnScreen(EntityPredicate predicate) const {
    return GetAllEntitiesFromRow(FirstRowOnScreen(), CurrentLowestRow(), std::move(predicate));
}

IGridManager::Sequence<HexCellEntityPtr> HexGridService::GetAllEntitiesOnScreenFromBottomUp(
    EntityPredicate predicate) const {
    // Only the top row is fixed now. If the screen covers rows 5 to 9 at this call and the lowest
    // row is 12 at the first advance, this walks 12 up to 5, while GetAllEntitiesOnScreen would
    // walk 5 to 9.
    return GetAllEntitiesFromBottomUp(FirstRowOnScreen(), std::move(predicate));
}

}  // namespace kq::lib::rack

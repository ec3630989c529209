#pragma once
// The one interface through which rules, board building, previews, modes and views read and change
// the grid.
//
// Every sequence is lazy: the query returns at once and each cell (and the predicate) is read when the
// walk reaches it, so callers may change the grid while they iterate and see their changes in cells
// not yet reached. A sequence is walked once; make the query again to walk again. Out-of-bounds cells
// are skipped silently. The orders are part of the contract:
// - a ring of radius r starts at centre + NEIGHBOUR_OFFSETS[4] * r and walks r steps in each direction
//   0..5, offering each cell before stepping (r = 1: lower left, lower right, right, upper right, upper
//   left, left); radius queries are rings 1..r and never include the centre;
// - direct neighbours follow NEIGHBOUR_OFFSETS (right first), which differs from the ring;
// - row ranges walk each row left to right; a top-down range fixes its last row, min(end,
//   CurrentLowestRow), at its first advance, a bottom-up range its first row, CurrentLowestRow, at its
//   first advance; the short forms (GetAllEntities, ...FromRow(start), ...OnScreen) fix their rows when
//   the query is made; rows above row 0 hold nothing.
// - on screen = rows CurrentLowestRow - RowsOnScreen + 1 to CurrentLowestRow.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "board/entities/HexCellEntity.hpp"
#include "foundation/utils/Generator.hpp"
#include "platform/engine/Math.hpp"

namespace kq::lib::rack {

class IGridManager {
public:
    using EntityPredicate = std::function<bool(const HexCellEntityPtr&)>;  // empty accepts every entity
    template <class T>
    using Sequence = utils::Generator<T>;

    virtual ~IGridManager() = default;

    virtual int CurrentLowestRow() const = 0;  // 0 without a grid
    // The first row of the on-screen range, CurrentLowestRow - RowsOnScreen + 1 (negative while the
    // board is shorter than the screen), for walks over RowCells.
    virtual int FirstRowOnScreen() const = 0;
    virtual int Columns() const = 0;           // a grid must exist
    virtual int Rows() const = 0;              // a grid must exist
    // Changes whenever a cell of the active model is set or cleared or another model becomes active;
    // 0 without a grid. Readers that keep derived state (colliders) compare it to see staleness.
    virtual std::uint64_t ChangeCount() const = 0;

    // Whether the active model may hold an entity with a component of that class (false means none
    // does; false without a grid), so a walk for such entities can be skipped.
    virtual bool MayHoldComponent(CountedComponent kind) const = 0;

    virtual HexCellEntityPtr GetEntity(engine::Vector2Int offset) const = 0;
    virtual HexCellEntityPtr GetEntity(engine::Vector3Int cube) const = 0;
    // The cells of one row, left to right (empty without a grid or for a row outside it), for walks
    // that read many cells without taking references. The cells are read in place: a cell set or
    // cleared during the walk reads as it is when it is reached.
    virtual std::span<const HexCellEntityPtr> RowCells(int row) const = 0;
    virtual HexCellEntityPtr SetEntity(engine::Vector2Int offset, HexCellEntityPtr entity) = 0;
    virtual HexCellEntityPtr SetEntity(engine::Vector3Int cube, HexCellEntityPtr entity) = 0;
    virtual bool ClearCoordinate(engine::Vector2Int offset) = 0;
    virtual bool ClearCoordinate(engine::Vector3Int cube) = 0;

    virtual Sequence<engine::Vector2Int> GetNeighboursOffsetCoords(engine::Vector2Int center, int radius,
                                                                   bool onlyEmptyPositions) const = 0;
    virtual Sequence<engine::Vector2Int> GetNeighboursOffsetCoords(engine::Vector3Int center, int radius,
                                                                   bool onlyEmptyPositions) const = 0;
    virtual Sequence<engine::Vector3Int> GetNeighboursCubeCoords(engine::Vector2Int center, int radius,
                                                                 bool onlyEmptyPositions) const = 0;
    virtual Sequence<engine::Vector3Int> GetNeighboursCubeCoords(engine::Vector3Int center, int radius,
                                                                 bool onlyEmptyPositions) const = 0;
    virtual Sequence<HexCellEntityPtr> GetNeighbouringEntities(engine::Vector2Int offset) const = 0;
    virtual Sequence<HexCellEntityPtr> GetNeighbouringEntities(engine::Vector3Int cube) const = 0;
    virtual Sequence<HexCellEntityPtr> GetNeighboursWithinRadius(engine::Vector2Int center, int radius) const = 0;
    virtual Sequence<HexCellEntityPtr> GetNeighboursWithinRadius(engine::Vector3Int center, int radius) const = 0;

    virtual Sequence<engine::Vector3Int> GetAllCubeCoordsOnScreen(bool onlyEmptyPositions) const = 0;
    virtual Sequence<engine::Vector2Int> GetAllOffsetCoordsOnScreen(bool onlyEmptyPositions) const = 0;
    virtual Sequence<engine::Vector3Int> GetAllCubeCoordsFromRow(int startRow, bool onlyEmptyPositions) const = 0;
    virtual Sequence<engine::Vector2Int> GetAllOffsetCoordsFromRow(int startRow, bool onlyEmptyPositions) const = 0;
    virtual Sequence<engine::Vector3Int> GetAllCubeCoordsBetweenRows(int startRow, int endRow,
                                                                     bool onlyEmptyPositions) const = 0;
    virtual Sequence<engine::Vector2Int> GetAllOffsetCoordsBetweenRows(int startRow, int endRow,
                                                                       bool onlyEmptyPositions) const = 0;

    // World position of the cell's centre, and the nearest cell of a world position (which may lie
    // outside the grid).
    virtual engine::Vector3 ConvertOffsetToWorldCoordinates(engine::Vector2Int offset) const = 0;
    virtual engine::Vector2Int ConvertWorldToOffsetCoordinates(engine::Vector3 world) const = 0;

    virtual Sequence<HexCellEntityPtr> GetAllEntities(EntityPredicate predicate = {}) const = 0;
    virtual Sequence<HexCellEntityPtr> GetAllEntitiesOnScreen(EntityPredicate predicate = {}) const = 0;
    virtual Sequence<HexCellEntityPtr> GetAllEntitiesOnScreenFromBottomUp(EntityPredicate predicate = {}) const = 0;
    virtual Sequence<HexCellEntityPtr> GetAllEntitiesFromRow(int startRow, EntityPredicate predicate = {}) const = 0;
    virtual Sequence<HexCellEntityPtr> GetAllEntitiesFromRow(int startRow, int endRow,
                                                             EntityPredicate predicate = {}) const = 0;
    virtual Sequence<HexCellEntityPtr> GetAllEntitiesFromBottomUp(int endRow, EntityPredicate predicate = {}) const = 0;
    // The entity at startPoint + each offset, in the order of offsets (a repeated cell is yielded again).
    virtual Sequence<HexCellEntityPtr> GetAllEntitiesByOffsets(engine::Vector3Int startPoint,
                                                               std::vector<engine::Vector3Int> offsets,
                                                               EntityPredicate predicate = {}) const = 0;
    virtual Sequence<HexCellEntityPtr> GetNeighboursInRing(engine::Vector3Int center, int radius) const = 0;
};

}  // namespace kq::lib::rack

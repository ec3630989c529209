#pragma once
// The level's grid: two model slots, the active one, and every grid query over the active model.
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/grid/HexGridModel.hpp"
#include "board/grid/IGridManager.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::rack {

class HexGridService : public IGridManager {
public:
    // Served as the board's grid queries.
    using Interfaces = di::Interfaces<IGridManager>;
    // Keeps the level-play configuration, read once.
    explicit HexGridService(const qb::bubbleshooter::BubbleShooterConfiguration& configuration);

    // A fresh pair of empty slots; the active slot gets a model of rows + MaxAdditionalRows + 1 rows and
    // MaxColumns columns, the other stays empty.
    void CreateHexGrid(int rows);
    // The active model, or null before CreateHexGrid.
    HexGridModel* GetHexGridModel() const;
    // Selects slot 0 or 1.
    void SetActiveHexGridModelIndex(int index);
    // The slot the queries read now.
    int ActiveHexGridModelIndex() const { return activeHexGrid_; }
    // A deep copy of the active model.
    std::unique_ptr<HexGridModel> GetSnapshot() const;
    // The active slot receives a copy of snapshot, so a snapshot can be restored again and again. With
    // EntityCopy::OnWrite the copy's entities copy each component when first handed out, and snapshot
    // must stay unchanged while the copy lives.
    void RestoreSnapshot(const HexGridModel& snapshot,
                         HexGridModel::EntityCopy entityCopy = HexGridModel::EntityCopy::Deep);
    // Empties the active model, if there is one.
    void ClearGrid();

    int CurrentLowestRow() const override;
    int FirstRowOnScreen() const override;
    int Columns() const override;
    int Rows() const override;
    std::uint64_t ChangeCount() const override;
    bool MayHoldComponent(CountedComponent kind) const override;

    HexCellEntityPtr GetEntity(engine::Vector2Int offset) const override;
    HexCellEntityPtr GetEntity(engine::Vector3Int cube) const override;
    std::span<const HexCellEntityPtr> RowCells(int row) const override;
    HexCellEntityPtr SetEntity(engine::Vector2Int offset, HexCellEntityPtr entity) override;
    HexCellEntityPtr SetEntity(engine::Vector3Int cube, HexCellEntityPtr entity) override;
    bool ClearCoordinate(engine::Vector2Int offset) override;
    bool ClearCoordinate(engine::Vector3Int cube) override;

    Sequence<engine::Vector2Int> GetNeighboursOffsetCoords(engine::Vector2Int center, int radius,
                                                           bool onlyEmptyPositions) const override;
    Sequence<engine::Vector2Int> GetNeighboursOffsetCoords(engine::Vector3Int center, int radius,
                                                           bool onlyEmptyPositions) const override;
    Sequence<engine::Vector3Int> GetNeighboursCubeCoords(engine::Vector2Int center, int radius,
                                                         bool onlyEmptyPositions) const override;
    Sequence<engine::Vector3Int> GetNeighboursCubeCoords(engine::Vector3Int center, int radius,
                                                         bool onlyEmptyPositions) const override;
    Sequence<HexCellEntityPtr> GetNeighbouringEntities(engine::Vector2Int offset) const override;
    Sequence<HexCellEntityPtr> GetNeighbouringEntities(engine::Vector3Int cube) const override;
    Sequence<HexCellEntityPtr> GetNeighboursWithinRadius(engine::Vector2Int center, int radius) const override;
    Sequence<HexCellEntityPtr> GetNeighboursWithinRadius(engine::Vector3Int center, int radius) const override;

    Sequence<engine::Vector3Int> GetAllCubeCoordsOnScreen(bool onlyEmptyPositions) const override;
    Sequence<engine::Vector2Int> GetAllOffsetCoordsOnScreen(bool onlyEmptyPositions) const override;
    Sequence<engine::Vector3Int> GetAllCubeCoordsFromRow(int startRow, bool onlyEmptyPositions) const override;
    Sequence<engine::Vector2Int> GetAllOffsetCoordsFromRow(int startRow, bool onlyEmptyPositions) const override;
    Sequence<engine::Vector3Int> GetAllCubeCoordsBetweenRows(int startRow, int endRow,
                                                             bool onlyEmptyPositions) const override;
    Sequence<engine::Vector2Int> GetAllOffsetCoordsBetweenRows(int startRow, int endRow,
                                                               bool onlyEmptyPositions) const override;

    engine::Vector3 ConvertOffsetToWorldCoordinates(engine::Vector2Int offset) const override;
    engine::Vector2Int ConvertWorldToOffsetCoordinates(engine::Vector3 world) const override;

    Sequence<HexCellEntityPtr> GetAllEntities(EntityPredicate predicate = {}) const override;
    Sequence<HexCellEntityPtr> GetAllEntitiesOnScreen(EntityPredicate predicate = {}) const override;
    Sequence<HexCellEntityPtr> GetAllEntitiesOnScreenFromBottomUp(EntityPredicate predicate = {}) const override;
    Sequence<HexCellEntityPtr> GetAllEntitiesFromRow(int startRow, EntityPredicate predicate = {}) const override;
    Sequence<HexCellEntityPtr> GetAllEntitiesFromRow(int startRow, int endRow,
                                                     EntityPredicate predicate = {}) const override;
    Sequence<HexCellEntityPtr> GetAllEntitiesFromBottomUp(int endRow, EntityPredicate predicate = {}) const override;
    Sequence<HexCellEntityPtr> GetAllEntitiesByOffsets(engine::Vector3Int startPoint,
                                                       std::vector<engine::Vector3Int> offsets,
                                                       EntityPredicate predicate = {}) const override;
    Sequence<HexCellEntityPtr> GetNeighboursInRing(engine::Vector3Int center, int radius) const override;

    // One ring of coordinates (in-bounds cells only; with onlyEmptyPositions, only cells empty when
    // reached).
    Sequence<engine::Vector2Int> GetNeighboursOffsetCoordsInRing(engine::Vector3Int center, int radius,
                                                                 bool onlyEmptyPositions) const;
    Sequence<engine::Vector3Int> GetNeighboursCubeCoordsInRing(engine::Vector3Int center, int radius,
                                                               bool onlyEmptyPositions) const;

private:
    using Models = std::array<std::unique_ptr<HexGridModel>, 2>;

    // Cells of the row, read when a walk enters it; 0 without a grid.
    int RowLength(int row) const;
    bool IsInBounds(engine::Vector3Int cube) const;

    Sequence<engine::Vector3Int> CubeCoordsWithinRadius(engine::Vector3Int center, int radius,
                                                        bool onlyEmptyPositions) const;
    Sequence<engine::Vector3Int> CubeCoordsWithinRings(engine::Vector3Int center, int radius,
                                                       bool onlyEmptyPositions) const;
    Sequence<HexCellEntityPtr> EntitiesWithinRings(engine::Vector3Int center, int radius) const;
    // The cells of the ring of radius 1, walked in one lazy sequence from the fixed table (a ring walk
    // of radius 1 nests two or three); each given as a cube or an offset coordinate.
    template <class Coordinates>
    Sequence<Coordinates> RingOneCells(engine::Vector3Int center, bool onlyEmptyPositions) const;
    Sequence<HexCellEntityPtr> EntitiesAt(engine::Vector3Int startPoint, std::span<const engine::Vector3Int> offsets,
                                          EntityPredicate predicate) const;
    static Sequence<engine::Vector2Int> ToOffsets(Sequence<engine::Vector3Int> cubes);
    static Sequence<engine::Vector3Int> ToCubes(Sequence<engine::Vector2Int> offsets);

    qb::bubbleshooter::BubbleShooterConfiguration bubbleShooterConfiguration_;
    std::unique_ptr<Models> hexGridModels_;  // absent until the first CreateHexGrid
    int activeHexGrid_ = 0;
};

}  // namespace kq::lib::rack

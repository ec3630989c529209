#pragma once
// Rotators turn the six cells around them by one step after every shot and pass entities along
// chains of touching rotators (conveyors). A conveyor is turned from its head: the rotator at the far
// end of the chain, walking in the turning direction of the rotator that started the turn. The head
// and the cell where the turn starts are found once per rotator and kept in its component for the
// rest of the level.
//
// The rule owns its report event: every conveyor gives two reports, the entities it moved, then
// every rotator turned so far in the pass.
#include <optional>
#include <vector>

#include "board/components/RotatorComponent.hpp"
#include "board/grid/IGridManager.hpp"
#include "board/resolution/IDropInvoker.hpp"
#include "board/resolution/IPassiveResolution.hpp"
#include "board/resolution/ResolvedEntitiesPool.hpp"
#include "foundation/enums/Rotation.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::rack::systems {

class RotatorSystem : public IPassiveResolution, public IDropInvoker {
public:
    using Rotation = utils::enums::Rotation;
    static constexpr int ROTATION_RADIUS = 1;

    using Inject = di::Deps<IGridManager&>;
    explicit RotatorSystem(IGridManager& gridManager) : gridManager_(gridManager) {}

    SystemResolvedEvent& SystemResolved() override { return systemResolved_; }

    // Turns every unresolved rotator on screen (top-down) that has not turned yet in this pass,
    // through the conveyor it belongs to.
    void Trigger() override;

    // The head of the conveyor start belongs to, walking in rotation's direction, and in startingCell
    // the cube cell where the head's turn starts. Null (logged) when start is surrounded by rotators.
    HexCellEntityPtr GetConveyorHead(const HexCellEntityPtr& startingRotator, Rotation rotation,
                                     engine::Vector3Int& startingCell);

    // Turns rotatorEntity's ring one step, then the rotators it handed entities to; the entities
    // carried, in carrying order (an entity may repeat).
    std::vector<HexCellEntityPtr> RotateEntities(const HexCellEntityPtr& rotatorEntity,
                                                 engine::Vector3Int startingOffset, Rotation rotation);

    // One sixth of a turn of a cube offset about the centre: CW (x, y, z) -> (-z, -x, -y); any other
    // value (CCW, None) (x, y, z) -> (-y, -z, -x).
    static engine::Vector3Int RotateOffsetVector(engine::Vector3Int start, Rotation rotation);
    // CW <-> CCW; None stays None.
    static Rotation Reverse(Rotation rotation);

    // Puts entity into the cell, or empties the cell when entity is null.
    void PlaceEntity(const HexCellEntityPtr& entity, engine::Vector3Int targetCell);

    // The offset of the first in-board ring cell (ring order) that is empty or holds no rotator.
    // Nothing when every one of them holds a rotator; the error is logged.
    std::optional<engine::Vector3Int> FindEmptyOffset(const HexCellEntityPtr& startingRotator);

    // The first rotator around currentCenter met by turning lookupOffset in rotation's direction; the
    // starting direction itself is never examined. Null when none of the other five holds one.
    HexCellEntityPtr FindNeighbourRotator(const HexCellEntityPtr& currentCenter, engine::Vector3Int lookupOffset,
                                          Rotation rotation) const;

    // The rotators turned in the current pass, in turning order.
    const std::vector<HexCellEntityPtr>& TurnedRotators() const { return turnedRotators_; }

private:
    bool IsRotator(const HexCellEntityPtr& entity) const;
    // The rotators of one pass are few (those on screen): a look through the turned list.
    bool HasTurned(const HexCellEntityPtr& entity) const;
    // RotateEntities appending the carried entities to moved.
    void RotateInto(const HexCellEntityPtr& rotatorEntity, engine::Vector3Int startingOffset, Rotation rotation,
                    std::vector<HexCellEntityPtr>& moved);
    void Report(const std::vector<HexCellEntityPtr>& entities);

    IGridManager& gridManager_;
    std::vector<HexCellEntityPtr> turnedRotators_;
    // The lists of the entities a conveyor carried and of each of them once, kept between passes so
    // that a warm pass allocates nothing.
    ResolvedEntitiesPool lists_;
    SystemResolvedEvent systemResolved_;
};

}  // namespace kq::lib::rack::systems

#pragma once
// The simulated player's physics copy of the board: a second collider set standing
// RackConstructionPosition (40 units) to the right of the real board, with the three borders and a
// circle for each entity of the rows the bot can see. Shots are cast against it while the real
// board's colliders stay as they are. Each ConstructRack rebuilds the copy and reuses its colliders.
#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/grid/HexGridModel.hpp"
#include "board/grid/IGridManager.hpp"
#include "level/shot/RackColliderSet.hpp"
#include "platform/engine/Math.hpp"

namespace kq::qb::bubbleshooter::autoplay {

class AutoplayRackConstructor {
public:
    // The grid converts cells to world positions; it must outlive the constructor.
    AutoplayRackConstructor(const BubbleShooterConfiguration& configuration, const lib::rack::IGridManager& gridManager);

    // Builds the copy from model: the borders, and circles for the entities of rows
    // max(CurrentLowestRow - rowsToCreate, 0) to CurrentLowestRow.
    void ConstructRack(const lib::rack::HexGridModel& model, int rowsToCreate);

    engine::Vector3 RackConstructionPosition() const { return rackConstructionPosition_; }
    // The copy's colliders, for the casts.
    lib::bubbleshooter::RackColliderSet& Rack() { return rack_; }
    const lib::bubbleshooter::RackColliderSet& Rack() const { return rack_; }

private:
    engine::Vector3 rackConstructionPosition_{40.0f, 0.0f, 0.0f};
    lib::bubbleshooter::RackColliderSet rack_;
};

}  // namespace kq::qb::bubbleshooter::autoplay

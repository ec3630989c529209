/*
 * Reports only for a trigger without a source; the list then always holds at least the landed
 * entity, so it needs no check for empty.
 */
#include "board/systems/HitRackSystem.hpp"

namespace kq::lib::rack::systems {

void HitRackSystem::Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr& triggerSource) {
    if (triggerSource) return;
    auto hit = reportLists_.Borrow();
    for (const HexCellEntityPtr& entity : gridManager_.GetNeighboursWithinRadius(triggeredEntity->CubePosition(), hitRadius_)) {
        hit->push_back(entity);
    }
    hit->push_back(triggeredEntity);
    ReportResolution(*hit);
}

}  // namespace kq::lib::rack::systems

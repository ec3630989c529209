/*
 * Ignores a trigger that has a source; the landed entity is not added to the list, so a landing
 * without neighbours leaves it empty and unreported.
 */
#include "board/systems/ImpactSystem.hpp"

namespace kq::lib::rack::systems {

void ImpactSystem::Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr& triggerSource) {
    if (triggerSource) return;
    auto shaken = reportLists_.Borrow();
    for (const HexCellEntityPtr& entity :
         gridManager_.GetNeighboursWithinRadius(triggeredEntity->CubePosition(), impactRadius_)) {
        shaken->push_back(entity);
    }
    if (!shaken->empty()) ReportResolution(*shaken);
}

}  // namespace kq::lib::rack::systems

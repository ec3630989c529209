/*
 * Marks what the grid lists as on screen and reports the newly marked entities in one list.
 */
#include "board/systems/ClearScreenSystem.hpp"

#include "board/components/ClearScreenComponent.hpp"
#include "board/components/RackResolutionComponent.hpp"

namespace kq::lib::rack::systems {

void ClearScreenSystem::Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr&) {
    if (!triggeredEntity->HasComponent<components::ClearScreenComponent>()) return;
    ResolvedEntities cleared;
    for (const HexCellEntityPtr& entity : gridManager_.GetAllEntitiesOnScreen()) {
        // Entities already marked stay out of the list, so an earlier resolution is not reported
        // twice.
        if (entity->AddComponent<components::RackResolutionComponent>()) cleared.push_back(entity);
    }
    if (!cleared.empty()) ReportResolution(cleared);
}

}  // namespace kq::lib::rack::systems

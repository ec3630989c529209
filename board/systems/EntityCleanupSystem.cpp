#include "board/systems/EntityCleanupSystem.hpp"

#include "board/components/RackResolutionComponent.hpp"

namespace kq::lib::rack::systems {

void EntityCleanupSystem::Trigger() {
    ResolvedEntities cleared;
    for (const HexCellEntityPtr& entity : gridManager_.GetAllEntities()) {
        if (!entity->HasComponent<components::RackResolutionComponent>()) continue;
        gridManager_.ClearCoordinate(entity->OffsetPosition());  // at once: the walk sees the emptied cell
        cleared.push_back(entity);
    }
    if (!cleared.empty()) ReportResolution(cleared);
}

}  // namespace kq::lib::rack::systems

/*
 * Marks the whole list before its one report, so listeners find each entity in it resolved; null
 * entries are not allowed.
 */
#include "board/systems/ManualDropSystem.hpp"

#include "board/components/RackResolutionComponent.hpp"

namespace kq::lib::rack::systems {

void ManualDropSystem::DropEntities(const ResolvedEntities& entities) {
    if (entities.empty()) return;
    for (const HexCellEntityPtr& entity : entities) entity->AddComponent<components::RackResolutionComponent>();
    ReportResolution(entities);
}

}  // namespace kq::lib::rack::systems

/*
 * Marks the bomb and the coloured entities around it as resolved, then reports the newly marked
 * ones together, bomb first.
 */
#include "board/systems/BombSystem.hpp"

#include "board/components/BombComponent.hpp"
#include "board/components/BubbleColorComponent.hpp"
#include "board/components/IgnoreColorComponent.hpp"
#include "board/components/RackResolutionComponent.hpp"

namespace kq::lib::rack::systems {

using components::RackResolutionComponent;

void BombSystem::Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr&) {
    const auto bomb = triggeredEntity->GetComponent<components::BombComponent>();
    if (!bomb) return;
    ResolvedEntities destroyed;
    // The result of AddComponent decides what is listed: a bomb that was resolved earlier is not
    // reported again, yet still clears its surroundings.
    if (triggeredEntity->AddComponent<RackResolutionComponent>()) destroyed.push_back(triggeredEntity);
    for (const HexCellEntityPtr& entity :
         gridManager_.GetNeighboursWithinRadius(triggeredEntity->CubePosition(), bomb->Radius)) {
        if (!entity->HasComponent<components::BubbleColorComponent>() ||
            entity->HasComponent<components::IgnoreColorComponent>()) {
            continue;
        }
        if (entity->AddComponent<RackResolutionComponent>()) destroyed.push_back(entity);
    }
    // One report after the loop, and none when nothing was newly marked.
    if (!destroyed.empty()) ReportResolution(destroyed);
}

}  // namespace kq::lib::rack::systems

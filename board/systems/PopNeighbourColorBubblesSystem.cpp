/*
 * Resolves the triggered entity and its coloured neighbours by marking them with
 * RackResolutionComponent, then reports the newly marked ones as one group.
 */
#include "board/systems/PopNeighbourColorBubblesSystem.hpp"

#include "board/components/BubbleColorComponent.hpp"
#include "board/components/IgnoreColorComponent.hpp"
#include "board/components/PopNeighbourColorBubblesComponent.hpp"
#include "board/components/RackResolutionComponent.hpp"

namespace kq::lib::rack::systems {

using components::RackResolutionComponent;

void PopNeighbourColorBubblesSystem::Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr&) {
    // Removal doubles as the once-only guard: a second trigger finds no component and returns
    // before marking anything.
    if (!triggeredEntity->RemoveComponent<components::PopNeighbourColorBubblesComponent>()) return;
    ResolvedEntities popped;
    // The list takes only entities for which AddComponent succeeds, so the report covers what this
    // call marked.
    if (triggeredEntity->AddComponent<RackResolutionComponent>()) popped.push_back(triggeredEntity);
    for (const HexCellEntityPtr& neighbour : gridManager_.GetNeighbouringEntities(triggeredEntity->CubePosition())) {
        if (!neighbour->HasComponent<components::BubbleColorComponent>() ||
            neighbour->HasComponent<components::IgnoreColorComponent>()) {
            continue;
        }
        if (neighbour->AddComponent<RackResolutionComponent>()) popped.push_back(neighbour);
    }
    if (!popped.empty()) ReportResolution(popped);
}

}  // namespace kq::lib::rack::systems

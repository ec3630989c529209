/*
 * Resolves on-screen entities matching the triggered entity's colour, from the bottom up, until
 * its count is reached. The triggered entity gets no special place: it is taken only if the scan
 * reaches it.
 */
#include "board/systems/DestroyColorSystem.hpp"

#include <cstdint>

#include "board/components/BubbleColorComponent.hpp"
#include "board/components/DestroyColorComponent.hpp"
#include "board/components/Extensions.hpp"
#include "board/components/RackResolutionComponent.hpp"

namespace kq::lib::rack::systems {

using components::RackResolutionComponent;

void DestroyColorSystem::Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr&) {
    const auto color = triggeredEntity->GetComponent<components::BubbleColorComponent>();
    const auto destroyColor = triggeredEntity->GetComponent<components::DestroyColorComponent>();
    if (!color || !destroyColor) return;
    const BubbleColor target = color->Color;
    ResolvedEntities destroyed;
    for (const HexCellEntityPtr& entity : gridManager_.GetAllEntitiesOnScreenFromBottomUp()) {
        // Entities resolved earlier are skipped and do not use up the count.
        if (entity->HasComponent<RackResolutionComponent>() ||
            !components::extensions::MatchesWithColor(entity, target)) {
            continue;
        }
        entity->AddComponent<RackResolutionComponent>();
        destroyed.push_back(entity);
        // Tested after the append, so a Count of 0 or less still takes one entity.
        if (static_cast<std::int64_t>(destroyed.size()) >= destroyColor->Count) break;
    }
    if (!destroyed.empty()) ReportResolution(destroyed);
}

}  // namespace kq::lib::rack::systems

/*
 * Resolves the entity that triggered a spiked one, provided it stands next to it, and reports it
 * alone.
 */
#include "board/systems/SpikeHazardSystem.hpp"

#include "board/components/RackResolutionComponent.hpp"
#include "board/components/SpikesComponent.hpp"

namespace kq::lib::rack::systems {

using components::RackResolutionComponent;

void SpikeHazardSystem::Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr& triggerSource) {
    // A source already marked as resolved is ignored, so a bubble that triggers two spiked
    // entities in turn is reported once.
    if (!triggeredEntity || !triggerSource || !triggeredEntity->HasComponent<components::SpikesComponent>() ||
        triggerSource->HasComponent<RackResolutionComponent>()) {
        return;
    }
    // Only a direct neighbour is harmed.
    for (const HexCellEntityPtr& entity : gridManager_.GetNeighboursWithinRadius(triggeredEntity->CubePosition(), spikesRadius)) {
        if (entity != triggerSource) continue;
        triggerSource->AddComponent<RackResolutionComponent>();
        ReportResolution({triggerSource});
        return;
    }
}

}  // namespace kq::lib::rack::systems

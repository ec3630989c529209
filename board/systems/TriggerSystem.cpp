/*
 * Nested calls share one record of pairs, because triggerEntity_ may lead back into Trigger before
 * the loop takes its next neighbour.
 */
#include "board/systems/TriggerSystem.hpp"

#include "board/components/TriggerComponent.hpp"

namespace kq::lib::rack::systems {

using components::TriggerComponent;

void TriggerSystem::Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr& triggerSource) {
    if (!triggerSource) triggeredThisPass_.clear();  // a pass starts
    if (!triggeredEntity) return;
    const auto trigger = triggeredEntity->GetComponent<TriggerComponent>();
    if (!trigger || !triggerEntity_) return;
    for (const HexCellEntityPtr& entity :
         gridManager_.GetNeighboursWithinRadius(triggeredEntity->CubePosition(), trigger->Radius)) {
        if (!entity->HasComponent<TriggerComponent>()) continue;
        // The pair is recorded before the call, which ends mutual chains: A triggers B, B triggers
        // A, then A finds (B, A) present and skips it.
        if (!triggeredThisPass_.emplace(entity.get(), triggeredEntity.get()).second) continue;
        triggerEntity_(entity, triggeredEntity);
    }
}

}  // namespace kq::lib::rack::systems

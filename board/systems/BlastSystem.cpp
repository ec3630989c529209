/*
 * Resolves the entities at a blast's offsets and reports them in one list behind the blast entity.
 * Trigger reads the blast and the optional filter from the entity, and TriggerBlast does the
 * marking. Candidates pass two tests: the predicate during the grid query, then the tag filter.
 */
#include "board/systems/BlastSystem.hpp"

#include "board/components/RackResolutionComponent.hpp"
#include "board/components/RotatorComponent.hpp"
#include "board/components/TriggerOnResolutionComponent.hpp"
#include "foundation/collections/OrderedSet.hpp"

namespace kq::lib::rack::systems {

using components::RackResolutionComponent;

void BlastSystem::Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr&) {
    const auto blast = triggeredEntity->GetComponent<components::BlastComponent>();
    if (!blast) return;
    // A blast fires once: no later report of the pass may trigger it again.
    triggeredEntity->RemoveComponent<components::TriggerOnResolutionComponent>();
    // The local pointer keeps the filter alive while TriggerBlast uses the raw one; null means no
    // filter.
    const auto filter = triggeredEntity->GetComponent<components::TagInteractionFilterComponent>();
    TriggerBlast(triggeredEntity, *blast, filter.get());
}

void BlastSystem::TriggerBlast(const HexCellEntityPtr& blastEntity, const components::BlastComponent& blast,
                               const components::TagInteractionFilterComponent* tagInteractionFilterComponent) {
    // The blast entity is not marked here: triggered through a report, it is already resolved.
    OrderedSet<HexCellEntityPtr> hits{blastEntity};
    for (const HexCellEntityPtr& candidate :
         gridManager_.GetAllEntitiesByOffsets(blastEntity->CubePosition(), *blast.Offsets, BlastEntitiesPredicate)) {
        if (!IsInteractable(*candidate, tagInteractionFilterComponent)) continue;
        // Marked as it is taken, so a later blast's predicate passes over it. With a resolved
        // entity, a rotator and a plain bubble in range and no filter, only the bubble joins the
        // list, which then holds two entries.
        candidate->AddComponent<RackResolutionComponent>();
        hits.Add(candidate);
    }
    // Sent even without hits, since the list then still holds the blast entity.
    ReportResolution(ResolvedEntities(hits.begin(), hits.end()));
}

bool BlastSystem::BlastEntitiesPredicate(const HexCellEntityPtr& entity) {
    return !entity->HasComponent<RackResolutionComponent>() && !entity->HasComponent<components::RotatorComponent>();
}

bool BlastSystem::IsInteractable(const HexCellEntity& entity,
                                 const components::TagInteractionFilterComponent* tagInteractionFilterComponent) {
    return tagInteractionFilterComponent == nullptr || tagInteractionFilterComponent->Allows(entity);
}

}  // namespace kq::lib::rack::systems

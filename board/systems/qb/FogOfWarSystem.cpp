/*
 * Lifts fog along two paths that share one coroutine: Trigger serves the entity that opens a pass,
 * SystemResolvedHandler the entities of a colour-matching report. Both walk RevealHiddenNeighbours
 * to its end, gather what it yields and hand the list to ReportDistinct, which sends one report
 * for the whole call.
 */
#include "board/systems/qb/FogOfWarSystem.hpp"

#include <unordered_set>

#include "board/components/FogOfWarComponent.hpp"

namespace kq::qb::rack::systems {

using lib::rack::HexCellEntityPtr;

namespace {
// Its id fills colorMatchingSystem_ when the name is not registered, so the handler's comparison
// then turns reports away.
struct NoRule {};
}  // namespace

FogOfWarSystem::FogOfWarSystem(lib::rack::IGridManager& gridManager, const lib::registry::ClassRegistry& classes)
    : gridManager_(gridManager),
      colorMatchingSystem_(classes.Resolve("KQ.Lib.Rack.Systems.ColorMatchingSystem")
                               .value_or(lib::registry::TypeIdOf<NoRule>())) {}

// center is taken by value, so the coroutine keeps its own copy for as long as the caller walks
// the sequence.
lib::rack::IGridManager::Sequence<HexCellEntityPtr> FogOfWarSystem::RevealHiddenNeighbours(engine::Vector3Int center) {
    for (const HexCellEntityPtr& entity : gridManager_.GetNeighboursWithinRadius(center, REVEAL_RADIUS)) {
        // The removal's result is also the test: when two matched bubbles share a fogged
        // neighbour, the first takes its fog and the second no longer yields it.
        if (entity->RemoveComponent<lib::rack::components::FogOfWarComponent>()) co_yield entity;
    }
}

void FogOfWarSystem::Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr& triggerSource) {
    if (triggerSource || !triggeredEntity) return;
    lrs::ResolvedEntities revealed;
    for (const HexCellEntityPtr& entity : RevealHiddenNeighbours(triggeredEntity->CubePosition())) revealed.push_back(entity);
    ReportDistinct(revealed);
}

void FogOfWarSystem::SystemResolvedHandler(lib::registry::TypeId resolvedSystem, const lrs::ResolvedEntities& entities) {
    if (resolvedSystem != colorMatchingSystem_) return;
    lrs::ResolvedEntities revealed;
    for (const HexCellEntityPtr& matched : entities) {
        for (const HexCellEntityPtr& entity : RevealHiddenNeighbours(matched->CubePosition())) revealed.push_back(entity);
    }
    ReportDistinct(revealed);
}

void FogOfWarSystem::ReportDistinct(const lrs::ResolvedEntities& revealed) {
    // Fog is removed once, so an entity is revealed once; the filter keeps the report exact anyway.
    lrs::ResolvedEntities distinct;
    std::unordered_set<const lib::rack::HexCellEntity*> seen;
    for (const HexCellEntityPtr& entity : revealed) {
        if (seen.insert(entity.get()).second) distinct.push_back(entity);
    }
    // Nothing revealed means no report, so listeners are not called with an empty list.
    if (!distinct.empty()) ReportResolution(distinct);
}

}  // namespace kq::qb::rack::systems

/*
 * Yields the area around the landing cell that a recolouring shot covers, provided it hits a
 * coloured entity that is not fogged.
 */
#include "level/highlighting/systems/RecolorEntitiesHighlightSystem.hpp"

#include "board/components/Extensions.hpp"
#include "board/components/FogOfWarComponent.hpp"
#include "board/components/RecolorComponent.hpp"

namespace kq::lib::bubbleshooter::highlighting::systems {

utils::Generator<engine::Vector2Int> RecolorEntitiesHighlightSystem::Trigger(EntityShotModel shotModel,
                                                                             const HighlightCoordinates&) {
    const rack::HexCellEntityPtr& target = shotModel.CollidedEntity;
    const auto recolor = shotModel.ShotEntity->GetComponent<rack::components::RecolorComponent>();
    if (target == nullptr || !rack::components::extensions::HasColor(target) ||
        target->HasComponent<rack::components::FogOfWarComponent>() || recolor == nullptr) {
        co_return;
    }
    // These are coordinates, not entities, so cells are named whether or not they hold a bubble.
    for (const engine::Vector2Int& cell : gridManager_.GetNeighboursOffsetCoords(shotModel.LandingGridCoord, recolor->Radius, false)) {
        co_yield cell;
    }
    // The hit cell can also lie within the radius, so a walk may name it twice.
    co_yield target->OffsetPosition();
}

}  // namespace kq::lib::bubbleshooter::highlighting::systems

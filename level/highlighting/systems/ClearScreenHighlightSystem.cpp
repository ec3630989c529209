/*
 * Checks the shot once, then hands out the positions of the grid's on-screen entities one at a
 * time.
 */
#include "level/highlighting/systems/ClearScreenHighlightSystem.hpp"

#include "board/components/ClearScreenComponent.hpp"

namespace kq::lib::bubbleshooter::highlighting::systems {

utils::Generator<engine::Vector2Int> ClearScreenHighlightSystem::Trigger(EntityShotModel shotModel,
                                                                         const HighlightCoordinates&) {
    // A shot that hits no entity previews nothing, even when it carries the component.
    if (shotModel.CollidedEntity == nullptr ||
        !shotModel.ShotEntity->HasComponent<rack::components::ClearScreenComponent>()) {
        co_return;
    }
    for (const rack::HexCellEntityPtr& entity : gridManager_.GetAllEntitiesOnScreen()) {
        co_yield entity->OffsetPosition();
    }
}

}  // namespace kq::lib::bubbleshooter::highlighting::systems

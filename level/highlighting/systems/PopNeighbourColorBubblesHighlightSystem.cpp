/*
 * Yields the cells of the landing cell's direct neighbours that have a colour and do not ignore
 * colour, provided the shot carries the popping component; no colours are compared.
 */
#include "level/highlighting/systems/PopNeighbourColorBubblesHighlightSystem.hpp"

#include "board/components/BubbleColorComponent.hpp"
#include "board/components/IgnoreColorComponent.hpp"
#include "board/components/PopNeighbourColorBubblesComponent.hpp"

namespace kq::lib::bubbleshooter::highlighting::systems {

utils::Generator<engine::Vector2Int> PopNeighbourColorBubblesHighlightSystem::Trigger(EntityShotModel shotModel,
                                                                                      const HighlightCoordinates&) {
    if (!shotModel.ShotEntity->HasComponent<rack::components::PopNeighbourColorBubblesComponent>()) {
        co_return;
    }
    for (const rack::HexCellEntityPtr& neighbour : gridManager_.GetNeighbouringEntities(shotModel.LandingGridCoord)) {
        if (neighbour != nullptr && neighbour->HasComponent<rack::components::BubbleColorComponent>() &&
            !neighbour->HasComponent<rack::components::IgnoreColorComponent>()) {
            co_yield neighbour->OffsetPosition();
        }
    }
    // Reached even when no neighbour qualifies, so a shot with the component names at least its
    // landing cell.
    co_yield shotModel.LandingGridCoord;
}

}  // namespace kq::lib::bubbleshooter::highlighting::systems

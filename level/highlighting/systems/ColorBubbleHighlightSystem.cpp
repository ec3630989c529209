/*
 * Runs the group search with the shot as root in the landing cell, yields the group if it is large
 * enough, then decides separately whether to yield the landing cell. The group list is a member
 * that is read between yields, so walks on one object must not overlap.
 */
#include "level/highlighting/systems/ColorBubbleHighlightSystem.hpp"

#include "board/components/BubbleColorComponent.hpp"

namespace kq::lib::bubbleshooter::highlighting::systems {

void ColorBubbleHighlightSystem::BFSColoredNeighbours(std::vector<rack::HexCellEntityPtr>& matchedCluster,
                                                      const rack::HexCellEntityPtr& root,
                                                      engine::Vector2Int rootOffsetPosition, rack::BubbleColor color) {
    search_.Run(gridManager_, matchedCluster, root, rootOffsetPosition, color);
}

utils::Generator<engine::Vector2Int> ColorBubbleHighlightSystem::Trigger(EntityShotModel shotModel,
                                                                         const HighlightCoordinates&) {
    const auto color = shotModel.ShotEntity->GetComponent<rack::components::BubbleColorComponent>();
    if (color == nullptr) {
        co_return;
    }
    const engine::Vector2Int landing = shotModel.LandingGridCoord;
    BFSColoredNeighbours(matchedCluster_, shotModel.ShotEntity, landing, color->Color);
    // The shot counts here: with two matching bubbles the size is 3 > 2 and both are yielded, with
    // one it is 2 and none is.
    if (matchedCluster_.size() > static_cast<std::size_t>(MIN_CLUSTER_SIZE)) {
        // The shot's own position is not the landing cell, which is yielded separately below.
        std::erase(matchedCluster_, shotModel.ShotEntity);
        for (std::size_t i = 0; i < matchedCluster_.size(); ++i) {
            co_yield matchedCluster_[i]->OffsetPosition();
        }
    }
    bool isolated = landing.y == 0 && matchedCluster_.size() <= 2;
    if (isolated) {
        for (const rack::HexCellEntityPtr& neighbour : gridManager_.GetNeighboursWithinRadius(landing, NEIGHBOURS_RADIUS)) {
            if (neighbour != nullptr) {
                isolated = false;
                break;
            }
        }
    }
    if (!isolated) {
        co_yield landing;
    }
}

}  // namespace kq::lib::bubbleshooter::highlighting::systems

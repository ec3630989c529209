#pragma once
// Preview of the multi-matcher: every group of two or more that the shot would form with a coloured
// neighbour of the landing cell, then the landing cell; nothing when no group forms. The shot carries
// a temporary colour component during the search, removed again on every path.
#include <vector>

#include "board/grid/IGridManager.hpp"
#include "level/highlighting/IHighlightSystem.hpp"
#include <memory>

#include "board/components/BubbleColorComponent.hpp"
#include "level/highlighting/systems/GroupSearch.hpp"

namespace kq::lib::bubbleshooter::highlighting::systems {

class MultiMatchingHighlightSystem final : public IHighlightSystem {
public:
    static constexpr int NEIGHBOURS_RADIUS = 1;
    static constexpr int MIN_CLUSTER_SIZE = 2;

    void BFSColoredNeighbours(std::vector<rack::HexCellEntityPtr>& cluster, const rack::HexCellEntityPtr& root,
                              engine::Vector2Int rootOffsetPosition, rack::BubbleColor color);

    explicit MultiMatchingHighlightSystem(const rack::IGridManager& gridManager) : gridManager_(gridManager) {}
    utils::Generator<engine::Vector2Int> Trigger(EntityShotModel shotModel,
                                                 const HighlightCoordinates& alreadyHighlightedCoordinates) override;

private:
    const rack::IGridManager& gridManager_;
    GroupSearch search_;
    std::vector<rack::HexCellEntityPtr> allClustersEntities_;  // a set in insertion order
    std::vector<rack::HexCellEntityPtr> ourCluster_;
    std::shared_ptr<rack::components::BubbleColorComponent> temporaryColor_ =
        std::make_shared<rack::components::BubbleColorComponent>();
};

}  // namespace kq::lib::bubbleshooter::highlighting::systems

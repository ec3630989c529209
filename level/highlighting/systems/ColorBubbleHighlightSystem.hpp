#pragma once
// Preview of the colour match: the group the shot would join, and the landing cell (also without a
// match, except for an isolated landing in row 0).
#include <vector>

#include "board/grid/IGridManager.hpp"
#include "level/highlighting/IHighlightSystem.hpp"
#include "level/highlighting/systems/GroupSearch.hpp"

namespace kq::lib::bubbleshooter::highlighting::systems {

class ColorBubbleHighlightSystem final : public IHighlightSystem {
public:
    static constexpr int NEIGHBOURS_RADIUS = 1;
    static constexpr int MIN_CLUSTER_SIZE = 2;

    // The group search from root standing at rootOffsetPosition, into matchedCluster.
    void BFSColoredNeighbours(std::vector<rack::HexCellEntityPtr>& matchedCluster, const rack::HexCellEntityPtr& root,
                              engine::Vector2Int rootOffsetPosition, rack::BubbleColor color);

    explicit ColorBubbleHighlightSystem(const rack::IGridManager& gridManager) : gridManager_(gridManager) {}
    utils::Generator<engine::Vector2Int> Trigger(EntityShotModel shotModel,
                                                 const HighlightCoordinates& alreadyHighlightedCoordinates) override;

private:
    const rack::IGridManager& gridManager_;
    GroupSearch search_;
    std::vector<rack::HexCellEntityPtr> matchedCluster_;
};

}  // namespace kq::lib::bubbleshooter::highlighting::systems

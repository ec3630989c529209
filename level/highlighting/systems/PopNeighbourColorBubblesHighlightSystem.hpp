#pragma once
// Preview of the neighbour pop: the coloured direct neighbours of the landing cell, then the cell.
#include <vector>

#include "board/grid/IGridManager.hpp"
#include "level/highlighting/IHighlightSystem.hpp"

namespace kq::lib::bubbleshooter::highlighting::systems {

class PopNeighbourColorBubblesHighlightSystem final : public IHighlightSystem {
public:

    explicit PopNeighbourColorBubblesHighlightSystem(const rack::IGridManager& gridManager) : gridManager_(gridManager) {}
    utils::Generator<engine::Vector2Int> Trigger(EntityShotModel shotModel,
                                                 const HighlightCoordinates& alreadyHighlightedCoordinates) override;

private:
    const rack::IGridManager& gridManager_;

};

}  // namespace kq::lib::bubbleshooter::highlighting::systems

#pragma once
// Preview of the colour bomb: every cell within its radius of the landing cell, then the hit cell.
#include <vector>

#include "board/grid/IGridManager.hpp"
#include "level/highlighting/IHighlightSystem.hpp"

namespace kq::lib::bubbleshooter::highlighting::systems {

class RecolorEntitiesHighlightSystem final : public IHighlightSystem {
public:

    explicit RecolorEntitiesHighlightSystem(const rack::IGridManager& gridManager) : gridManager_(gridManager) {}
    utils::Generator<engine::Vector2Int> Trigger(EntityShotModel shotModel,
                                                 const HighlightCoordinates& alreadyHighlightedCoordinates) override;

private:
    const rack::IGridManager& gridManager_;

};

}  // namespace kq::lib::bubbleshooter::highlighting::systems

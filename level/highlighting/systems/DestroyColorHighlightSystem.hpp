#pragma once
// Preview of the colour remover: on-screen bubbles of exactly the hit bubble's colour, bottom rows
// first, up to the remover's count; fogged bubbles and closed gates are left out.
#include <vector>

#include "board/grid/IGridManager.hpp"
#include "level/highlighting/IHighlightSystem.hpp"

namespace kq::lib::bubbleshooter::highlighting::systems {

class DestroyColorHighlightSystem final : public IHighlightSystem {
public:

    explicit DestroyColorHighlightSystem(const rack::IGridManager& gridManager) : gridManager_(gridManager) {}
    utils::Generator<engine::Vector2Int> Trigger(EntityShotModel shotModel,
                                                 const HighlightCoordinates& alreadyHighlightedCoordinates) override;

private:
    const rack::IGridManager& gridManager_;

};

}  // namespace kq::lib::bubbleshooter::highlighting::systems

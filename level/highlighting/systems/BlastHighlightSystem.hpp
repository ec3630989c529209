#pragma once
// Preview of blasts: the blast cells of blast entities next to a plain shot's landing cell or on cells
// earlier previews named, one level deep, empty cells included.
#include <vector>

#include "board/grid/IGridManager.hpp"
#include "level/highlighting/IHighlightSystem.hpp"
#include "platform/engine/Math.hpp"

namespace kq::lib::bubbleshooter::highlighting::systems {

class BlastHighlightSystem final : public IHighlightSystem {
public:

    explicit BlastHighlightSystem(const rack::IGridManager& gridManager) : gridManager_(gridManager) {}
    utils::Generator<engine::Vector2Int> Trigger(EntityShotModel shotModel,
                                                 const HighlightCoordinates& alreadyHighlightedCoordinates) override;

private:
    const rack::IGridManager& gridManager_;
    std::vector<engine::Vector3Int> highlightedCoords_;  // a set
    std::vector<rack::HexCellEntityPtr> entitiesToCheck_;  // a set in insertion order
};

}  // namespace kq::lib::bubbleshooter::highlighting::systems

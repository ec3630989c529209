/*
 * Works out which cells blasts would cover, in two phases inside one coroutine. It first collects
 * candidate entities from the landing cell's neighbours and from cells named by earlier previews,
 * then yields each candidate's blast cells, skipping cells it has already given. Both lists are
 * members cleared at the start of a walk, so one walk must end before the next begins on the same
 * object.
 */
#include "level/highlighting/systems/BlastHighlightSystem.hpp"

#include <algorithm>
#include <memory>

#include "board/components/BlastComponent.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "board/grid/HexGridUtils.hpp"
#include "level/highlighting/systems/GroupSearch.hpp"

namespace kq::lib::bubbleshooter::highlighting::systems {

utils::Generator<engine::Vector2Int> BlastHighlightSystem::Trigger(EntityShotModel shotModel,
                                                                   const HighlightCoordinates& alreadyHighlightedCoordinates) {
    highlightedCoords_.clear();
    entitiesToCheck_.clear();
    const auto addToCheck = [this](const rack::HexCellEntityPtr& entity) {
        if (entity != nullptr && !ContainsEntity(entitiesToCheck_, entity.get())) {
            entitiesToCheck_.push_back(entity);
        }
    };
    // Without a colour tag on the shot the neighbours are skipped, but blasts on earlier previews'
    // cells still count.
    const auto tag = shotModel.ShotEntity->GetTagComponent();
    if (tag != nullptr && dynamic_cast<const rack::components::tags::ColoredBubbleTag*>(tag.get()) != nullptr) {
        for (const rack::HexCellEntityPtr& neighbour : gridManager_.GetNeighbouringEntities(shotModel.LandingGridCoord)) {
            addToCheck(neighbour);
        }
    }
    // The earlier previews' cells as they stand now; this system's own cells come later.
    const std::size_t earlierCells = alreadyHighlightedCoordinates.Count();
    // Both gathering loops finish before the first co_yield, so cells this walk adds to the set
    // are not read back as new candidates.
    for (std::size_t i = 0; i < earlierCells; ++i) {
        addToCheck(gridManager_.GetEntity(alreadyHighlightedCoordinates[i]));
    }
    for (std::size_t i = 0; i < entitiesToCheck_.size(); ++i) {
        const auto blast = entitiesToCheck_[i]->GetComponent<rack::components::BlastComponent>();
        if (blast == nullptr) {
            continue;
        }
        const engine::Vector3Int origin = entitiesToCheck_[i]->CubePosition();
        for (const engine::Vector3Int& offset : *blast->Offsets) {
            const engine::Vector3Int cube = origin + offset;
            // Two blasts can overlap; a shared cell is yielded once, for the first blast that
            // reaches it.
            if (std::find(highlightedCoords_.begin(), highlightedCoords_.end(), cube) != highlightedCoords_.end()) {
                continue;
            }
            highlightedCoords_.push_back(cube);
            co_yield rack::HexGridUtils::ConvertToOffsetCoordinates(cube);
        }
    }
}

}  // namespace kq::lib::bubbleshooter::highlighting::systems

/*
 * Declares a preview that depends on the shot and the grid alone: it ignores the cells named
 * earlier and keeps no state between walks. The grid is held by reference and must outlive the
 * object.
 */
#pragma once
// Preview of the screen clearer: every on-screen entity.
#include <vector>

#include "board/grid/IGridManager.hpp"
#include "level/highlighting/IHighlightSystem.hpp"

namespace kq::lib::bubbleshooter::highlighting::systems {

class ClearScreenHighlightSystem final : public IHighlightSystem {
public:

    explicit ClearScreenHighlightSystem(const rack::IGridManager& gridManager) : gridManager_(gridManager) {}
    utils::Generator<engine::Vector2Int> Trigger(EntityShotModel shotModel,
                                                 const HighlightCoordinates& alreadyHighlightedCoordinates) override;

private:
    const rack::IGridManager& gridManager_;

};

}  // namespace kq::lib::bubbleshooter::highlighting::systems

#pragma once
// The plain match: a landed bubble pops with its same-colour group when the group holds at least
// MIN_CLUSTER_SIZE bubbles. Acts only on the entity that starts a pass (no source).
#include "board/BubbleColor.hpp"
#include "board/grid/IGridManager.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IActiveResolution.hpp"
#include "board/resolution/IDropInvoker.hpp"
#include "board/systems/ColoredGroupSearch.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::rack::systems {

class ColorMatchingSystem : public BaseResolutionSystem, public IActiveResolution, public IDropInvoker {
public:
    static constexpr int MIN_CLUSTER_SIZE = 3;

    using Inject = di::Deps<IGridManager&>;
    explicit ColorMatchingSystem(IGridManager& gridManager) : gridManager_(gridManager) {}

    void Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr& triggerSource) override;

    // The group of root for color, breadth first, one entity per advance: the root first whatever
    // its colour, then each direct neighbour not yet examined that matches color (a Rainbow bubble
    // matches every colour; a search with Rainbow matches only Rainbow). Each neighbour is examined
    // once; resolved entities are not left out.
    static IGridManager::Sequence<HexCellEntityPtr> BFSColoredNeighbours(const IGridManager* gridManager,
                                                                         HexCellEntityPtr root, BubbleColor color);

private:
    IGridManager& gridManager_;
    ColoredGroupSearch search_;  // kept between shots
};

}  // namespace kq::lib::rack::systems

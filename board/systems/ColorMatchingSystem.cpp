/*
 * Finds the same-colour group around a landed bubble and resolves it if it is large enough.
 * Trigger drains a search kept as a member, while the static sequence gives each caller a search
 * of its own.
 */
#include "board/systems/ColorMatchingSystem.hpp"

#include "board/components/BubbleColorComponent.hpp"
#include "board/components/Extensions.hpp"
#include "board/components/RackResolutionComponent.hpp"

namespace kq::lib::rack::systems {

using components::RackResolutionComponent;

IGridManager::Sequence<HexCellEntityPtr> ColorMatchingSystem::BFSColoredNeighbours(const IGridManager* gridManager,
                                                                                   HexCellEntityPtr root,
                                                                                   BubbleColor color) {
    // Lives in the coroutine, so concurrent walks do not disturb each other. The grid is held only
    // by pointer and must outlive the sequence.
    ColoredGroupSearch search;
    search.Start(std::move(root));
    while (HexCellEntityPtr entity = search.Next(*gridManager, color)) {
        co_yield entity;
    }
}

void ColorMatchingSystem::Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr& triggerSource) {
    // A source means the trigger came from another entity, which must not start a match.
    if (triggerSource || !triggeredEntity->HasComponent<components::BubbleColorComponent>() ||
        triggeredEntity->HasComponent<RackResolutionComponent>()) {
        return;
    }
    auto group = reportLists_.Borrow();
    // The whole group is read before anything is marked.
    search_.Start(triggeredEntity);
    const BubbleColor color = components::extensions::GetColor(triggeredEntity);
    while (HexCellEntityPtr member = search_.Next(gridManager_, color)) group->push_back(std::move(member));
    // Nothing is marked yet, so a group of two stays on the board untouched, while three pop.
    if (group->size() < static_cast<std::size_t>(MIN_CLUSTER_SIZE)) return;
    for (const HexCellEntityPtr& member : *group) member->AddComponent<RackResolutionComponent>();
    ReportResolution(*group);
}

}  // namespace kq::lib::rack::systems

#include "board/systems/ColorMatchingSystem.hpp"

#include <deque>
#include <unordered_set>

#include "board/components/BubbleColorComponent.hpp"
#include "board/components/Extensions.hpp"
#include "board/components/RackResolutionComponent.hpp"

namespace kq::lib::rack::systems {

using components::RackResolutionComponent;

IGridManager::Sequence<HexCellEntityPtr> ColorMatchingSystem::BFSColoredNeighbours(const IGridManager* gridManager,
                                                                                   HexCellEntityPtr root,
                                                                                   BubbleColor color) {
    std::unordered_set<const HexCellEntity*> visited{root.get()};
    std::deque<HexCellEntityPtr> queue{root};
    while (!queue.empty()) {
        const HexCellEntityPtr entity = std::move(queue.front());
        queue.pop_front();
        co_yield entity;
        for (const HexCellEntityPtr& neighbour : gridManager->GetNeighbouringEntities(entity->CubePosition())) {
            if (visited.insert(neighbour.get()).second && components::extensions::MatchesWithColor(neighbour, color)) {
                queue.push_back(neighbour);
            }
        }
    }
}

void ColorMatchingSystem::Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr& triggerSource) {
    if (triggerSource || !triggeredEntity->HasComponent<components::BubbleColorComponent>() ||
        triggeredEntity->HasComponent<RackResolutionComponent>()) {
        return;
    }
    ResolvedEntities group;
    for (const HexCellEntityPtr& member :
         BFSColoredNeighbours(&gridManager_, triggeredEntity, components::extensions::GetColor(triggeredEntity))) {
        group.push_back(member);
    }
    if (group.size() < static_cast<std::size_t>(MIN_CLUSTER_SIZE)) return;
    for (const HexCellEntityPtr& member : group) member->AddComponent<RackResolutionComponent>();
    ReportResolution(group);
}

}  // namespace kq::lib::rack::systems

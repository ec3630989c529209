/*
 * Tries the colours around the matcher one after another, growing a group from the matcher for
 * each and marking the groups that are large enough. The matcher's own mark is taken off after
 * every round and put back at the end, and everything popped goes out in one report.
 */
#include "board/systems/MultiMatchingSystem.hpp"

#include "board/components/BubbleColorComponent.hpp"
#include "board/components/MultiMatchComponent.hpp"
#include "board/components/RackResolutionComponent.hpp"
#include "board/systems/ColorMatchingSystem.hpp"
#include "foundation/collections/OrderedSet.hpp"

namespace kq::lib::rack::systems {

using components::BubbleColorComponent;
using components::RackResolutionComponent;

void MultiMatchingSystem::Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr&) {
    const HexCellEntityPtr& matcher = triggeredEntity;
    if (!matcher->HasComponent<components::MultiMatchComponent>() || matcher->HasComponent<RackResolutionComponent>()) {
        return;
    }
    // Removed first so that the add makes a new colour component, which the loop below rewrites
    // for each neighbour it tries.
    matcher->RemoveComponent<BubbleColorComponent>();
    const auto color = matcher->AddComponent<BubbleColorComponent>();

    OrderedSet<HexCellEntityPtr> result;
    for (const HexCellEntityPtr& neighbour :
         gridManager_.GetNeighboursWithinRadius(matcher->CubePosition(), NEIGHBOURS_RADIUS)) {
        const auto neighbourColor = neighbour->GetComponent<BubbleColorComponent>();
        // A neighbour popped with an earlier group is skipped here, so two red neighbours take one
        // round, not two.
        if (!neighbourColor || neighbour->HasComponent<RackResolutionComponent>()) continue;
        color->Color = neighbourColor->Color;
        ResolvedEntities group;
        for (const HexCellEntityPtr& member :
             ColorMatchingSystem::BFSColoredNeighbours(&gridManager_, matcher, color->Color)) {
            group.push_back(member);
        }
        if (group.size() >= static_cast<std::size_t>(MIN_CLUSTER_SIZE)) {
            for (const HexCellEntityPtr& member : group) {
                if (member->AddComponent<RackResolutionComponent>()) result.Add(member);
            }
        }
        // Unresolved again, so it starts the next neighbour's group.
        matcher->RemoveComponent<RackResolutionComponent>();
    }
    matcher->AddComponent<RackResolutionComponent>();
    // Needed when no group was large enough; otherwise the set already holds the matcher.
    result.Add(matcher);
    ReportResolution(ResolvedEntities(result.begin(), result.end()));
}

}  // namespace kq::lib::rack::systems

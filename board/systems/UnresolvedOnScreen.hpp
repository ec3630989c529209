#pragma once
// The unresolved on-screen entities that carry every one of the given components, top-down and left
// to right, collected before the caller changes anything: what the per-shot rules of counters and
// gates update.
#include "board/components/RackResolutionComponent.hpp"
#include "board/grid/IGridManager.hpp"
#include "board/resolution/SystemResolvedEvent.hpp"

namespace kq::lib::rack::systems {

template <class... Components>
ResolvedEntities UnresolvedOnScreenWith(const IGridManager& gridManager) {
    ResolvedEntities found;
    for (const HexCellEntityPtr& entity : gridManager.GetAllEntitiesOnScreen()) {
        if ((entity->HasComponent<Components>() && ...) &&
            !entity->HasComponent<components::RackResolutionComponent>()) {
            found.push_back(entity);
        }
    }
    return found;
}

}  // namespace kq::lib::rack::systems

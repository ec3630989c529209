#pragma once
// The unresolved on-screen entities that carry every one of the given components, top-down and left
// to right, collected before the caller changes anything: what the per-shot rules of counters and
// gates update. The rows are walked in place, into a list the caller keeps between shots.
#include <algorithm>

#include "board/components/RackResolutionComponent.hpp"
#include "board/grid/IGridManager.hpp"
#include "board/resolution/SystemResolvedEvent.hpp"

namespace kq::lib::rack::systems {

// Appends the entities to found.
template <class... Components>
void CollectUnresolvedOnScreenWith(const IGridManager& gridManager, ResolvedEntities& found) {
    const int last = gridManager.CurrentLowestRow();
    for (int row = std::max(gridManager.FirstRowOnScreen(), 0); row <= last; ++row) {
        for (const HexCellEntityPtr& entity : gridManager.RowCells(row)) {
            if (entity != nullptr && (entity->HasComponent<Components>() && ...) &&
                !entity->HasComponent<components::RackResolutionComponent>()) {
                found.push_back(entity);
            }
        }
    }
}

}  // namespace kq::lib::rack::systems

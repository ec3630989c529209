#pragma once
// The unresolved on-screen entities that carry every one of the given components, top-down and left
// to right, collected before the caller changes anything: what the per-shot rules of counters and
// gates update. The rows are walked in place, into a list the caller keeps between shots.
#include <algorithm>
#include <optional>
#include <type_traits>

#include "board/components/CounterComponent.hpp"
#include "board/components/GateComponent.hpp"
#include "board/components/RackResolutionComponent.hpp"
#include "board/grid/IGridManager.hpp"
#include "board/resolution/SystemResolvedEvent.hpp"

namespace kq::lib::rack::systems {

// The grid's count for the exact class, when it keeps one.
template <class Component>
constexpr std::optional<CountedComponent> CountedKindOf() {
    if constexpr (std::is_same_v<Component, components::CounterComponent>) {
        return CountedComponent::Counter;
    } else if constexpr (std::is_same_v<Component, components::GateComponent>) {
        return CountedComponent::Gate;
    } else {
        return std::nullopt;
    }
}

// Whether the grid holds no entity with that class, by its count.
template <class Component>
bool SurelyAbsent(const IGridManager& gridManager) {
    constexpr std::optional<CountedComponent> kind = CountedKindOf<Component>();
    if constexpr (kind.has_value()) {
        return !gridManager.MayHoldComponent(*kind);
    } else {
        return false;
    }
}

// Appends the entities to found. Without the walk when the grid holds none of a counted class.
template <class... Components>
void CollectUnresolvedOnScreenWith(const IGridManager& gridManager, ResolvedEntities& found) {
    if ((SurelyAbsent<Components>(gridManager) || ...)) return;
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

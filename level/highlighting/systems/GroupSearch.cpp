/*
 * Breadth-first search over the hex grid that gathers the entities connected to a root by matching
 * colour. Comparison is by entity address, and an entity is marked as visited when first seen,
 * whether or not it matches, so it is tested at most once.
 */
#include "level/highlighting/systems/GroupSearch.hpp"

#include <algorithm>

#include "board/components/Extensions.hpp"
#include "board/components/FogOfWarComponent.hpp"
#include "board/grid/HexGridUtils.hpp"

namespace kq::lib::bubbleshooter::highlighting::systems {

bool ContainsEntity(const std::vector<rack::HexCellEntityPtr>& list, const rack::HexCellEntity* entity) {
    return std::any_of(list.begin(), list.end(), [entity](const rack::HexCellEntityPtr& e) { return e.get() == entity; });
}

void GroupSearch::Run(const rack::IGridManager& grid, std::vector<rack::HexCellEntityPtr>& group,
                      const rack::HexCellEntityPtr& root, engine::Vector2Int rootOffsetPosition,
                      rack::BubbleColor color) {
    group.clear();
    visited.clear();
    toVisit.clear();
    visited.push_back(root);
    toVisit.push_back(root);
    for (std::size_t head = 0; head < toVisit.size(); ++head) {
        // Copied, not referenced: the push_back below can reallocate toVisit.
        const rack::HexCellEntityPtr x = toVisit[head];
        group.push_back(x);
        // The shot does not stand in the landing cell yet, so its own position would start the
        // search in the wrong place.
        const engine::Vector3Int centre =
            rack::HexGridUtils::ConvertToCubeCoordinates(x == root ? rootOffsetPosition : x->OffsetPosition());
        // The radius-1 ring in its walk order, read cell by cell without a lazy sequence per cell.
        for (const engine::Vector3Int& offset : rack::HexGridUtils::RING_ONE_OFFSETS) {
            const rack::HexCellEntityPtr entity = grid.GetEntity(centre + offset);
            if (entity == nullptr || ContainsEntity(visited, entity.get())) {
                continue;
            }
            visited.push_back(entity);
            // The root itself is not tested, so the group holds at least the root and a size of 1
            // means no match.
            if (rack::components::extensions::MatchesWithColor(entity, color) &&
                !entity->HasComponent<rack::components::FogOfWarComponent>()) {
                toVisit.push_back(entity);
            }
        }
    }
}

}  // namespace kq::lib::bubbleshooter::highlighting::systems

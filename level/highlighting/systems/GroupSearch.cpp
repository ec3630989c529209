#include "level/highlighting/systems/GroupSearch.hpp"

#include <algorithm>

#include "board/components/Extensions.hpp"
#include "board/components/FogOfWarComponent.hpp"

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
        const rack::HexCellEntityPtr x = toVisit[head];
        group.push_back(x);
        const engine::Vector2Int centre = x == root ? rootOffsetPosition : x->OffsetPosition();
        for (const rack::HexCellEntityPtr& entity : grid.GetNeighboursWithinRadius(centre, 1)) {
            if (entity == nullptr || ContainsEntity(visited, entity.get())) {
                continue;
            }
            visited.push_back(entity);
            if (rack::components::extensions::MatchesWithColor(entity, color) &&
                !entity->HasComponent<rack::components::FogOfWarComponent>()) {
                toVisit.push_back(entity);
            }
        }
    }
}

}  // namespace kq::lib::bubbleshooter::highlighting::systems

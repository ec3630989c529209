#pragma once
// The group search of the matching previews: the shot searched as if it stood in the landing cell.
// Fogged bubbles neither match nor carry the search. The lists are the caller's working storage.
#include <cstddef>
#include <vector>

#include "board/BubbleColor.hpp"
#include "board/grid/IGridManager.hpp"

namespace kq::lib::bubbleshooter::highlighting::systems {

struct GroupSearch {
    std::vector<rack::HexCellEntityPtr> visited;
    std::vector<rack::HexCellEntityPtr> toVisit;  // a queue: entries before head have left it

    // Fills group (emptied first) with the entities in the order they leave the queue, root first.
    void Run(const rack::IGridManager& grid, std::vector<rack::HexCellEntityPtr>& group,
             const rack::HexCellEntityPtr& root, engine::Vector2Int rootOffsetPosition, rack::BubbleColor color);
};

// Whether the list holds the entity (working lists are short).
bool ContainsEntity(const std::vector<rack::HexCellEntityPtr>& list, const rack::HexCellEntity* entity);

}  // namespace kq::lib::bubbleshooter::highlighting::systems

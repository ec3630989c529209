#include "board/systems/EntityCleanupSystem.hpp"

#include "board/components/RackResolutionComponent.hpp"

namespace kq::lib::rack::systems {
namespace {

bool Resolved(const HexCellEntity* entity) {
    return entity != nullptr && entity->HasComponent<components::RackResolutionComponent>();
}

}  // namespace

void EntityCleanupSystem::Trigger() {
    // The rows are fixed when the walk starts, each row is walked left to right and each cell read
    // when it is reached, so the walk sees the cells it has emptied.
    const int last = gridManager_.CurrentLowestRow();
    auto cleared = reportLists_.Borrow();
    for (int row = 0; row <= last; ++row) {
        for (const HexCellEntityPtr& cell : gridManager_.RowCells(row)) {
            if (!Resolved(cell.get())) continue;
            HexCellEntityPtr entity = cell;  // the clear below empties the cell
            gridManager_.ClearCoordinate(entity->OffsetPosition());  // at once: the walk sees the emptied cell
            cleared->push_back(std::move(entity));
        }
    }
    if (!cleared->empty()) ReportResolution(*cleared);
}

}  // namespace kq::lib::rack::systems

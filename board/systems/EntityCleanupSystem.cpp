#include "board/systems/EntityCleanupSystem.hpp"

#include "board/components/RackResolutionComponent.hpp"

namespace kq::lib::rack::systems {
namespace {

bool Resolved(const HexCellEntity* entity) {
    return entity != nullptr && entity->HasComponent<components::RackResolutionComponent>();
}

}  // namespace

void EntityCleanupSystem::Trigger() {
    if (gridManager_.ChangeCount() == 0) return;  // no grid
    // The rows are fixed when the walk starts, each row is walked left to right and each cell read
    // when it is reached, so the walk sees the cells it has emptied.
    const int columns = gridManager_.Columns();
    const int last = gridManager_.CurrentLowestRow();
    std::size_t count = 0;
    for (int row = 0; row <= last; ++row) {
        for (int column = 0; column < columns - (row % 2); ++column) {
            count += Resolved(gridManager_.PeekEntity(engine::Vector2Int{column, row})) ? 1 : 0;
        }
    }
    if (count == 0) return;
    ResolvedEntities cleared;
    cleared.reserve(count);
    for (int row = 0; row <= last; ++row) {
        for (int column = 0; column < columns - (row % 2); ++column) {
            const engine::Vector2Int cell{column, row};
            if (!Resolved(gridManager_.PeekEntity(cell))) continue;
            HexCellEntityPtr entity = gridManager_.GetEntity(cell);
            gridManager_.ClearCoordinate(entity->OffsetPosition());  // at once: the walk sees the emptied cell
            cleared.push_back(std::move(entity));
        }
    }
    if (!cleared.empty()) ReportResolution(cleared);
}

}  // namespace kq::lib::rack::systems

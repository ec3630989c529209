#include "board/systems/DropEntitiesSystem.hpp"

#include <algorithm>

#include "board/components/RackResolutionComponent.hpp"
#include "board/grid/HexGridUtils.hpp"

namespace kq::lib::rack::systems {
namespace {

bool Standing(const HexCellEntity& entity) { return !entity.HasComponent<components::RackResolutionComponent>(); }
bool StandingPtr(const HexCellEntityPtr& entity) { return Standing(*entity); }

}  // namespace

HexCellEntity* DropEntitiesSystem::StandingAt(engine::Vector2Int offset) const {
    if (!InBounds(offset)) return nullptr;
    // The rows of the walk were read into the table; a cell below them (the lowest row set by hand
    // above an entity) is asked of the grid.
    if (offset.y < tableRows_) {
        const std::size_t index = CellIndex(offset);
        return standing_[index] != 0 ? cells_[index] : nullptr;
    }
    HexCellEntity* entity = gridManager_.PeekEntity(offset);
    return entity != nullptr && Standing(*entity) ? entity : nullptr;
}

void DropEntitiesSystem::ReadCells() {
    tableRows_ = std::min(gridManager_.CurrentLowestRow(), rows_ - 1) + 1;
    const std::size_t size = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(tableRows_);
    cells_.assign(size, nullptr);
    standing_.assign(size, 0);
    for (int row = 0; row < tableRows_; ++row) {
        for (int column = 0; column < columns_ - (row % 2); ++column) {
            const engine::Vector2Int offset{column, row};
            // The grid keeps the entity alive; the check changes no cell and no mark before its report.
            HexCellEntity* entity = gridManager_.PeekEntity(offset);
            cells_[CellIndex(offset)] = entity;
            standing_[CellIndex(offset)] = entity != nullptr && Standing(*entity);
        }
    }
}

void DropEntitiesSystem::MarkConnected() {
    for (const HexCellEntityPtr& anchor : gridManager_.GetAllEntitiesFromRow(0, 0, StandingPtr)) {
        std::uint8_t& anchorMark = connected_[CellIndex(anchor->OffsetPosition())];
        if (anchorMark != 0) continue;
        // Marked when pushed, so each entity is pushed once.
        anchorMark = 1;
        stack_.clear();
        stack_.push_back(anchor.get());
        while (!stack_.empty()) {
            const engine::Vector3Int cube = stack_.back()->CubePosition();
            stack_.pop_back();
            for (const engine::Vector3Int& direction : HexGridUtils::NEIGHBOUR_OFFSETS) {
                HexCellEntity* neighbour = StandingAt(HexGridUtils::ConvertToOffsetCoordinates(cube + direction));
                if (neighbour == nullptr) continue;
                std::uint8_t& mark = connected_[CellIndex(neighbour->OffsetPosition())];
                if (mark != 0) continue;
                mark = 1;
                stack_.push_back(neighbour);
            }
        }
    }
}

void DropEntitiesSystem::Trigger() {
    columns_ = gridManager_.Columns();
    rows_ = gridManager_.Rows();
    connected_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
    ReadCells();
    MarkConnected();
    // Grid order over the rows read above, as a walk over every entity would give. The list is the
    // check's own: a listener may start another check while it is delivered.
    const auto droppedAt = [&](std::size_t index) {
        return standing_[index] != 0 && connected_[CellIndex(cells_[index]->OffsetPosition())] == 0;
    };
    std::size_t count = 0;
    for (std::size_t index = 0; index < cells_.size(); ++index) count += droppedAt(index) ? 1 : 0;
    if (count == 0) return;
    ResolvedEntities dropped;
    dropped.reserve(count);
    for (int row = 0; row < tableRows_; ++row) {
        for (int column = 0; column < columns_ - (row % 2); ++column) {
            const engine::Vector2Int offset{column, row};
            // Read again: an entity placed in two cells is marked at the first.
            if (!droppedAt(CellIndex(offset)) || !Standing(*cells_[CellIndex(offset)])) continue;
            cells_[CellIndex(offset)]->AddComponent<components::RackResolutionComponent>();
            dropped.push_back(gridManager_.GetEntity(offset));
        }
    }
    ReportResolution(dropped);
}

}  // namespace kq::lib::rack::systems

#include "board/systems/DropEntitiesSystem.hpp"

#include <algorithm>
#include <array>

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
    HexCellEntity* entity = gridManager_.GetEntity(offset).get();  // the grid keeps it alive
    return entity != nullptr && Standing(*entity) ? entity : nullptr;
}

void DropEntitiesSystem::ReadCells() {
    tableRows_ = std::min(gridManager_.CurrentLowestRow(), rows_ - 1) + 1;
    const std::size_t size = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(tableRows_);
    cells_.assign(size, nullptr);
    standing_.assign(size, 0);
    for (int row = 0; row < tableRows_; ++row) {
        const std::span<const HexCellEntityPtr> cells = gridManager_.RowCells(row);
        for (std::size_t column = 0; column < cells.size(); ++column) {
            // The grid keeps the entity alive; the check changes no cell and no mark before its report.
            HexCellEntity* entity = cells[column].get();
            const std::size_t index = CellIndex(engine::Vector2Int{static_cast<int>(column), row});
            cells_[index] = entity;
            standing_[index] = entity != nullptr && Standing(*entity);
        }
    }
}

void DropEntitiesSystem::MarkConnected() {
    // The direct neighbours as steps in offset coordinates, which depend only on the row's parity.
    std::array<std::array<engine::Vector2Int, 6>, 2> steps{};
    for (int parity = 0; parity < 2; ++parity) {
        const engine::Vector2Int origin{0, 2 + parity};
        const engine::Vector3Int cube = HexGridUtils::ConvertToCubeCoordinates(origin);
        for (std::size_t i = 0; i < HexGridUtils::NEIGHBOUR_OFFSETS.size(); ++i) {
            const engine::Vector2Int cell = HexGridUtils::ConvertToOffsetCoordinates(cube + HexGridUtils::NEIGHBOUR_OFFSETS[i]);
            steps[static_cast<std::size_t>(parity)][i] = engine::Vector2Int{cell.x - origin.x, cell.y - origin.y};
        }
    }
    for (const HexCellEntityPtr& anchor : gridManager_.GetAllEntitiesFromRow(0, 0, StandingPtr)) {
        const engine::Vector2Int anchorCell = anchor->OffsetPosition();
        std::uint8_t& anchorMark = connected_[CellIndex(anchorCell)];
        if (anchorMark != 0) continue;
        // Marked when pushed, so each cell is pushed once.
        anchorMark = 1;
        stack_.clear();
        stack_.push_back(anchorCell);
        while (!stack_.empty()) {
            const engine::Vector2Int cell = stack_.back();
            stack_.pop_back();
            for (const engine::Vector2Int& step : steps[static_cast<std::size_t>(cell.y & 1)]) {
                const engine::Vector2Int next{cell.x + step.x, cell.y + step.y};
                std::size_t index = 0;
                if (next.y >= 0 && next.y < tableRows_) {
                    // The common case, read from the table alone.
                    if (next.x < 0 || next.x >= columns_ - (next.y & 1)) continue;
                    index = CellIndex(next);
                    if (standing_[index] == 0) continue;
                } else {
                    if (StandingAt(next) == nullptr) continue;
                    index = CellIndex(next);
                }
                if (connected_[index] != 0) continue;
                connected_[index] = 1;
                stack_.push_back(next);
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
        return standing_[index] != 0 && connected_[index] == 0;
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

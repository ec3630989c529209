#include "board/systems/DropEntitiesSystem.hpp"

#include <algorithm>

#include "board/components/RackResolutionComponent.hpp"
#include "board/grid/HexGridUtils.hpp"

namespace kq::lib::rack::systems {
namespace {

// The flags of a table cell.
constexpr std::uint8_t kStanding = 1;  // holds a standing entity not yet reached from row 0
constexpr std::uint8_t kOddRow = 2;    // lies in an odd row (set on standing cells)
constexpr std::uint8_t kReached = 4;   // holds a standing entity reached from row 0

bool Standing(const HexCellEntity& entity) { return !entity.HasComponent<components::RackResolutionComponent>(); }

}  // namespace

void DropEntitiesSystem::ReadCells() {
    const int columns = gridManager_.Columns();
    const int rows = gridManager_.Rows();
    reportRows_ = std::min(gridManager_.CurrentLowestRow(), rows - 1) + 1;
    tableWidth_ = columns + 2;
    // Table rows for the rows read so far and the border below them. An entity is read only where its
    // cell is marked standing, so the entity column needs no clearing.
    const auto fitRows = [&](int boardRows) {
        const std::size_t size = static_cast<std::size_t>(tableWidth_) * static_cast<std::size_t>(boardRows + 2);
        if (marks_.size() < size) marks_.resize(size, 0);
        if (cells_.size() < size) cells_.resize(size, nullptr);
    };
    marks_.clear();
    fitRows(reportRows_);
    tableRows_ = 0;
    for (int row = 0; row < rows; ++row) {
        if (row >= reportRows_) fitRows(row + 1);
        bool anyStanding = false;
        const std::span<const HexCellEntityPtr> cells = gridManager_.RowCells(row);
        for (std::size_t column = 0; column < cells.size(); ++column) {
            // The grid keeps the entity alive; the check changes no cell and no mark before its report.
            HexCellEntity* entity = cells[column].get();
            if (entity == nullptr) continue;
            const auto index = static_cast<std::size_t>(TableIndex(static_cast<int>(column), row));
            cells_[index] = entity;
            if (Standing(*entity)) {
                marks_[index] = static_cast<std::uint8_t>(kStanding | ((row & 1) != 0 ? kOddRow : 0));
                anyStanding = true;
            }
        }
        tableRows_ = row + 1;
        if (row + 1 >= reportRows_ && !anyStanding) break;
    }
    // The steps to the direct neighbours depend only on the row's parity.
    for (int parity = 0; parity < 2; ++parity) {
        const engine::Vector2Int origin{0, 2 + parity};
        const engine::Vector3Int cube = HexGridUtils::ConvertToCubeCoordinates(origin);
        for (std::size_t i = 0; i < HexGridUtils::NEIGHBOUR_OFFSETS.size(); ++i) {
            const engine::Vector2Int cell = HexGridUtils::ConvertToOffsetCoordinates(cube + HexGridUtils::NEIGHBOUR_OFFSETS[i]);
            steps_[static_cast<std::size_t>(parity)][i] = (cell.y - origin.y) * tableWidth_ + (cell.x - origin.x);
        }
    }
}

void DropEntitiesSystem::MarkConnected() {
    // Each cell is pushed at most once, so the stack never needs more room than the table has cells.
    // Plain pointers: byte stores could alias the vectors' own fields and force reloads.
    stack_.resize(marks_.size());
    std::uint8_t* const marks = marks_.data();
    int* const stack = stack_.data();
    std::size_t top = 0;
    // The anchors are the standing entities of row 0, left to right.
    for (int column = 0; column < tableWidth_ - 2; ++column) {
        const int anchor = TableIndex(column, 0);
        if ((marks[anchor] & kStanding) == 0) continue;
        // Marked when pushed, so each cell is pushed once.
        marks[anchor] = static_cast<std::uint8_t>((marks[anchor] & ~kStanding) | kReached);
        stack[top++] = anchor;
        while (top > 0) {
            const int cell = stack[--top];
            const auto& steps = steps_[(marks[cell] & kOddRow) != 0 ? 1 : 0];
            for (const int step : steps) {
                std::uint8_t& mark = marks[cell + step];
                if ((mark & kStanding) == 0) continue;
                mark = static_cast<std::uint8_t>((mark & ~kStanding) | kReached);
                stack[top++] = cell + step;
            }
        }
    }
}

void DropEntitiesSystem::Trigger() {
    ReadCells();
    MarkConnected();
    // Grid order over the rows that can drop, as a walk over every entity would give. The list is
    // the check's own: a listener may start another check while it is delivered.
    auto dropped = reportLists_.Borrow();
    for (int row = 0; row < reportRows_; ++row) {
        const std::span<const HexCellEntityPtr> cells = gridManager_.RowCells(row);
        for (std::size_t column = 0; column < cells.size(); ++column) {
            const auto index = static_cast<std::size_t>(TableIndex(static_cast<int>(column), row));
            // Read again: an entity placed in two cells is marked at the first.
            if ((marks_[index] & kStanding) == 0 || !Standing(*cells_[index])) continue;
            cells_[index]->AddComponent<components::RackResolutionComponent>();
            dropped->push_back(cells[column]);
        }
    }
    if (!dropped->empty()) ReportResolution(*dropped);
}

}  // namespace kq::lib::rack::systems

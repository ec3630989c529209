/*
 * Stores the board's cells in one flat array and keeps three things in step with them: the lowest
 * occupied row, a change stamp and the number of cells holding each counted component class. Set
 * and Clear update all three for a single cell, while copying fills an empty model and draws one
 * stamp at the end. Cube coordinates are converted to column and row first, so both forms pass the
 * same bounds check. The counts can go stale when an entity changes after it was placed, and
 * MayHold repairs them when asked.
 */
#include "board/grid/HexGridModel.hpp"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "board/grid/HexGridUtils.hpp"

namespace kq::lib::rack {

namespace {
std::atomic<std::uint64_t> lastChangeStamp{0};
}  // namespace

// Negative sizes become 0, which keeps the array size from wrapping to a huge unsigned number. A
// grid of 3 rows and 11 columns allocates 33 slots, though row 1 uses only 10 of its 11.
HexGridModel::HexGridModel(int hexGridRows, int hexGridCols)
    : rows_(std::max(hexGridRows, 0)),
      columns_(std::max(hexGridCols, 0)),
      hexGrid_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_)),
      countedEpoch_(CountedComponentsEpoch()) {
    MarkChanged();
}

void HexGridModel::Count(const HexCellEntity& entity, int delta) const {
    const std::uint8_t held = entity.CountedComponents();
    if (held == 0) return;
    for (std::size_t kind = 0; kind < kCountedComponentKinds; ++kind) {
        if ((held & CountedBit(static_cast<CountedComponent>(kind))) != 0) counted_[kind] += delta;
    }
}

// An entity can gain or lose a counted component while it sits in a cell, without passing through
// Set or Clear. A moved epoch reveals that, and the counts are then rebuilt from all cells.
bool HexGridModel::MayHold(CountedComponent kind) const {
    const std::uint64_t epoch = CountedComponentsEpoch();
    if (epoch != countedEpoch_) {
        counted_.fill(0);
        for (const HexCellEntityPtr& entity : hexGrid_) {
            if (entity != nullptr) Count(*entity, 1);
        }
        countedEpoch_ = epoch;
    }
    return counted_[static_cast<std::size_t>(kind)] > 0;
}

// fetch_add returns the old value, so the first stamp is 1 and a new model never carries 0.
// Relaxed order is enough because only uniqueness matters.
void HexGridModel::MarkChanged() { changeCount_ = lastChangeStamp.fetch_add(1, std::memory_order_relaxed) + 1; }

HexCellEntityPtr HexGridModel::Get(engine::Vector3Int cube) const {
    return Get(HexGridUtils::ConvertToOffsetCoordinates(cube));
}

HexCellEntityPtr HexGridModel::Set(int column, int row, HexCellEntityPtr entity) {
    assert(entity != nullptr && "emptying a cell is Clear");
    // Null is also the answer for a cell that was empty, so a caller that must tell a refusal
    // apart checks IsInBounds first.
    if (!IsInBounds(column, row) || entity == nullptr) {
        return nullptr;
    }
    // The reference is taken before the move, which leaves entity null; the slot then keeps the
    // object alive.
    HexCellEntity& placed = *entity;
    HexCellEntityPtr previous = std::exchange(Slot(column, row), std::move(entity));
    MarkChanged();
    // Putting an entity back into its own cell subtracts and adds the same classes, so the counts
    // stay level.
    if (previous != nullptr) Count(*previous, -1);
    Count(placed, 1);
    placed.PlaceAt({column, row}, HexGridUtils::ConvertToCubeCoordinates({column, row}));
    if (row > currentLowestRow_) {
        currentLowestRow_ = row;
    }
    return previous;
}

HexCellEntityPtr HexGridModel::Set(engine::Vector3Int cube, HexCellEntityPtr entity) {
    return Set(HexGridUtils::ConvertToOffsetCoordinates(cube), std::move(entity));
}

bool HexGridModel::Clear(int column, int row) {
    if (!IsInBounds(column, row)) {
        return false;
    }
    HexCellEntityPtr& slot = Slot(column, row);
    if (slot != nullptr) Count(*slot, -1);
    slot.reset();
    MarkChanged();
    // Only the lowest row can lose its status here; clearing a cell above it leaves a deeper row
    // occupied.
    if (row == currentLowestRow_) {
        UpdateLowestRow();
    }
    return true;
}

bool HexGridModel::Clear(engine::Vector3Int cube) { return Clear(HexGridUtils::ConvertToOffsetCoordinates(cube)); }

bool HexGridModel::RowHasEntity(int row) const {
    if (row < 0 || row >= rows_) {
        return false;
    }
    for (int column = 0; column < columns_ - (row % 2); ++column) {
        if (Slot(column, row) != nullptr) {
            return true;
        }
    }
    return false;
}

void HexGridModel::UpdateLowestRow() {
    // Row 0 needs no test, since the answer is 0 whether it is occupied or the grid is empty.
    for (int row = currentLowestRow_; row >= 1; --row) {
        if (RowHasEntity(row)) {
            currentLowestRow_ = row;
            return;
        }
    }
    currentLowestRow_ = 0;
}

void HexGridModel::ClearAll() {
    std::fill(hexGrid_.begin(), hexGrid_.end(), nullptr);
    MarkChanged();
    // Zero is exact for an empty grid, so taking the current epoch spares the next MayHold a
    // recount.
    counted_.fill(0);
    countedEpoch_ = CountedComponentsEpoch();
    currentLowestRow_ = 0;
}

bool HexGridModel::IsInBounds(engine::Vector3Int cube) const {
    return IsInBounds(HexGridUtils::ConvertToOffsetCoordinates(cube));
}

// The walk is lazy: each cell is read when it is reached, so changes made between steps are seen,
// and the model must outlive the generator. The yielded pointer keeps its entity alive even if the
// cell is cleared meanwhile.
utils::Generator<HexCellEntityPtr> HexGridModel::GetEntities(int minRow) const {
    for (int row = minRow; row <= currentLowestRow_ && row < rows_; ++row) {
        const int length = columns_ - (row % 2);
        for (int column = 0; column < length; ++column) {
            if (HexCellEntityPtr entity = Get(column, row)) {
                co_yield entity;
            }
        }
    }
}

std::unique_ptr<HexGridModel> HexGridModel::Clone(EntityCopy entityCopy) const {
    auto copy = std::make_unique<HexGridModel>(rows_, columns_);
    copy->CopyEntitiesOf(*this, entityCopy);
    return copy;
}

bool HexGridModel::CopyOf(const HexGridModel& source, EntityCopy entityCopy) {
    // Copying from itself must be refused before ClearAll, which would empty the source.
    if (&source == this || source.rows_ != rows_ || source.columns_ != columns_) return false;
    ClearAll();
    CopyEntitiesOf(source, entityCopy);
    return true;
}

void HexGridModel::CopyEntitiesOf(const HexGridModel& source, EntityCopy entityCopy) {
    // What Set does for each copy, with one new stamp for the whole copy: every cell is empty, so no
    // occupant is uncounted, and the lowest row becomes the deepest row given an entity.
    const int last = std::min(source.currentLowestRow_, rows_ - 1);
    // The lowest row is found afresh: if the source's was set by hand to 5 but its deepest entity
    // is in row 3, the copy ends with 3.
    for (int row = 0; row <= last; ++row) {
        for (int column = 0; column < columns_ - (row % 2); ++column) {
            const HexCellEntityPtr& entity = source.Slot(column, row);
            if (entity == nullptr) continue;
            HexCellEntityPtr placed = entityCopy == EntityCopy::OnWrite ? entity->CloneOnWrite() : entity->Clone();
            Count(*placed, 1);
            placed->PlaceAt({column, row}, HexGridUtils::ConvertToCubeCoordinates({column, row}));
            Slot(column, row) = std::move(placed);
            currentLowestRow_ = std::max(currentLowestRow_, row);
        }
    }
    MarkChanged();
}

}  // namespace kq::lib::rack

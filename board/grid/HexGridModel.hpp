#pragma once
// The cells of one board: a [column, row] array of shared entity references with its bounds and the
// deepest row known to hold an entity.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "board/entities/HexCellEntity.hpp"
#include "foundation/utils/Generator.hpp"
#include "platform/engine/Math.hpp"

namespace kq::lib::rack {

class HexGridModel {
public:
    // All cells empty, CurrentLowestRow 0.
    HexGridModel(int hexGridRows, int hexGridCols);

    int Rows() const { return rows_; }
    // Cells of an even row; odd rows hold one fewer.
    int Columns() const { return columns_; }

    // The deepest row known to hold an entity (0 for an empty grid). Settable by hand; lowering it
    // hides the rows below it from Clone and from the row-bounded queries.
    int CurrentLowestRow() const { return currentLowestRow_; }
    void SetCurrentLowestRow(int row) { currentLowestRow_ = row; }

    // A stamp that changes whenever a cell is set or cleared. Stamps are drawn from one process-wide
    // counter, so two models never share one: a reader that cached the stamp of whichever model was
    // active sees a swap of models or a restored snapshot as a change too.
    std::uint64_t ChangeCount() const { return changeCount_; }

    // The entity in the cell, or null when empty or out of bounds.
    HexCellEntityPtr Get(int column, int row) const {
        return IsInBounds(column, row) ? Slot(column, row) : nullptr;
    }
    // The cells of the row in place, left to right; empty for a row outside the grid.
    std::span<const HexCellEntityPtr> RowCells(int row) const {
        if (row < 0 || row >= rows_) return {};
        return {hexGrid_.data() + static_cast<std::size_t>(row) * columns_,
                static_cast<std::size_t>(columns_ - (row % 2))};
    }
    HexCellEntityPtr Get(engine::Vector2Int offset) const { return Get(offset.x, offset.y); }
    HexCellEntityPtr Get(engine::Vector3Int cube) const;

    // Places entity (which must be present) and returns the previous occupant, untouched. Out of
    // bounds: returns null and changes nothing. In bounds the entity's PositionComponent names the cell
    // (one is added when it has none) and CurrentLowestRow rises to the row when it is deeper. The
    // entity's former cell, if any, is not emptied.
    HexCellEntityPtr Set(int column, int row, HexCellEntityPtr entity);
    HexCellEntityPtr Set(engine::Vector2Int offset, HexCellEntityPtr entity) {
        return Set(offset.x, offset.y, std::move(entity));
    }
    HexCellEntityPtr Set(engine::Vector3Int cube, HexCellEntityPtr entity);

    // Empties the cell; false when out of bounds. Clearing a cell of the lowest row rescans upwards.
    bool Clear(int column, int row);
    bool Clear(engine::Vector2Int offset) { return Clear(offset.x, offset.y); }
    bool Clear(engine::Vector3Int cube);

    // From CurrentLowestRow up to row 1, the first row with an occupied cell becomes the lowest row;
    // 0 when there is none.
    void UpdateLowestRow();
    // Empties every slot and resets CurrentLowestRow to 0.
    void ClearAll();

    bool IsInBounds(int column, int row) const {
        return column >= 0 && row >= 0 && row < rows_ && column < columns_ - (row % 2);
    }
    bool IsInBounds(engine::Vector2Int offset) const { return IsInBounds(offset.x, offset.y); }
    bool IsInBounds(engine::Vector3Int cube) const;

    // Whether some cell may hold an entity with a component of that class: false means none does. The
    // counts follow Set, Clear and ClearAll; after any entity gained or lost such a component the cells
    // are counted again first.
    bool MayHold(CountedComponent kind) const;

    // Entities of the occupied cells, row by row from minRow (>= 0) while the row is at most
    // CurrentLowestRow (read again before each row), each row left to right.
    utils::Generator<HexCellEntityPtr> GetEntities(int minRow) const;

    // How a copy of the model copies its entities: each component at once, or each component when the
    // copy first hands it out (HexCellEntity::CloneOnWrite; this model must then stay unchanged while
    // the copy lives).
    enum class EntityCopy { Deep, OnWrite };
    // A new model of the same size holding a copy of each entity of rows 0 to CurrentLowestRow, placed
    // through Set so the copies carry their own positions.
    std::unique_ptr<HexGridModel> Clone(EntityCopy copy = EntityCopy::Deep) const;
    // Makes this model such a copy of source in place, reusing its cells (every entity it held is
    // let go first). False, changing nothing, when source is this model or differs in size.
    bool CopyOf(const HexGridModel& source, EntityCopy copy);

private:
    bool RowHasEntity(int row) const;
    // Copies source's entities into this model, all of whose cells are empty.
    void CopyEntitiesOf(const HexGridModel& source, EntityCopy copy);
    HexCellEntityPtr& Slot(int column, int row) { return hexGrid_[static_cast<std::size_t>(row) * columns_ + column]; }
    const HexCellEntityPtr& Slot(int column, int row) const {
        return hexGrid_[static_cast<std::size_t>(row) * columns_ + column];
    }

    int rows_;
    int columns_;
    void MarkChanged();
    // Adds delta for each counted class the entity holds.
    void Count(const HexCellEntity& entity, int delta) const;

    int currentLowestRow_ = 0;
    std::uint64_t changeCount_ = 0;
    std::vector<HexCellEntityPtr> hexGrid_;  // Columns slots per row; an odd row's last slot is never used
    // Cells holding each counted class, exact while countedEpoch_ is CountedComponentsEpoch(); mutable
    // since a const query may count again.
    mutable std::array<int, kCountedComponentKinds> counted_{};
    mutable std::uint64_t countedEpoch_ = 0;
};

}  // namespace kq::lib::rack

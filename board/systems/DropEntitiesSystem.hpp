#pragma once
// The drop check: every entity that no longer hangs from the top row through standing (unresolved)
// entities is marked resolved and reported, in grid order.
#include <array>
#include <cstdint>
#include <vector>

#include "board/grid/IGridManager.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "platform/di/Container.hpp"
#include "board/resolution/IPassiveResolution.hpp"

namespace kq::lib::rack::systems {

class DropEntitiesSystem : public BaseResolutionSystem, public IPassiveResolution {
public:
    using Inject = di::Deps<IGridManager&>;
    explicit DropEntitiesSystem(IGridManager& gridManager) : gridManager_(gridManager) {}

    void Trigger() override;

private:
    // Reads rows 0 to the lowest row into the table, and the rows below it for as long as they hold
    // standing entities: a walk from row 0 can reach no further.
    void ReadCells();
    // Marks every standing entity reachable from the standing entities of row 0.
    void MarkConnected();
    // The table has an empty border (one row above and below, one column left and right), so a step
    // from any cell of the board lands inside it.
    int TableIndex(int column, int row) const { return (row + 1) * tableWidth_ + column + 1; }

    IGridManager& gridManager_;
    // Buffers reused between checks, so that a warm check allocates nothing; all are read before the
    // report is made.
    std::vector<std::uint8_t> marks_;   // per table cell: the k* flags of DropEntitiesSystem.cpp
    std::vector<HexCellEntity*> cells_;  // per table cell: the entity, or null
    std::vector<int> stack_;             // table cells still to spread from
    std::array<std::array<int, 6>, 2> steps_{};  // the direct neighbours as table steps, per row parity
    int tableWidth_ = 0;
    int tableRows_ = 0;   // board rows in the table
    int reportRows_ = 0;  // rows 0 to the lowest row: the rows whose entities can drop
};

}  // namespace kq::lib::rack::systems

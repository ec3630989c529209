#pragma once
// The drop check: every entity that no longer hangs from the top row through standing (unresolved)
// entities is marked resolved and reported, in grid order.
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
    // Reads the entities of rows 0 to the lowest row into cells_.
    void ReadCells();
    // Marks every standing entity reachable from the standing entities of row 0.
    void MarkConnected();
    std::size_t CellIndex(engine::Vector2Int offset) const {
        return static_cast<std::size_t>(offset.y) * static_cast<std::size_t>(columns_) +
               static_cast<std::size_t>(offset.x);
    }
    bool InBounds(engine::Vector2Int offset) const {
        return offset.x >= 0 && offset.y >= 0 && offset.y < rows_ && offset.x < columns_ - (offset.y % 2);
    }
    // The standing (unresolved) entity of the cell, or null.
    HexCellEntity* StandingAt(engine::Vector2Int offset) const;

    IGridManager& gridManager_;
    // Buffers reused between checks, so that a check allocates only its report; all are read before
    // the report is made.
    std::vector<std::uint8_t> connected_;  // per cell of the grid: reached from row 0
    std::vector<HexCellEntity*> cells_;    // per cell of rows 0 to tableRows_ - 1
    std::vector<std::uint8_t> standing_;   // per cell of cells_: holds an unresolved entity
    std::vector<engine::Vector2Int> stack_;  // cells still to spread from
    int columns_ = 0;
    int rows_ = 0;
    int tableRows_ = 0;
};

}  // namespace kq::lib::rack::systems

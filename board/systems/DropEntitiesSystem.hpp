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
    // Marks every standing entity reachable from the standing entities of row 0.
    void MarkConnected();
    std::size_t CellIndex(const HexCellEntity& entity) const;

    IGridManager& gridManager_;
    std::vector<std::uint8_t> connected_;  // per cell, reused between checks
    std::vector<HexCellEntity*> stack_;
    int columns_ = 0;
};

}  // namespace kq::lib::rack::systems

#pragma once
// Empties the cell of every resolved entity at the end of a pass and reports those entities; they
// keep their resolution mark.
#include "board/grid/IGridManager.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "platform/di/Container.hpp"
#include "board/resolution/ICleanupPassiveResolution.hpp"

namespace kq::lib::rack::systems {

class EntityCleanupSystem : public BaseResolutionSystem, public ICleanupPassiveResolution {
public:
    using Inject = di::Deps<IGridManager&>;
    explicit EntityCleanupSystem(IGridManager& gridManager) : gridManager_(gridManager) {}

    void Trigger() override;

private:
    IGridManager& gridManager_;
};

}  // namespace kq::lib::rack::systems

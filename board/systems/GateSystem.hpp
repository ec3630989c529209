#pragma once
// Every unresolved gate on screen flips between open and closed after every shot. Reports nothing.
#include "board/grid/IGridManager.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IPassiveResolution.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::rack::systems {

class GateSystem : public BaseResolutionSystem, public IPassiveResolution {
public:
    using Inject = di::Deps<IGridManager&>;
    explicit GateSystem(IGridManager& gridManager) : gridManager_(gridManager) {}

    void Trigger() override;

private:
    IGridManager& gridManager_;
};

}  // namespace kq::lib::rack::systems

#pragma once
// Gate blockers on screen follow their gate: closed they ignore colour (match nothing), open they
// match again. All of them are reported, changed or not.
#include "board/grid/IGridManager.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IPassiveResolution.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::rack::systems {

class GateBlockerSystem : public BaseResolutionSystem, public IPassiveResolution {
public:
    using Inject = di::Deps<IGridManager&>;
    explicit GateBlockerSystem(IGridManager& gridManager) : gridManager_(gridManager) {}

    void Trigger() override;

private:
    IGridManager& gridManager_;
};

}  // namespace kq::lib::rack::systems

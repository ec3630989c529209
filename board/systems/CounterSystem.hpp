#pragma once
// Counters on screen advance by one after every shot, and are reported.
#include "board/grid/IGridManager.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IPassiveResolution.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::rack::systems {

class CounterSystem : public BaseResolutionSystem, public IPassiveResolution {
public:
    using Inject = di::Deps<IGridManager&>;
    explicit CounterSystem(IGridManager& gridManager) : gridManager_(gridManager) {}

    void Trigger() override;

private:
    IGridManager& gridManager_;
};

}  // namespace kq::lib::rack::systems

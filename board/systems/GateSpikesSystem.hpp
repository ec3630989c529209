#pragma once
// Spike gates on screen follow their gate: closed they carry spikes and a trigger of radius 0 (so a
// landed neighbour is caught from the next shot on), open they carry neither. All are reported.
#include "board/grid/IGridManager.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IPassiveResolution.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::rack::systems {

class GateSpikesSystem : public BaseResolutionSystem, public IPassiveResolution {
public:
    using Inject = di::Deps<IGridManager&>;
    explicit GateSpikesSystem(IGridManager& gridManager) : gridManager_(gridManager) {}

    void Trigger() override;

private:
    IGridManager& gridManager_;
};

}  // namespace kq::lib::rack::systems

#pragma once
// Spikes: a spiked entity triggered by a direct neighbour (in play, the landed bubble) resolves that
// neighbour.
#include "board/grid/IGridManager.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IActiveResolution.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::rack::systems {

class SpikeHazardSystem : public BaseResolutionSystem, public IActiveResolution {
public:
    static constexpr int spikesRadius = 1;

    using Inject = di::Deps<IGridManager&>;
    explicit SpikeHazardSystem(IGridManager& gridManager) : gridManager_(gridManager) {}

    void Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr& triggerSource) override;

private:
    IGridManager& gridManager_;
};

}  // namespace kq::lib::rack::systems

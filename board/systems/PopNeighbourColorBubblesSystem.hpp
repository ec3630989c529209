#pragma once
// A special entity that pops itself and its coloured direct neighbours, once: its component is
// removed when it fires.
#include "board/grid/IGridManager.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IActiveResolution.hpp"
#include "board/resolution/IDropInvoker.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::rack::systems {

class PopNeighbourColorBubblesSystem : public BaseResolutionSystem, public IActiveResolution, public IDropInvoker {
public:
    using Inject = di::Deps<IGridManager&>;
    explicit PopNeighbourColorBubblesSystem(IGridManager& gridManager) : gridManager_(gridManager) {}

    void Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr& triggerSource) override;

private:
    IGridManager& gridManager_;
};

}  // namespace kq::lib::rack::systems

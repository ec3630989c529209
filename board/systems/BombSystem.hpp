#pragma once
// The bomb: resolves itself and every coloured entity within its radius, of any colour (Rainbow
// included); entities without colour and entities ignoring colour are spared.
#include "board/grid/IGridManager.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IActiveResolution.hpp"
#include "board/resolution/IDropInvoker.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::rack::systems {

class BombSystem : public BaseResolutionSystem, public IActiveResolution, public IDropInvoker {
public:
    using Inject = di::Deps<IGridManager&>;
    explicit BombSystem(IGridManager& gridManager) : gridManager_(gridManager) {}

    void Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr& triggerSource) override;

private:
    IGridManager& gridManager_;
};

}  // namespace kq::lib::rack::systems

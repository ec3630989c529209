#pragma once
// Announces the landing to the presentation: the entity that starts a pass is reported after its
// direct neighbours. Changes nothing on the board.
#include "board/grid/IGridManager.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IActiveResolution.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::rack::systems {

class HitRackSystem : public BaseResolutionSystem, public IActiveResolution {
public:
    using Inject = di::Deps<IGridManager&>;
    explicit HitRackSystem(IGridManager& gridManager) : gridManager_(gridManager) {}

    void Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr& triggerSource) override;

private:
    IGridManager& gridManager_;
    int hitRadius_ = 1;
};

}  // namespace kq::lib::rack::systems

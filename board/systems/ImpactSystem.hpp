#pragma once
// Announces what the landing shakes: the direct neighbours of the entity that starts a pass, when
// it has any. Changes nothing on the board.
#include "board/grid/IGridManager.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IActiveResolution.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::rack::systems {

class ImpactSystem : public BaseResolutionSystem, public IActiveResolution {
public:
    using Inject = di::Deps<IGridManager&>;
    explicit ImpactSystem(IGridManager& gridManager) : gridManager_(gridManager) {}

    void Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr& triggerSource) override;

private:
    IGridManager& gridManager_;
    int impactRadius_ = 1;
};

}  // namespace kq::lib::rack::systems

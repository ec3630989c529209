#pragma once
// Recolours every coloured entity within the radius to the entity's colour (resolved entities and
// entities ignoring colour too). Changes colours only.
#include "board/grid/IGridManager.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IActiveResolution.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::rack::systems {

class RecolorEntitiesSystem : public BaseResolutionSystem, public IActiveResolution {
public:
    using Inject = di::Deps<IGridManager&>;
    explicit RecolorEntitiesSystem(IGridManager& gridManager) : gridManager_(gridManager) {}

    void Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr& triggerSource) override;

private:
    IGridManager& gridManager_;
};

}  // namespace kq::lib::rack::systems

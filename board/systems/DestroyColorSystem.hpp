#pragma once
// The colour remover: resolves up to Count on-screen entities matching the entity's own colour,
// lowest row first.
#include "board/grid/IGridManager.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IActiveResolution.hpp"
#include "board/resolution/IDropInvoker.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::rack::systems {

class DestroyColorSystem : public BaseResolutionSystem, public IActiveResolution, public IDropInvoker {
public:
    using Inject = di::Deps<IGridManager&>;
    explicit DestroyColorSystem(IGridManager& gridManager) : gridManager_(gridManager) {}

    void Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr& triggerSource) override;

private:
    IGridManager& gridManager_;
};

}  // namespace kq::lib::rack::systems

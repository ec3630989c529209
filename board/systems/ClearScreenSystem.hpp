#pragma once
// Clears the visible board: every unresolved entity on screen, of every kind, is resolved.
#include "board/grid/IGridManager.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IActiveResolution.hpp"
#include "board/resolution/IDropInvoker.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::rack::systems {

class ClearScreenSystem : public BaseResolutionSystem, public IActiveResolution, public IDropInvoker {
public:
    using Inject = di::Deps<IGridManager&>;
    explicit ClearScreenSystem(IGridManager& gridManager) : gridManager_(gridManager) {}

    void Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr& triggerSource) override;

private:
    IGridManager& gridManager_;
};

}  // namespace kq::lib::rack::systems

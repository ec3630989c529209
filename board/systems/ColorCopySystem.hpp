#pragma once
// Colour copiers next to a triggered coloured entity take its colour, once each. Changes colours
// only, and reports on every trigger, even when nothing was copied.
#include "board/grid/IGridManager.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IActiveResolution.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::rack::systems {

class ColorCopySystem : public BaseResolutionSystem, public IActiveResolution {
public:
    static constexpr int TRIGGER_CHECK_RADIUS = 1;

    using Inject = di::Deps<IGridManager&>;
    explicit ColorCopySystem(IGridManager& gridManager) : gridManager_(gridManager) {}

    void Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr& triggerSource) override;

private:
    IGridManager& gridManager_;
};

}  // namespace kq::lib::rack::systems

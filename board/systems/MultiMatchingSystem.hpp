#pragma once
// The multi-matcher power-up: it takes the colour of each direct neighbour in turn and pops every
// group of that colour around it that holds at least MIN_CLUSTER_SIZE entities (itself included);
// it always pops itself.
#include "board/grid/IGridManager.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IActiveResolution.hpp"
#include "board/resolution/IDropInvoker.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::rack::systems {

class MultiMatchingSystem : public BaseResolutionSystem, public IActiveResolution, public IDropInvoker {
public:
    static constexpr int MIN_CLUSTER_SIZE = 2;
    static constexpr int NEIGHBOURS_RADIUS = 1;

    using Inject = di::Deps<IGridManager&>;
    explicit MultiMatchingSystem(IGridManager& gridManager) : gridManager_(gridManager) {}

    void Trigger(const HexCellEntityPtr& triggeredEntity, const HexCellEntityPtr& triggerSource) override;

private:
    IGridManager& gridManager_;
};

}  // namespace kq::lib::rack::systems

#pragma once
// Nothing may settle in the board's last rows: every unresolved entity of the limit row and the row
// below it is resolved after each shot. The limit is the grid's last row when a level is loaded, or
// the row the game mode sets through MaxRowsLimitUpdatedSignal.
#include "board/grid/IGridManager.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/IPassiveResolution.hpp"
#include "board/signals/MaxRowsLimitUpdatedSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::lib::rack::systems {

class LowestRowLimitSystem : public BaseResolutionSystem, public IPassiveResolution {
public:
    using Inject = di::Deps<di::SignalBus&, IGridManager&>;
    // Subscribes to LevelLoadedSignal and MaxRowsLimitUpdatedSignal for its lifetime.
    LowestRowLimitSystem(di::SignalBus& signalBus, IGridManager& gridManager);
    ~LowestRowLimitSystem() override;
    LowestRowLimitSystem(const LowestRowLimitSystem&) = delete;
    LowestRowLimitSystem& operator=(const LowestRowLimitSystem&) = delete;

    void Trigger() override;

    void LevelLoadedHandler();
    void MaxRowsLimitUpdatedHandler(const signals::MaxRowsLimitUpdatedSignal& signal);

    int LowestRackRow() const { return lowestRackRow_; }

private:
    di::SignalBus& signalBus_;
    IGridManager& gridManager_;
    int lowestRackRow_ = 0;  // 0 until the first board is loaded
};

}  // namespace kq::lib::rack::systems

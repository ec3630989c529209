#pragma once
// Clear the board: won when nothing is left on the grid, lost when the launcher has run empty.
#include "level/gamemodes/BoardCounter.hpp"
#include "level/gamemodes/IGameplayStatusProvider.hpp"
#include "level/hopper/HopperManager.hpp"

namespace kq::qb::bubbleshooter {

class PopAllGameplayStatusProvider final : public IGameplayStatusProvider {
public:
    using Inject = di::Deps<di::SignalBus&, lib::rack::IGridManager&, HopperManager&>;
    PopAllGameplayStatusProvider(di::SignalBus& signalBus, lib::rack::IGridManager& gridManager,
                                 HopperManager& hopperManager);

    // Win when the entity count is 0 (counted first, so the last bubble clearing the board wins even
    // with an empty launcher); Lose, firing OutOfBubblesSignal, when no bubble is left.
    GameplayStatus GetCurrentStatus() override;

private:
    BoardCounter counter_;
    HopperManager& hopperManager_;
};

}  // namespace kq::qb::bubbleshooter

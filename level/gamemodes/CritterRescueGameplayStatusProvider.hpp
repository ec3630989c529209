#pragma once
// Free the critters: won when no critter is left on the board (everything still there then drops),
// lost when critters are left and the launcher has run empty. The level's total is the first
// non-zero critter count seen.
#include <cstdint>

#include "level/gamemodes/BoardCounter.hpp"
#include "level/gamemodes/IGameplayStatusProvider.hpp"
#include "level/hopper/HopperManager.hpp"
#include "level/services/IRackService.hpp"

namespace kq::qb::bubbleshooter {

class CritterRescueGameplayStatusProvider final : public IGameplayStatusProvider {
public:
    using Inject = di::Deps<di::SignalBus&, lib::rack::IGridManager&, HopperManager&, IRackService&>;
    CritterRescueGameplayStatusProvider(di::SignalBus& signalBus, lib::rack::IGridManager& gridManager,
                                        HopperManager& hopperManager, IRackService& rackService);

    // Counts the critters (latching the total while it is 0) and fires CritterRescueGameModeSignal;
    // then Win (after dropping every entity left), Lose with OutOfBubblesSignal, or InProgress.
    GameplayStatus GetCurrentStatus() override;

    std::int32_t TotalCrittersToRescue() const { return totalCrittersToRescue_; }

private:
    BoardCounter counter_;
    HopperManager& hopperManager_;
    IRackService& rackService_;
    std::int32_t totalCrittersToRescue_ = 0;
};

}  // namespace kq::qb::bubbleshooter

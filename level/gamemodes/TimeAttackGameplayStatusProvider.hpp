#pragma once
// Clear the board before the clock runs out: won when nothing is left on the grid (even when the
// clock ran out during the clearing shot), lost when the time is up or the launcher has run empty.
#include "level/gamemodes/BoardCounter.hpp"
#include "level/gamemodes/IGameplayStatusProvider.hpp"
#include "level/hopper/HopperManager.hpp"
#include "level/time/LevelTimeManager.hpp"

namespace kq::qb::bubbleshooter {

class TimeAttackGameplayStatusProvider final : public IGameplayStatusProvider {
public:
    using Inject = di::Deps<di::SignalBus&, lib::rack::IGridManager&, HopperManager&, LevelTimeManager&>;
    TimeAttackGameplayStatusProvider(di::SignalBus& signalBus, lib::rack::IGridManager& gridManager,
                                     HopperManager& hopperManager, LevelTimeManager& levelTimeManager);

    // Win for an empty board; Lose with GameModeTimeEndedSignal when no time is left, else Lose with
    // OutOfBubblesSignal when no bubble is left; InProgress otherwise.
    GameplayStatus GetCurrentStatus() override;

private:
    BoardCounter counter_;
    HopperManager& hopperManager_;
    LevelTimeManager& levelTimeManager_;
};

}  // namespace kq::qb::bubbleshooter

#pragma once
// The escort win check; its announcement is the board's entity count only (the escort rule is not
// evaluated before the first shot).
#include "board/grid/IGridManager.hpp"
#include "level/gamemodes/IntroAnnouncingWinCheckState.hpp"

namespace kq::qb::bubbleshooter {

class WinCheckStateEscort final : public IntroAnnouncingWinCheckState {
public:
    using Inject = di::Deps<IGameModeManager&, di::SignalBus&, lib::rack::IGridManager&>;
    WinCheckStateEscort(IGameModeManager& gameModeManager, di::SignalBus& signalBus,
                        lib::rack::IGridManager& gridManager)
        : IntroAnnouncingWinCheckState(gameModeManager, signalBus), gridManager_(gridManager) {}

protected:
    // Fires EntitiesRemainingSignal with the number of all entities on the grid.
    void AnnounceStartingCounters() override;

private:
    lib::rack::IGridManager& gridManager_;
};

}  // namespace kq::qb::bubbleshooter

#pragma once
// The counts every status provider starts from: what stands on the board, announced as it is
// counted, and the drop of everything left when a mode is won before the board is clear.
#include <cstdint>

#include "board/grid/IGridManager.hpp"
#include "level/hopper/HopperManager.hpp"
#include "level/services/IGameModeManager.hpp"
#include "level/services/IRackService.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::bubbleshooter {

class BoardCounter {
public:
    BoardCounter(di::SignalBus& signalBus, lib::rack::IGridManager& gridManager)
        : signalBus_(signalBus), gridManager_(gridManager) {}

    // The number of all entities on the grid; fires EntitiesRemainingSignal with it.
    std::int32_t CountEntities();
    // The number of entities whose tag is a RescueCharacterTag (or derives from it); no signal.
    std::int32_t CountCritters() const;
    // Drops every entity still on the grid through the board facade; nothing for an empty board.
    void DropAllEntities(IRackService& rackService) const;
    // The last rule of every mode: Lose, firing OutOfBubblesSignal, when the launcher has no bubble
    // left; InProgress otherwise.
    GameplayStatus LoseWhenOutOfBubbles(const HopperManager& hopperManager);

    di::SignalBus& SignalBus() const { return signalBus_; }
    lib::rack::IGridManager& GridManager() const { return gridManager_; }

private:
    di::SignalBus& signalBus_;
    lib::rack::IGridManager& gridManager_;
};

}  // namespace kq::qb::bubbleshooter

#pragma once
// Counts what happens in one level from the level's signals: plain bubbles shot per colour,
// power-ups shot per component class, every entity the launcher produced, the launcher's last
// announced remaining count, launches and continues bought. The bubbles left on the board and the
// time spent are read live from the grid and the level clock.
#include <cstdint>
#include <deque>

#include "board/BubbleColor.hpp"
#include "board/entities/HexCellEntity.hpp"
#include "board/grid/IGridManager.hpp"
#include "foundation/collections/OrderedMap.hpp"
#include "foundation/registry/ClassRegistry.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::lib::bubbleshooter::signals {
struct BubbleLaunchedSignal;
struct LauncherEntityLoaded;
struct RemainingBubblesChangedSignal;
}  // namespace kq::lib::bubbleshooter::signals

namespace kq::qb::bubbleshooter {

class LevelTimeManager;

class BubbleShooterStatisticManager final {
public:
    using Inject = di::Deps<di::SignalBus&, lib::rack::IGridManager&, LevelTimeManager&>;

    // Subscribes to the four signals on the level's bus for the life of the object.
    BubbleShooterStatisticManager(di::SignalBus& signalBus, lib::rack::IGridManager& grid, LevelTimeManager& timer);
    ~BubbleShooterStatisticManager();
    BubbleShooterStatisticManager(const BubbleShooterStatisticManager&) = delete;
    BubbleShooterStatisticManager& operator=(const BubbleShooterStatisticManager&) = delete;

    const lib::OrderedMap<lib::rack::BubbleColor, std::int32_t>& ShotColoredBubbles() const { return shotColoredBubbles_; }
    const lib::OrderedMap<lib::registry::TypeId, std::int32_t>& ShotPowerUps() const { return shotPowerUps_; }
    const std::deque<lib::rack::HexCellEntityPtr>& LoadedBubbleEntities() const { return loadedBubbleEntities_; }
    std::int32_t RemainingBubbles() const { return remainingBubbles_; }
    std::int32_t TotalBubblesShot() const { return totalBubblesShot_; }
    std::int32_t DesperateBuys() const { return desperateBuys_; }
    // Entities now standing on the board.
    std::int32_t EntitiesLeft() const;
    float TimeSpendInLevel() const;

private:
    void OnBubbleLaunched(const lib::bubbleshooter::signals::BubbleLaunchedSignal& signal);
    void OnLauncherEntityLoaded(const lib::bubbleshooter::signals::LauncherEntityLoaded& signal);
    void OnRemainingBubblesChanged(const lib::bubbleshooter::signals::RemainingBubblesChangedSignal& signal);
    void OnDesperateBuyPurchased();

    di::SignalBus& signalBus_;
    lib::rack::IGridManager& grid_;
    LevelTimeManager& timer_;
    lib::OrderedMap<lib::rack::BubbleColor, std::int32_t> shotColoredBubbles_;
    lib::OrderedMap<lib::registry::TypeId, std::int32_t> shotPowerUps_;
    std::deque<lib::rack::HexCellEntityPtr> loadedBubbleEntities_;
    std::int32_t remainingBubbles_ = 0;
    std::int32_t totalBubblesShot_ = 0;
    std::int32_t desperateBuys_ = 0;
};

}  // namespace kq::qb::bubbleshooter

/*
 * The constructor subscribes four handlers that add up the level's events in plain members, and
 * the destructor takes them off the bus again. Nothing resets the counters, so the figures cover
 * the life of one object. Board entities and elapsed time are not stored but asked for on each
 * call.
 */
#include "level/statistics/BubbleShooterStatisticManager.hpp"

#include "board/components/BubbleColorComponent.hpp"
#include "board/components/IPowerUpGroupComponent.hpp"
#include "level/signals/BubbleLaunchedSignal.hpp"
#include "level/signals/DesperateBuyPurchasedSignal.hpp"
#include "level/signals/LauncherEntityLoaded.hpp"
#include "level/signals/RemainingBubblesChangedSignal.hpp"
#include "level/time/LevelTimeManager.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;
namespace components = lib::rack::components;

BubbleShooterStatisticManager::BubbleShooterStatisticManager(di::SignalBus& signalBus, lib::rack::IGridManager& grid,
                                                             LevelTimeManager& timer)
    : signalBus_(signalBus), grid_(grid), timer_(timer) {
    signalBus_.Subscribe<signals::BubbleLaunchedSignal>(this, &BubbleShooterStatisticManager::OnBubbleLaunched);
    signalBus_.Subscribe<signals::LauncherEntityLoaded>(this, &BubbleShooterStatisticManager::OnLauncherEntityLoaded);
    signalBus_.Subscribe<signals::RemainingBubblesChangedSignal>(
        this, &BubbleShooterStatisticManager::OnRemainingBubblesChanged);
    signalBus_.Subscribe<signals::DesperateBuyPurchasedSignal>(this,
                                                               &BubbleShooterStatisticManager::OnDesperateBuyPurchased);
}

BubbleShooterStatisticManager::~BubbleShooterStatisticManager() {
    // An ended bus is not asked to unsubscribe anything, so this object may be destroyed after the
    // bus has ended.
    if (signalBus_.IsEnded()) return;
    signalBus_.TryUnsubscribe<signals::BubbleLaunchedSignal>(this, &BubbleShooterStatisticManager::OnBubbleLaunched);
    signalBus_.TryUnsubscribe<signals::LauncherEntityLoaded>(this,
                                                             &BubbleShooterStatisticManager::OnLauncherEntityLoaded);
    signalBus_.TryUnsubscribe<signals::RemainingBubblesChangedSignal>(
        this, &BubbleShooterStatisticManager::OnRemainingBubblesChanged);
    signalBus_.TryUnsubscribe<signals::DesperateBuyPurchasedSignal>(
        this, &BubbleShooterStatisticManager::OnDesperateBuyPurchased);
}

std::int32_t BubbleShooterStatisticManager::EntitiesLeft() const {
    std::int32_t count = 0;
    for (const auto& entity : grid_.GetAllEntities()) {
        // The grid's list may hold empty pointers, which are not counted: five entries with two of
        // them empty give 3.
        if (entity) ++count;
    }
    return count;
}

float BubbleShooterStatisticManager::TimeSpendInLevel() const { return timer_.TimeSpendInLevel(); }

void BubbleShooterStatisticManager::OnBubbleLaunched(const signals::BubbleLaunchedSignal& signal) {
    // Counted before the entity is looked at, so the total can exceed the sum of the two maps. One
    // coloured bubble, one power-up and one launch without an entity give a total of 3, with one
    // count in each map.
    ++totalBubblesShot_;
    if (!signal.shotEntity) return;
    // The power-up test comes first, so an entity that has both a power-up and a colour counts
    // only as a power-up. One with neither adds to the total alone.
    if (const auto powerUp = signal.shotEntity->GetComponentByGroup<components::IPowerUpGroupComponent>()) {
        // The key is taken from the component object found, so different power-up classes of the
        // same group get separate counts.
        ++shotPowerUps_[lib::registry::TypeIdOfObject(*powerUp)];
    } else if (const auto color = signal.shotEntity->GetComponent<components::BubbleColorComponent>()) {
        ++shotColoredBubbles_[color->Color];
    }
}

void BubbleShooterStatisticManager::OnLauncherEntityLoaded(const signals::LauncherEntityLoaded& signal) {
    // Entries are only appended, in the order of the signals, and an entity announced twice is
    // listed twice.
    loadedBubbleEntities_.push_back(signal.BubbleEntity);
}

void BubbleShooterStatisticManager::OnRemainingBubblesChanged(const signals::RemainingBubblesChangedSignal& signal) {
    // The announced figure replaces the old one and is not worked out from the launches; it stays
    // 0 until the first signal.
    remainingBubbles_ = signal.Bubbles;
}

void BubbleShooterStatisticManager::OnDesperateBuyPurchased() { ++desperateBuys_; }

}  // namespace kq::qb::bubbleshooter

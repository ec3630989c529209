#pragma once
// Charges the level character's power: bubbles of the power's colour popped by the matching and
// colour-clearing rules (never dropped or blasted ones) fill the bar, at the end of every pass.
// While the resolution manager is in emulation mode (a shot prediction) nothing is collected, so
// nothing charges and nothing is signalled.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "board/BubbleColor.hpp"
#include "board/resolution/BaseResolutionSystem.hpp"
#include "board/resolution/ICleanupPassiveResolution.hpp"
#include "board/resolution/ISystemsResolvedListener.hpp"
#include "board/signals/GrulkPowerSignals.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"

namespace kq::qb::rack::systems {

namespace lrs = lib::rack::systems;

class PowerChargerSystem : public lrs::BaseResolutionSystem,
                           public lrs::ICleanupPassiveResolution,
                           public lrs::ISystemsResolvedListener {
public:
    using Inject = di::Deps<di::SignalBus&, const lib::registry::ClassRegistry&>;
    // Subscribes to the discharge, the extra-charge purchase, the level load and the power's set-up,
    // in that order. The triggering rules are resolved by name in classes.
    PowerChargerSystem(di::SignalBus& signalBus, const lib::registry::ClassRegistry& classes);
    ~PowerChargerSystem() override;

    // Counts the collected entities of the charging colour into the bar, reports them and signals the
    // charge (also when the bar was full already); the collection is emptied in every case.
    void Trigger() override;
    void SystemResolvedHandler(lib::registry::TypeId resolvedSystem, const lrs::ResolvedEntities& entities) override;
    void FillMaxCharge();
    void TriggerDischarge();
    void OnGrulkPowerConfigUpdated(const bubbleshooter::grulkpowers::GrulkPowerConfigUpdatedSignal& signal);
    // A level's board was loaded: nothing collected, no charge (no signal).
    void Reset();

    std::int32_t Charge() const { return charge_; }

private:
    void FireCharges(std::int32_t previous);

    di::SignalBus& signalBus_;
    std::int32_t charge_ = 0;
    std::int32_t bubblesToCharge_ = 0;
    lib::rack::BubbleColor chargingColor_ = lib::rack::BubbleColor::None;
    std::vector<lib::rack::HexCellEntityPtr> destroyedEntities_;  // insertion order, no repeats
    std::unordered_set<const lib::rack::HexCellEntity*> destroyedSet_;
    std::unordered_set<lib::registry::TypeId> triggeringSystems_;
};

}  // namespace kq::qb::rack::systems

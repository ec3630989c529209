/*
 * Gathers popped bubbles during a pass and turns them into charge at its end.
 * SystemResolvedHandler collects from the triggering rules' reports, and Trigger then counts those
 * of the charging colour, reports them and announces the new charge. The colour and the size of
 * the bar arrive by signal, as do a purchase that fills the bar, a discharge that empties it and a
 * level load that resets it. destroyedEntities_ and destroyedSet_ describe the same collection and
 * must be filled and cleared together.
 */
#include "board/systems/qb/PowerChargerSystem.hpp"

#include <algorithm>

#include "board/components/Extensions.hpp"
#include "board/resolution/ResolutionSystemsManager.hpp"
#include "board/signals/LevelLoadedSignal.hpp"
#include "board/systems/qb/RuleClasses.hpp"

namespace kq::qb::rack::systems {

using bubbleshooter::grulkpowers::GrulkPowerConfigUpdatedSignal;
using lib::rack::signals::LevelLoadedSignal;
using level::ChargesUpdateSignal;
using level::GrulkPowerExtraChargeBuySignal;
using level::PowerChargeDischargeSignal;

PowerChargerSystem::PowerChargerSystem(di::SignalBus& signalBus, const lib::registry::ClassRegistry& classes)
    : signalBus_(signalBus),
      triggeringSystems_(RuleClasses::Resolve(classes, {"KQ.Lib.Rack.Systems.ColorMatchingSystem",
                                                        "KQ.Lib.Rack.Systems.MultiMatchingSystem",
                                                        "KQ.Lib.Rack.Systems.DestroyColorSystem",
                                                        "KQ.Lib.Rack.Systems.ClearScreenSystem",
                                                        "KQ.Lib.Rack.Systems.BombSystem"})) {
    signalBus_.Subscribe<PowerChargeDischargeSignal>(this, &PowerChargerSystem::TriggerDischarge);
    signalBus_.Subscribe<GrulkPowerExtraChargeBuySignal>(this, &PowerChargerSystem::FillMaxCharge);
    signalBus_.Subscribe<LevelLoadedSignal>(this, &PowerChargerSystem::Reset);
    signalBus_.Subscribe<GrulkPowerConfigUpdatedSignal>(this, &PowerChargerSystem::OnGrulkPowerConfigUpdated);
}

// Each subscription made in the constructor needs its counterpart here, since the bus would
// otherwise keep a handler bound to a destroyed object.
PowerChargerSystem::~PowerChargerSystem() {
    if (signalBus_.IsEnded()) return;
    signalBus_.TryUnsubscribe<PowerChargeDischargeSignal>(this, &PowerChargerSystem::TriggerDischarge);
    signalBus_.TryUnsubscribe<GrulkPowerExtraChargeBuySignal>(this, &PowerChargerSystem::FillMaxCharge);
    signalBus_.TryUnsubscribe<LevelLoadedSignal>(this, &PowerChargerSystem::Reset);
    signalBus_.TryUnsubscribe<GrulkPowerConfigUpdatedSignal>(this, &PowerChargerSystem::OnGrulkPowerConfigUpdated);
}

// Only the settings change: charge_ is kept and no signal is fired. If the new limit is below
// charge_, Trigger counts nothing until charge_ is back within the limit.
void PowerChargerSystem::OnGrulkPowerConfigUpdated(const GrulkPowerConfigUpdatedSignal& signal) {
    bubblesToCharge_ = signal.BubblesToCharge;
    chargingColor_ = signal.PowerColor;
}

void PowerChargerSystem::SystemResolvedHandler(lib::registry::TypeId resolvedSystem,
                                               const lrs::ResolvedEntities& entities) {
    // A prediction runs the rules on a copy of the board; its pops must not charge the real bar.
    if (lrs::ResolutionSystemsManager::EmulationMode() || !triggeringSystems_.contains(resolvedSystem)) return;
    for (const lib::rack::HexCellEntityPtr& entity : entities) {
        // A bubble reported by two triggering rules in one pass counts once. The set answers that
        // quickly, while the vector keeps the order for the report.
        if (destroyedSet_.insert(entity.get()).second) destroyedEntities_.push_back(entity);
    }
}

void PowerChargerSystem::Trigger() {
    if (charge_ <= bubblesToCharge_ && !destroyedEntities_.empty()) {
        lrs::ResolvedEntities counted;
        for (const lib::rack::HexCellEntityPtr& entity : destroyedEntities_) {
            if (lib::rack::components::extensions::GetColor(entity) == chargingColor_) counted.push_back(entity);
        }
        if (!counted.empty()) {
            const std::int32_t previous = charge_;
            // With 8 charged, a limit of 10 and 5 counted bubbles, 13 is clamped to 10; all five
            // are still reported, and the signal carries 10, 8 and 10. The inner max keeps the
            // upper bound from falling below 0, which std::clamp does not allow. charge_ is set
            // before the report, so a listener that reads Charge() gets the new value.
            charge_ = std::clamp(charge_ + static_cast<std::int32_t>(counted.size()), 0, std::max(0, bubblesToCharge_));
            ReportResolution(counted);
            FireCharges(previous);
        }
    }
    destroyedEntities_.clear();
    destroyedSet_.clear();
}

void PowerChargerSystem::FillMaxCharge() {
    const std::int32_t previous = charge_;
    charge_ = bubblesToCharge_;
    FireCharges(previous);
}

void PowerChargerSystem::TriggerDischarge() {
    charge_ = 0;
    // The previous value sent is the full bar, whatever charge_ held before.
    signalBus_.Fire<ChargesUpdateSignal>(0, bubblesToCharge_, bubblesToCharge_);
}

void PowerChargerSystem::Reset() {
    destroyedEntities_.clear();
    destroyedSet_.clear();
    charge_ = 0;
}

void PowerChargerSystem::FireCharges(std::int32_t previous) {
    signalBus_.Fire<ChargesUpdateSignal>(charge_, previous, bubblesToCharge_);
}

}  // namespace kq::qb::rack::systems

/*
 * Links charging reports to the flight towards the charge bar. Entities reported by the charger
 * system wait in a set until a kill signal names one, which removes it and calls the supplied
 * flight function. Drop signals are not listened to.
 */
#include "presentation/effects/PowerChargeVfxManager.hpp"

#include "board/systems/qb/PowerChargerSystem.hpp"

namespace kq::qb::bubbleshooter::effects {

namespace signals = lib::bubbleshooter::signals;

PowerChargeVfxManager::PowerChargeVfxManager(di::SignalBus& signalBus, ChargeBarFlight spawnChargeBarVfx,
                                             IRackVfxRegistry& registry)
    : RackVfxManagerBase(signalBus, &registry), spawnChargeBarVfx_(std::move(spawnChargeBarVfx)) {
    Listen(this, &PowerChargeVfxManager::OnKill);
}

void PowerChargeVfxManager::ProcessSystemResolveSignal(lib::registry::TypeId system,
                                                       const lib::rack::systems::ResolvedEntities& entities) {
    if (system != lib::registry::TypeIdOf<rack::systems::PowerChargerSystem>()) return;
    // The set keeps an entity once even if it is reported repeatedly.
    for (const auto& entity : entities) {
        if (entity != nullptr) entitiesWithCharge_.insert(entity);
    }
}

void PowerChargeVfxManager::OnKill(const signals::EntityViewKillSignal& signal) {
    auto found = entitiesWithCharge_.find(signal.Entity);
    if (found == entitiesWithCharge_.end()) return;
    // Forgotten before the flight starts, so a repeated kill signal launches no second one. With
    // an empty function the entity is still forgotten.
    entitiesWithCharge_.erase(found);
    if (spawnChargeBarVfx_) spawnChargeBarVfx_(signal.Entity);
}

}  // namespace kq::qb::bubbleshooter::effects

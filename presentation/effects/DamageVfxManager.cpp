/*
 * Pairs damage reports with later impacts through a set of entities. The report must come first,
 * since an impact on an entity not in the set is ignored.
 */
#include "presentation/effects/DamageVfxManager.hpp"

#include "board/systems/DamageSystem.hpp"
#include "presentation/views/signals/EntityViewDamageSignal.hpp"

namespace kq::qb::bubbleshooter::effects {

namespace signals = lib::bubbleshooter::signals;

DamageVfxManager::DamageVfxManager(di::SignalBus& signalBus, IRackVfxRegistry& registry)
    : RackVfxManagerBase(signalBus, &registry) {
    Listen(this, &DamageVfxManager::OnImpact);
}

void DamageVfxManager::ProcessSystemResolveSignal(lib::registry::TypeId system,
                                                  const lib::rack::systems::ResolvedEntities& entities) {
    if (system != lib::registry::TypeIdOf<lib::rack::systems::DamageSystem>()) return;
    for (const auto& entity : entities) {
        // The set merges duplicates: an entity reported twice before its impact is damaged once.
        if (entity != nullptr) damagedEntities_.insert(entity);
    }
}

void DamageVfxManager::OnImpact(const signals::EntityViewImpactSignal& signal) {
    auto found = damagedEntities_.find(signal.Entity);
    if (found == damagedEntities_.end()) return;
    // Forgotten before the signal fires, so a handler that causes another impact on the same
    // entity can't damage it twice.
    damagedEntities_.erase(found);
    AnnounceEffect(DamageDuration);
    signalBus_.Fire(signals::EntityViewDamageSignal{signal.Entity});
}

}  // namespace kq::qb::bubbleshooter::effects

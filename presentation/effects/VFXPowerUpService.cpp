/*
 * Spawns pooled power-up effects and arranges their return to the pool. The three public methods
 * for bubble impacts differ in the PrefabPool they pass to SpawnImpactWithSound, which spawns
 * through SpawnImpact and then fires the sound signal; the trail comes from a typed pool and is
 * told to fly. In both cases a delayed call gives the instance back, so callers keep no handle.
 */
#include "presentation/effects/VFXPowerUpService.hpp"

#include "foundation/audio/PlayAudioEventSignal.hpp"
#include "platform/tween/Tweens.hpp"
#include "presentation/effects/ColorRemoverTrailVfxController.hpp"

namespace kq::qb::bubbleshooter {

VFXPowerUpService::VFXPowerUpService(VFXPoolFactory& vfxPoolFactory, di::SignalBus& signalBus,
                                     lib::configuration::ConfigsProvider& configs)
    : vfxPoolFactory_(vfxPoolFactory), signalBus_(signalBus), vfxConfig_(configs.Get<VfxManagerConfiguration>()) {}

void VFXPowerUpService::SpawnColorBombImpact(engine::Vector3 position) {
    SpawnImpactWithSound(position, PrefabPool::PowerUpColorBombImpact);
}

void VFXPowerUpService::SpawnMultiMatcherImpact(engine::Vector3 position) {
    SpawnImpactWithSound(position, PrefabPool::PowerUpMultiMatcherImpact);
}

void VFXPowerUpService::SpawnColorRemoverImpact(engine::Vector3 position) {
    SpawnImpactWithSound(position, PrefabPool::PowerUpColorRemoverImpact);
}

void VFXPowerUpService::SpawnImpactWithSound(engine::Vector3 position, PrefabPool type) {
    SpawnImpact(position, type);
    signalBus_.Fire(lib::audio::PlayAudioEventSignal(ExplosionSound, 1.0f, false));
}

void VFXPowerUpService::SpawnImpact(engine::Vector3 position, PrefabPool type) {
    auto* pool = vfxPoolFactory_.GetPool(type);
    if (pool == nullptr) return;
    engine::Transform* instance = pool->TrySpawn(position, nullptr);
    if (instance == nullptr) return;
    const engine::ObjectRef<engine::GameObject> object = instance->GetGameObject().Ref();
    tween::DelayedCall(ImpactLifetime, [pool, instance, object] {
        // The object reference is tested first, because the instance may have been destroyed by
        // then and the raw pointer would dangle. IsActive skips an instance that has already gone
        // back, so it isn't returned twice.
        if (object && pool->IsActive(*instance)) pool->Despawn(*instance);
    }).SetLink(vfxPoolFactory_.Link());
}

float VFXPowerUpService::SpawnColorRemoverTrail(engine::Vector3 startPosition, engine::Vector3 endPosition) {
    const float duration = vfxConfig_ ? vfxConfig_->ColorRemoverTrailVfxConfig().Duration() : 0.0f;
    VFXPool* pool = vfxPoolFactory_.GetPool<ColorRemoverTrailVfxController>();
    if (pool == nullptr) return duration;
    VFXViewBehaviour* effect = pool->TrySpawn(startPosition, nullptr);
    if (effect == nullptr) return duration;
    if (auto* trail = dynamic_cast<ColorRemoverTrailVfxController*>(effect)) trail->Animate(startPosition, endPosition);
    const engine::ObjectRef<engine::GameObject> object = effect->GetGameObject().Ref();
    // A flight of 0.5 s gives a return at 3.5 s. The call is linked to this spawn of the effect,
    // not to the pools, so a trail returned earlier and spawned again isn't cut short by the old
    // timer.
    tween::DelayedCall(duration + TrailExtraLifetime, [pool, effect, object] {
        if (object && pool->IsActive(*effect)) pool->Despawn(*effect);
    }).SetLink(effect->Link());
    return duration;
}

}  // namespace kq::qb::bubbleshooter

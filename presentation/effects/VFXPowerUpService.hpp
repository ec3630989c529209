#pragma once
// The impacts of the three power-up bubbles and the colour remover's projectile trail. An impact
// is taken from its plain pool at the hit position, returned 1 s later (game time), and plays
// "fx_special_explosion". A level without the impact's pool shows nothing and still plays the sound.
#include "foundation/configuration/ConfigsProvider.hpp"
#include "level/presentation/VfxManagerConfiguration.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Math.hpp"
#include "presentation/effects/PrefabPool.hpp"
#include "presentation/effects/VFXPoolFactory.hpp"

namespace kq::qb::bubbleshooter {

class VFXPowerUpService {
public:
    using Inject = di::Deps<VFXPoolFactory&, di::SignalBus&, lib::configuration::ConfigsProvider&>;
    static constexpr const char* ExplosionSound = "fx_special_explosion";
    static constexpr float ImpactLifetime = 1.0f;    // seconds an impact stays out
    static constexpr float TrailExtraLifetime = 3.0f;  // seconds a trail stays out after its flight

    VFXPowerUpService(VFXPoolFactory& vfxPoolFactory, di::SignalBus& signalBus,
                      lib::configuration::ConfigsProvider& configs);

    void SpawnColorBombImpact(engine::Vector3 position);
    void SpawnMultiMatcherImpact(engine::Vector3 position);
    void SpawnColorRemoverImpact(engine::Vector3 position);
    // An instance of the plain pool at the position (no parent), returned 1 s later.
    void SpawnImpact(engine::Vector3 position, PrefabPool type);
    // Flies a trail from start to end; returns the flight time (seconds). The trail is returned
    // its flight time + 3 s after spawning.
    float SpawnColorRemoverTrail(engine::Vector3 startPosition, engine::Vector3 endPosition);

private:
    void SpawnImpactWithSound(engine::Vector3 position, PrefabPool type);

    VFXPoolFactory& vfxPoolFactory_;
    di::SignalBus& signalBus_;
    std::shared_ptr<VfxManagerConfiguration> vfxConfig_;
};

}  // namespace kq::qb::bubbleshooter

#pragma once
// The colour remover's projectiles. Reports of the colour removal collect their entities; when the
// power-up step launches (PowerupLaunchVfxTriggerSignal) the targets are split into projectiles:
// each takes a random remaining target (drawn from the presentation's generator) and every other
// target within hex distance 3 of it, flies a trail from the launcher to the target's cell, and
// explodes when the trail arrives: every target still unpopped within distance 3 pops, the camera
// shakes, the impact shows, and the screen dimming is lifted 0.7 s later. Each projectile
// announces its flight time + 0.7 s.
#include <vector>

#include "board/grid/IGridManager.hpp"
#include "foundation/utils/SubtractiveRandom.hpp"
#include "level/camera/CameraRigManager.hpp"
#include "presentation/effects/RackVfxManagerBase.hpp"
#include "presentation/effects/VFXPowerUpService.hpp"
#include "presentation/views/signals/PowerupLaunchVfxTriggerSignal.hpp"

namespace kq::qb::bubbleshooter {
class HopperManager;
}

namespace kq::qb::bubbleshooter::effects {

class ColorRemoverVfxManager final : public RackVfxManagerBase {
public:
    using Interfaces = di::Interfaces<IRackVfxManager>;
    static constexpr int EXPLOSION_RADIUS = 3;
    static constexpr float EXPLOSION_TIME = 0.7f;
    static constexpr float ShakeDuration = 0.3f;
    static constexpr int ShakeVibrato = 10;
    static constexpr engine::Vector3 ShakeStrength{0.2f, 0.2f, 0.2f};

    // `hopperManager` may be null (a level without a launcher): the trails then start at the origin.
    // `random` is the presentation's generator.
    ColorRemoverVfxManager(di::SignalBus& signalBus, lib::rack::IGridManager& gridManager,
                           VFXPowerUpService& vfxPowerUpService, const HopperManager* hopperManager,
                           CameraRigManager& cameraRigManager, lib::IRandom& random, IRackVfxRegistry& registry);

    void ProcessSystemResolveSignal(lib::registry::TypeId system,
                                    const lib::rack::systems::ResolvedEntities& entities) override;

    std::size_t RemainingTargets() const { return destroyedEntities_.size() + destroyedEntitiesCopy_.size(); }

private:
    void OnPowerupLaunch(const lib::bubbleshooter::signals::PowerupLaunchVfxTriggerSignal& signal);
    void LaunchProjectile();
    void Explode(const lib::rack::HexCellEntityPtr& centre);

    lib::rack::IGridManager& gridManager_;
    VFXPowerUpService& vfxPowerUpService_;
    const HopperManager* hopperManager_;
    CameraRigManager& cameraRigManager_;
    lib::IRandom& random_;
    std::vector<lib::rack::HexCellEntityPtr> destroyedEntities_;
    std::vector<lib::rack::HexCellEntityPtr> destroyedEntitiesCopy_;
};

}  // namespace kq::qb::bubbleshooter::effects

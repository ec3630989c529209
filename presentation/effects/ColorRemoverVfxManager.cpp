/*
 * Works with two lists of the same targets. Reports fill the first, and the launch uses it up to
 * choose the centres of all projectiles in one go. The second is a copy that the explosions use up
 * later, as each flight ends. Reports must therefore arrive before the launch signal; a launch
 * with nothing collected does nothing.
 */
#include "presentation/effects/ColorRemoverVfxManager.hpp"

#include "board/grid/HexGridUtils.hpp"
#include "board/systems/DestroyColorSystem.hpp"
#include "foundation/utils/RandomExtensions.hpp"
#include "level/hopper/HopperManager.hpp"

namespace kq::qb::bubbleshooter::effects {

namespace signals = lib::bubbleshooter::signals;
using lib::rack::HexCellEntityPtr;
using lib::rack::HexGridUtils;

ColorRemoverVfxManager::ColorRemoverVfxManager(di::SignalBus& signalBus, lib::rack::IGridManager& gridManager,
                                               VFXPowerUpService& vfxPowerUpService, const HopperManager* hopperManager,
                                               CameraRigManager& cameraRigManager, lib::IRandom& random,
                                               IRackVfxRegistry& registry)
    : RackVfxManagerBase(signalBus, &registry),
      gridManager_(gridManager),
      vfxPowerUpService_(vfxPowerUpService),
      hopperManager_(hopperManager),
      cameraRigManager_(cameraRigManager),
      random_(random) {
    Listen(this, &ColorRemoverVfxManager::OnPowerupLaunch);
}

void ColorRemoverVfxManager::ProcessSystemResolveSignal(lib::registry::TypeId system,
                                                        const lib::rack::systems::ResolvedEntities& entities) {
    if (system != lib::registry::TypeIdOf<lib::rack::systems::DestroyColorSystem>()) return;
    for (const HexCellEntityPtr& entity : entities) {
        // Appended, so several reports before one launch add up.
        if (entity != nullptr) destroyedEntities_.push_back(entity);
    }
}

void ColorRemoverVfxManager::OnPowerupLaunch(const signals::PowerupLaunchVfxTriggerSignal&) {
    // Copied before the loop, which empties the first list while the explosions still need every
    // target.
    destroyedEntitiesCopy_ = destroyedEntities_;
    while (!destroyedEntities_.empty()) LaunchProjectile();
}

void ColorRemoverVfxManager::LaunchProjectile() {
    // Shuffled again for each projectile, so the front is a random pick among those left.
    lib::RandomExtensions::Shuffle(destroyedEntities_, &random_);
    // Held by value, since the erase below would invalidate a reference into the list.
    const HexCellEntityPtr centre = destroyedEntities_.front();
    destroyedEntities_.erase(destroyedEntities_.begin());
    // Walks backwards so that an erase doesn't shift entries still to be visited. A target at
    // distance 3 is covered by this projectile; one at distance 4 stays for another.
    for (std::size_t i = destroyedEntities_.size(); i-- > 0;) {
        if (HexGridUtils::Distance(centre->OffsetPosition(), destroyedEntities_[i]->OffsetPosition()) <= EXPLOSION_RADIUS) {
            destroyedEntities_.erase(destroyedEntities_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    const engine::Vector3 from = hopperManager_ != nullptr ? hopperManager_->ShootingBubblePosition() : engine::Vector3{};
    const engine::Vector3 to = gridManager_.ConvertOffsetToWorldCoordinates(centre->OffsetPosition());
    const float flightTime = vfxPowerUpService_.SpawnColorRemoverTrail(from, to);
    After(flightTime, [this, centre] { Explode(centre); });
    // With a flight of 0.5 s the explosion comes at 0.5 s and the announcement is 1.2 s, which
    // also covers the wait before the dimming is lifted.
    AnnounceEffect(flightTime + EXPLOSION_TIME);
}

void ColorRemoverVfxManager::Explode(const HexCellEntityPtr& centre) {
    std::vector<HexCellEntityPtr> popped;
    // A target in reach of two centres pops with whichever explodes first, not with the projectile
    // that claimed it at launch: with centres 4 apart and a target 2 from both, the earlier
    // arrival takes it out of the copy and the later one no longer finds it.
    for (std::size_t i = destroyedEntitiesCopy_.size(); i-- > 0;) {
        if (HexGridUtils::Distance(centre->OffsetPosition(), destroyedEntitiesCopy_[i]->OffsetPosition()) <=
            EXPLOSION_RADIUS) {
            popped.push_back(destroyedEntitiesCopy_[i]);
            destroyedEntitiesCopy_.erase(destroyedEntitiesCopy_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Popped after the scan, so that a handler reaching back here finds the copy settled.
    for (const HexCellEntityPtr& entity : popped) Kill(entity);
    cameraRigManager_.Shake(ShakeDuration, ShakeStrength, ShakeVibrato);
    After(EXPLOSION_TIME, [this] {
        // The rig may have no dimming, so it is asked for when the delay ends and checked for
        // null.
        if (IScreenDimming* dimming = cameraRigManager_.ScreenDimming()) dimming->Show(false);
    });
    vfxPowerUpService_.SpawnColorRemoverImpact(gridManager_.ConvertOffsetToWorldCoordinates(centre->OffsetPosition()));
}

}  // namespace kq::qb::bubbleshooter::effects

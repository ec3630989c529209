/*
 * Carries out one shot whose outcome was worked out beforehand: it announces the flight, changes
 * the grid or the entity that was hit, and then passes the affected entity on to the rack's
 * resolution. The shot model supplies the landing cell and the collided entity, so nothing is
 * computed again here.
 */
#include "level/hopper/LauncherManager.hpp"

#include "board/components/IPowerUpGroupComponent.hpp"
#include "board/components/TargetComponent.hpp"
#include "board/components/TriggerComponent.hpp"
#include "board/entities/HexCellEntityUtils.hpp"
#include "level/signals/BubbleLaunchedSignal.hpp"
#include "level/signals/EntityViewShotSignal.hpp"

namespace kq::qb::bubbleshooter {

namespace signals = lib::bubbleshooter::signals;
namespace components = lib::rack::components;

void LauncherManager::ShootPrimaryBubble(const lib::bubbleshooter::EntityShotModel& shot) {
    const auto& entity = shot.ShotEntity;
    signalBus_.Fire(signals::EntityViewShotSignal{entity, shot, rackTransform_});

    // Stays empty when a targeting power-up touched nothing; the launch signal and the resolution
    // still run with it.
    lib::rack::HexCellEntityPtr affected;
    if (const auto powerUp = entity->GetComponentByGroup<components::IPowerUpGroupComponent>()) {
        if (entity->HasComponent<components::TargetComponent>()) {
            if (shot.CollidedEntity) {
                lib::rack::HexCellEntityUtils::CopyComponents(*shot.CollidedEntity, *entity, true);
                affected = shot.CollidedEntity;
            }
        } else {
            grid_.SetEntity(shot.LandingGridCoord, entity);
            affected = entity;
        }
        // Sits outside the inner branch, so a targeting power-up is spent even when it hit
        // nothing.
        powerUps_.ConsumePowerUp(powerUp->PowerUpType());
    } else {
        grid_.SetEntity(shot.LandingGridCoord, entity);
        entity->AddComponent<components::TriggerComponent>()->Radius = 1;
        affected = entity;
    }

    signalBus_.Fire(signals::BubbleLaunchedSignal{affected});
    rackService_.ResolveRack(affected);
}

}  // namespace kq::qb::bubbleshooter

/*
 * Turns the charge bar's canvas position and a cell's grid position into a start and an end in the
 * world, then plays a pooled particle effect between them. Spawn first settles whether there is
 * anything to aim from and at, and only then takes an instance and schedules the delayed calls.
 * Those calls are tied to this object's lifetime, so none of them runs after it is destroyed.
 */
#include "level/vfx/VfxGrulkPowers.hpp"

#include "level/headless/SetWorldPosition.hpp"
#include "platform/engine/Log.hpp"
#include "platform/tween/Tweens.hpp"

namespace kq::qb::bubbleshooter {

VfxGrulkPowers::VfxGrulkPowers(EffectPools& pools, const BubbleShooterConfiguration& configuration,
                               lib::rack::IGridManager& grid, IChargeBarVfxTarget* chargeBar)
    : pools_(pools), configuration_(configuration), grid_(grid), chargeBar_(chargeBar) {}

// Only canvas_ is set here, and while it is set GetChargeBarController ignores chargeBar_.
VfxGrulkPowers::VfxGrulkPowers(EffectPools& pools, const BubbleShooterConfiguration& configuration,
                               lib::rack::IGridManager& grid, ILevelCanvas& canvas)
    : pools_(pools), configuration_(configuration), grid_(grid), canvas_(&canvas) {}

void VfxGrulkPowers::Spawn(const lib::rack::HexCellEntityPtr& entity, std::function<void()> onGrulkPowerCreation,
                           std::function<void()> onGrulkPowerVisible) {
    IChargeBarVfxTarget* chargeBar = GetChargeBarController();
    // On this return and the next one neither callback is called, so a caller must not count on
    // them to continue its own work.
    if (chargeBar == nullptr || !entity) return;
    const engine::Vector3 end = grid_.ConvertOffsetToWorldCoordinates(entity->OffsetPosition());
    // A cell at exactly the origin is how an unplaced entity shows; nothing is aimed at it.
    if (end.x == 0.0f && end.y == 0.0f && end.z == 0.0f) return;

    const render::Camera* mainCamera = render::Camera::Main();
    const engine::Vector3 start =
        SetWorldPosition::CanvasToWorldPosition(chargeBar->ChargeTargetPosition(), chargeBar->ChargeTargetCamera(), mainCamera);
    TargetedParticles& instance = pools_.Spawn(EffectPools::PowerSpawn, start);
    SetupTargetedParticles(end, &instance, mainCamera);
    // The instance may be gone before the delay ends, so the closure keeps a reference it can test
    // instead of a pointer.
    tween::DelayedCall(ReturnToPoolAfter, [this, ref = instance.Ref<TargetedParticles>()] {
        if (auto* particles = ref.Get()) pools_.Despawn(*particles);
    }).SetLink(lifetime_.Token());

    // Both delays count from this spawn and not from each other, so the configured values alone
    // decide which callback comes first.
    if (onGrulkPowerCreation) {
        tween::DelayedCall(configuration_.GrulkPowersCreatingDelay(), std::move(onGrulkPowerCreation))
            .SetLink(lifetime_.Token());
    }
    if (onGrulkPowerVisible) {
        tween::DelayedCall(configuration_.DelayBeforeGrulkPowerIsVisible(), std::move(onGrulkPowerVisible))
            .SetLink(lifetime_.Token());
    }
}

void VfxGrulkPowers::SetupTargetedParticles(engine::Vector3 endPosition, TargetedParticles* instance,
                                            const render::Camera* /*camera*/) {
    // Spawn passes the address of a live instance; the check serves other callers of this public
    // static method.
    if (instance == nullptr) {
        engine::Log::Error("Pfx instance is null");
        return;
    }
    // The target is set before Play, so the particles have it from their start.
    instance->SetVector(TargetedParticles::TargetPositionProperty, endPosition);
    instance->Play();
}

}  // namespace kq::qb::bubbleshooter

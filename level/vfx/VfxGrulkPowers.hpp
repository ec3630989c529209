#pragma once
// The particles of a character power flying from the HUD's charge bar to the board cell the power
// appears in. A spawn needs the charge bar and a cell whose world position is not exactly the
// origin; it takes an instance from the "PowerSpawn" pool, aims it, gives it back after 5 s, and
// calls the creation and visibility callbacks after the configured delays.
#include <functional>

#include "board/config/BubbleShooterConfiguration.hpp"
#include "board/entities/HexCellEntity.hpp"
#include "board/grid/IGridManager.hpp"
#include "level/services/IChargeBarVfxTarget.hpp"
#include "level/services/ILevelCanvas.hpp"
#include "level/headless/EffectPools.hpp"
#include "platform/di/Container.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/render/Camera.hpp"

namespace kq::qb::bubbleshooter {

class VfxGrulkPowers {
public:
    static constexpr float ReturnToPoolAfter = 5.0f;

    using Inject = di::Deps<EffectPools&, const BubbleShooterConfiguration&, lib::rack::IGridManager&,
                            IChargeBarVfxTarget*>;

    // chargeBar: the level HUD's charge bar, null while the level has no HUD.
    VfxGrulkPowers(EffectPools& pools, const BubbleShooterConfiguration& configuration, lib::rack::IGridManager& grid,
                   IChargeBarVfxTarget* chargeBar);
    // The same with the bar asked of the level's canvas at each spawn (the HUD comes after the
    // level's services).
    VfxGrulkPowers(EffectPools& pools, const BubbleShooterConfiguration& configuration, lib::rack::IGridManager& grid,
                   ILevelCanvas& canvas);

    void Spawn(const lib::rack::HexCellEntityPtr& entity, std::function<void()> onGrulkPowerCreation,
               std::function<void()> onGrulkPowerVisible);

    IChargeBarVfxTarget* GetChargeBarController() const { return canvas_ != nullptr ? canvas_->ChargeBar() : chargeBar_; }
    // A set bar is used instead of the canvas's.
    void SetChargeBarController(IChargeBarVfxTarget* chargeBar) {
        chargeBar_ = chargeBar;
        canvas_ = nullptr;
    }

    // Gives the instance the shader target "_TargetPos" = endPosition and plays it; a missing
    // instance is logged ("Pfx instance is null").
    static void SetupTargetedParticles(engine::Vector3 endPosition, TargetedParticles* instance,
                                       const render::Camera* camera);

private:
    EffectPools& pools_;
    const BubbleShooterConfiguration& configuration_;
    lib::rack::IGridManager& grid_;
    IChargeBarVfxTarget* chargeBar_ = nullptr;
    ILevelCanvas* canvas_ = nullptr;
    engine::Lifetime lifetime_;
};

}  // namespace kq::qb::bubbleshooter

#pragma once
// Stand-in of the power-up purchase over the level screen, until the real popup exists: it
// closes at once (the level screen's did-appear resumes the level).
#include "apps/standins/StandInScreens.hpp"
#include "foundation/engine/ComponentInjectors.hpp"
#include "level_ui/popups/LevelPopupInterfaces.hpp"
#include "platform/engine/ComponentRegistry.hpp"

namespace kq::standins {

// The power-up purchase: records the power-up it was opened for and closes as soon as it is in.
class PowerUpBuyPopupCanvasController final : public StandInDismissableScreen, public qb::level_ui::IPowerUpBuyPopup {
public:
    static constexpr const char* FullName = "KQ.QB.UI.PowerUpBuyPopupCanvasController";
    void Setup(lib::rack::PowerUpType type) override { type_ = type; }
    lib::rack::PowerUpType OfferedPowerUp() const { return type_; }
    void CanvasDidAppear() override;

private:
    lib::rack::PowerUpType type_ = lib::rack::PowerUpType::None;
};

// Registers it (before the stand-in screens, which skip built names).
void RegisterLevelPopupStandIns(engine::ComponentRegistry& registry, lib::utils::ComponentInjectors& injectors);

}  // namespace kq::standins

#pragma once
// Stand-ins of the level's popups over the level screen, until the real popups exist. They keep
// the level's end working: the continue offer answers through the level's continue policy (an acceptance returns to the level through "DesperateBuy->BubbleShooter", a
// refusal opens the retry popup through "DesperateBuy->Retry") and the power-up purchase closes at
// once.
#include <functional>
#include <optional>

#include "apps/standins/StandInScreens.hpp"
#include "foundation/engine/ComponentInjectors.hpp"
#include "foundation/localisation/LocalisationService.hpp"
#include "level/headless/DesperateBuyPopupPolicy.hpp"
#include "level_ui/popups/LevelPopupInterfaces.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/LifetimeToken.hpp"
#include "platform/tween/Tween.hpp"

namespace kq::standins {

// The continue offer: when it comes into view it takes the waiting offer over from the policy;
// once it has appeared it gives the policy's answer. An acceptance goes back to the level; a
// refusal opens the retry popup, or, in a storyboard without one, closes the frame and lets the
// policy announce the retry popup.
class DesperateBuyPopupCanvasController final : public StandInScreen, public qb::level_ui::IDesperateBuyPopup {
public:
    static constexpr const char* FullName = "KQ.QB.UI.DesperateBuyPopupCanvasController";
    static constexpr const char* TRANSITION_DESPERATE_BUY_TO_BUBBELESHOOTER = "DesperateBuy->BubbleShooter";
    static constexpr const char* TRANSITION_DESPERATE_BUY_RETRY = "DesperateBuy->Retry";
    using Inject = di::Deps<qb::bubbleshooter::DesperateBuyPopupPolicy*>;
    void Construct(qb::bubbleshooter::DesperateBuyPopupPolicy* policy) { policy_ = policy; }
    void Setup(qb::bubbleshooter::DesperateBuyType type) override { type_ = type; }
    qb::bubbleshooter::DesperateBuyType OfferType() const { return type_; }

    void CanvasWillAppear() override;
    void CanvasDidAppear() override;

private:
    qb::bubbleshooter::DesperateBuyPopupPolicy* policy_ = nullptr;
    qb::bubbleshooter::DesperateBuyType type_ = qb::bubbleshooter::DesperateBuyType::None;
    std::optional<qb::bubbleshooter::DesperateBuyAnswer> answer_;
};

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

// Registers the two (before the stand-in screens, which skip built names).
void RegisterLevelPopupStandIns(engine::ComponentRegistry& registry, lib::utils::ComponentInjectors& injectors);

}  // namespace kq::standins

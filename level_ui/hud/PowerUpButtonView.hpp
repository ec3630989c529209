#pragma once
// One power-up button of the selection panel: its amount (or a plus sign when none is left, or
// neither when the level gives it without limit), refreshed on every inventory change; it cannot
// be tapped from a shot's launch until the board animation starts.
#include "board/PowerUpType.hpp"
#include "level/services/IPowerUpsService.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"

namespace kq::qb::level_ui {

class PowerUpButtonView : public engine::Component {
public:
    lib::rack::PowerUpType type = lib::rack::PowerUpType::None;
    engine::GameObject* plusIconContainer = nullptr;
    engine::GameObject* amountContainer = nullptr;
    ::ui::Label* amountLabel = nullptr;
    ::ui::Button* button = nullptr;

    void Construct(di::SignalBus* signalBus, bubbleshooter::IPowerUpsService* powerUpsService);
    // The level scene's injection.
    using Inject = di::Deps<di::SignalBus&, bubbleshooter::IPowerUpsService*>;
    void Construct(di::SignalBus& signalBus, bubbleshooter::IPowerUpsService* powerUpsService) { Construct(&signalBus, powerUpsService); }
    lib::rack::PowerUpType Type() const { return type; }
    bool Interactable() const { return button != nullptr && button->interactable; }
    void SetInteractable(bool interactable) {
        if (button != nullptr) button->interactable = interactable;
    }
    void UpdatePowerupAmount();

protected:
    void Start() override { UpdatePowerupAmount(); }
    void OnDestroy() override;

private:
    void OnLaunched() { SetInteractable(false); }
    void OnRackAnimation() { SetInteractable(true); }

    di::SignalBus* signalBus_ = nullptr;
    bubbleshooter::IPowerUpsService* powerUpsService_ = nullptr;
};

}  // namespace kq::qb::level_ui

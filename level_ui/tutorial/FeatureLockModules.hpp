#pragma once
// The modules that hide what a new player has not reached yet: power-up buttons, the character
// power's charge bar, and the way home. Each finds the level canvas (the first
// BubbleshooterCanvasController among all loaded objects, inactive ones included); without one it
// changes nothing on screen.
#include <vector>

#include "board/PowerUpType.hpp"
#include "foundation/fsm/IFSMModifier.hpp"
#include "foundation/scenes/SceneService.hpp"
#include "platform/di/Container.hpp"

namespace kq::lib::rack::systems {
class ResolutionSystemsManager;
}
namespace kq::qb::level_ui {
class BubbleshooterCanvasController;
}

namespace kq::qb::ftue {

// The level canvas, or null.
level_ui::BubbleshooterCanvasController* FindLevelCanvas(const lib::scenes::SceneService* sceneService);

class DisablePowerupButtonsModule final : public lib::fsm::IFSMModifier {
public:
    using Inject = di::Deps<lib::scenes::SceneService*>;
    explicit DisablePowerupButtonsModule(lib::scenes::SceneService* sceneService) : sceneService_(sceneService) {}

    // The types to hide; returns the module.
    DisablePowerupButtonsModule& Setup(std::vector<lib::rack::PowerUpType> types);
    const std::vector<lib::rack::PowerUpType>& DisabledPowerUpTypes() const { return disabledPowerUpTypes_; }

    // Fewer types than buttons: each listed button is hidden and every other one shown; as many or
    // more: the whole panel is hidden.
    lib::fsm::FiniteStateMachine& ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer) override;

private:
    lib::scenes::SceneService* sceneService_;
    std::vector<lib::rack::PowerUpType> disabledPowerUpTypes_;
};

// Nothing charges the character power in this level, and its bar is hidden.
class DisableChargebarModule final : public lib::fsm::IFSMModifier {
public:
    using Inject = di::Deps<lib::rack::systems::ResolutionSystemsManager*, lib::scenes::SceneService*>;
    DisableChargebarModule(lib::rack::systems::ResolutionSystemsManager* resolutionSystemsManager, lib::scenes::SceneService* sceneService);

    lib::fsm::FiniteStateMachine& ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer) override;

private:
    lib::scenes::SceneService* sceneService_;
};

// No quit button in the pause menu and no device back button for the rest of the level.
class DisableHomeButtonModule final : public lib::fsm::IFSMModifier {
public:
    using Inject = di::Deps<lib::scenes::SceneService*>;
    explicit DisableHomeButtonModule(lib::scenes::SceneService* sceneService) : sceneService_(sceneService) {}

    lib::fsm::FiniteStateMachine& ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer) override;

private:
    lib::scenes::SceneService* sceneService_;
};

}  // namespace kq::qb::ftue

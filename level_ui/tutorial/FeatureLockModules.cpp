/*
 * Applies feature locks as side effects on the level screen: ModifyGameFlow hands back the state
 * machine it was given and adds no states. The canvas is looked up at each call, so a module holds
 * only the scene service and its settings. The charge bar lock works in two stages, with the
 * system disabled on construction and the bar hidden later.
 */
#include "level_ui/tutorial/FeatureLockModules.hpp"

#include <algorithm>

#include "board/resolution/ResolutionSystemsManager.hpp"
#include "board/systems/qb/PowerChargerSystem.hpp"
#include "level_ui/canvas/BubbleshooterCanvasController.hpp"
#include "level_ui/hud/PowerUpButtonView.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "ui/framework/UIDeviceButtonHandler.hpp"

namespace kq::qb::ftue {

level_ui::BubbleshooterCanvasController* FindLevelCanvas(const lib::scenes::SceneService* sceneService) {
    return sceneService != nullptr ? sceneService->FindObjectOfType<level_ui::BubbleshooterCanvasController>(true) : nullptr;
}

// Replaces any earlier list. If it is never called the list is empty, and a panel that has buttons
// shows them all.
DisablePowerupButtonsModule& DisablePowerupButtonsModule::Setup(std::vector<lib::rack::PowerUpType> types) {
    disabledPowerUpTypes_ = std::move(types);
    return *this;
}

lib::fsm::FiniteStateMachine& DisablePowerupButtonsModule::ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container&) {
    auto* canvas = FindLevelCanvas(sceneService_);
    if (canvas == nullptr) return stateMachine;
    level_ui::PowerupSelectionView* panel = canvas->ShowPowerUpPanel();
    if (panel == nullptr) return stateMachine;
    const std::vector<level_ui::PowerUpButtonView*> buttons = panel->GetGameObject().GetComponentsInChildren<level_ui::PowerUpButtonView>(true);
    // Only the counts are compared, not the types. With four buttons, four listed types hide the
    // panel, while three go on to the loop. A panel without buttons is hidden even for an empty
    // list.
    if (disabledPowerUpTypes_.size() >= buttons.size()) {
        panel->SetInactive(true);
        return stateMachine;
    }
    for (auto* button : buttons) {
        const bool hidden =
            std::find(disabledPowerUpTypes_.begin(), disabledPowerUpTypes_.end(), button->Type()) != disabledPowerUpTypes_.end();
        // Set in both directions, so a button hidden under an earlier list comes back once its
        // type is no longer listed.
        button->GetGameObject().SetActive(!hidden);
    }
    return stateMachine;
}

DisableChargebarModule::DisableChargebarModule(lib::rack::systems::ResolutionSystemsManager* resolutionSystemsManager,
                                               lib::scenes::SceneService* sceneService)
    : sceneService_(sceneService) {
    // Happens on construction, so the system is disabled even if no level canvas is found later.
    if (resolutionSystemsManager != nullptr) resolutionSystemsManager->DisableSystem<rack::systems::PowerChargerSystem>();
}

lib::fsm::FiniteStateMachine& DisableChargebarModule::ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container&) {
    if (auto* canvas = FindLevelCanvas(sceneService_); canvas != nullptr && canvas->ChargeBar() != nullptr) {
        canvas->ChargeBar()->GetGameObject().SetActive(false);
    }
    return stateMachine;
}

lib::fsm::FiniteStateMachine& DisableHomeButtonModule::ModifyGameFlow(lib::fsm::FiniteStateMachine& stateMachine, di::Container& diContainer) {
    auto* canvas = FindLevelCanvas(sceneService_);
    // This return also skips the device button handler below, which stays installed when there is
    // no level canvas.
    if (canvas == nullptr) return stateMachine;
    if (canvas->pauseMenu != nullptr && canvas->pauseMenu->quitButton != nullptr) {
        canvas->pauseMenu->quitButton->GetGameObject().SetActive(false);
    }
    // The handler is optional: when the container yields none, only the quit button is affected.
    if (auto* handler = diContainer.TryResolve<::qb::ui::framework::UIDeviceButtonHandler>()) handler->Uninstall();
    return stateMachine;
}

}  // namespace kq::qb::ftue

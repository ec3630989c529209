/*
 * Puts a question to the player and passes the answer to one of two callbacks; it neither leaves
 * the level nor closes itself. Awake wires the controls found by their paths, and Start fills in
 * the localised texts. SetCallbacks has to run before a press can have an effect.
 */
#include "level_ui/popups/QuitConfirmationPopupCanvasController.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "ui/framework/ChildPath.hpp"
#include "ui/metagame/LocalisedLabels.hpp"

namespace kq::qb::level_ui {

namespace fw = ::qb::ui::framework;

void QuitConfirmationPopupCanvasController::Awake() {
    BaseCanvasController::Awake();
    if (auto* quit = fw::FindChildComponent<::ui::Button>(GetGameObject(), "Frame/Quit")) {
        quit->onClick.AddListener([this] { OnQuitButtonPressed(); });
    }
    if (auto* goOn = fw::FindChildComponent<::ui::Button>(GetGameObject(), "Frame/Continue")) {
        goOn->onClick.AddListener([this] { OnContinueButtonPressed(); });
    }
    // The fill goes through Dismiss, so a tap during a transition is ignored; the two buttons
    // above call their handlers without that check.
    if (auto* fill = fw::FindChildComponent<::ui::Button>(GetGameObject(), "Fill")) fill->onClick.AddListener([this] { Dismiss(); });
}

void QuitConfirmationPopupCanvasController::Start() {
    BaseCanvasController::Start();
    ::qb::ui::metagame::SetLocalisedTexts(localisation_, GetGameObject(),
                                          {{"Frame/Title", "bs_quitconfirm_title"},
                                           {"Frame/Text", "bs_quitconfirm_text"},
                                           {"Frame/Quit/Caption", "bs_quitconfirm_quit"},
                                           {"Frame/Continue/Caption", "bs_quitconfirm_continue"}});
}

// Replaces both callbacks together; an empty function makes its button do nothing.
void QuitConfirmationPopupCanvasController::SetCallbacks(std::function<void()> onQuit, std::function<void()> onContinue) {
    onQuit_ = std::move(onQuit);
    onContinue_ = std::move(onContinue);
}

void QuitConfirmationPopupCanvasController::OnQuitButtonPressed() {
    if (onQuit_) onQuit_();
}

void QuitConfirmationPopupCanvasController::OnContinueButtonPressed() {
    if (onContinue_) onContinue_();
}

void QuitConfirmationPopupCanvasController::Dismiss() {
    if (IsTransitioning()) return;
    // Backing out counts as the answer "continue", and the callback decides what becomes of the
    // popup.
    OnContinueButtonPressed();
}

}  // namespace kq::qb::level_ui

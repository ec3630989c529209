#include "level_ui/hud/PauseMenuView.hpp"

#include "platform/engine/GameObject.hpp"

namespace kq::qb::level_ui {

void PauseMenuView::SetMenuVisible(bool visible) {
    isVisible_ = visible;
    if (pausePanel != nullptr) pausePanel->SetActive(visible);
    if (pauseTextPanel != nullptr) pauseTextPanel->SetActive(visible);
}

void PauseMenuView::SetPauseButtonInteractable(bool interactable) {
    if (pauseButton != nullptr) pauseButton->interactable = interactable;
}

void PauseMenuView::Show(std::function<void()> onComplete) {
    BaseView::Show(std::move(onComplete));
    SetPauseButtonInteractable(true);
}

void PauseMenuView::Hide(std::function<void()> onComplete) {
    BaseView::Hide(std::move(onComplete));
    SetPauseButtonInteractable(false);
}

}  // namespace kq::qb::level_ui

/*
 * Runs the closing of a screen from its dismiss button or from Dismiss. Both lead to DismissPopup,
 * which clears isDismissable as it disarms the button, so the flag also records that closing has
 * begun.
 */
#include "ui/framework/BaseDismissableCanvasController.hpp"

namespace qb::ui::framework {

void BaseDismissableCanvasController::Awake() {
    BaseCanvasController::Awake();
    // The flag is read once here: a screen made dismissable after waking gets no listener from
    // this method.
    if (!isDismissable) return;
    if (auto* button = overlayFillDismissButton_.Get()) button->onClick.AddListener([this] { DismissPopup(); });
}

void BaseDismissableCanvasController::Dismiss() {
    if (!isDismissable || IsTransitioning()) return;
    DismissPopup();
}

void BaseDismissableCanvasController::DismissPopup() {
    if (IsTransitioning()) return;
    if (isDismissable) {
        if (auto* button = overlayFillDismissButton_.Get()) {
            button->interactable = false;
            button->onClick.RemoveAllListeners();
        }
        // From here on Dismiss and OverrideDismissButton return at once, so no new button can be
        // armed during the closing animation.
        isDismissable = false;
    }
    CanvasController::Dismiss(true, {});
}

void BaseDismissableCanvasController::OverrideDismissButton(::ui::Button* newButton) {
    if (!isDismissable) return;
    if (auto* button = overlayFillDismissButton_.Get()) button->onClick.RemoveAllListeners();
    overlayFillDismissButton_ = engine::ObjectRef<::ui::Button>(newButton);
    if (newButton != nullptr) newButton->onClick.AddListener([this] { DismissPopup(); });
}

void BaseDismissableCanvasController::OnDestroy() {
    if (!isDismissable) return;
    if (auto* button = overlayFillDismissButton_.Get()) button->onClick.RemoveAllListeners();
}

}  // namespace qb::ui::framework

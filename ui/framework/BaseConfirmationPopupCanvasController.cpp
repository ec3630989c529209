/*
 * Connects the two buttons to their handlers on waking. A tap raises its event first and then, if
 * the matching flag allows, closes the popup through this class's Dismiss, which starts the
 * transition directly instead of going through DismissPopup.
 */
#include "ui/framework/BaseConfirmationPopupCanvasController.hpp"

namespace qb::ui::framework {

void BaseConfirmationPopupCanvasController::Awake() {
    BaseDismissableCanvasController::Awake();
    if (auto* button = acceptButton_.Get()) button->onClick.AddListener([this] { AcceptedHandler(); });
    if (auto* button = cancelButton_.Get()) button->onClick.AddListener([this] { CancelHandler(); });
}

void BaseConfirmationPopupCanvasController::AcceptedHandler() {
    OnAccepted.Invoke();
    if (dismissOnAccept) Dismiss();
}

void BaseConfirmationPopupCanvasController::CancelHandler() {
    OnCancelled.Invoke();
    if (dismissOnCancel) Dismiss();
}

void BaseConfirmationPopupCanvasController::Dismiss() {
    if (IsTransitioning()) return;
    CanvasController::Dismiss(true, {});
}

}  // namespace qb::ui::framework

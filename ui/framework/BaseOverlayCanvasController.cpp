/*
 * Tells the back-button handler when this overlay starts and stops covering the screen. The
 * blocking_ flag pairs each SetOverlayActive(true) with a single false, whether the overlay
 * disappears normally or is destroyed while shown.
 */
#include "ui/framework/BaseOverlayCanvasController.hpp"

#include "ui/framework/UIDeviceButtonHandler.hpp"

namespace qb::ui::framework {

void BaseOverlayCanvasController::Construct(di::SignalBus& signalBus, UIDeviceButtonHandler& uiDeviceButtonHandler) {
    signalBus_ = &signalBus;
    uiDeviceButtonHandler_ = &uiDeviceButtonHandler;
}

void BaseOverlayCanvasController::CanvasWillAppear() {
    BaseCanvasController::CanvasWillAppear();
    // Each overlay counts once, however often its callbacks come.
    if (uiDeviceButtonHandler_ != nullptr && !blocking_) {
        blocking_ = true;
        uiDeviceButtonHandler_->SetOverlayActive(true);
    }
}

void BaseOverlayCanvasController::CanvasWillDisappear() {
    BaseCanvasController::CanvasWillDisappear();
    if (uiDeviceButtonHandler_ != nullptr && blocking_) {
        blocking_ = false;
        uiDeviceButtonHandler_->SetOverlayActive(false);
    }
}

void BaseOverlayCanvasController::OnDestroy() {
    // After a normal disappearance blocking_ is already false, so destruction does not lift a
    // block that another overlay may still hold.
    if (uiDeviceButtonHandler_ != nullptr && blocking_) {
        blocking_ = false;
        uiDeviceButtonHandler_->SetOverlayActive(false);
    }
}

}  // namespace qb::ui::framework

/*
 * Routes a "Cancel" press from the signal bus to the topmost controller presented above the
 * installed root. The tutorial subscriptions last from constructor to destructor, while the button
 * subscription lasts from Install to Uninstall, so the tutorial flag stays current with no root
 * installed. A press that arrives while handling is blocked is dropped, not kept for later.
 */
#include "ui/framework/UIDeviceButtonHandler.hpp"

#include "foundation/signals/FTUEStateEnterSignal.hpp"
#include "foundation/signals/FTUEStateLeaveSignal.hpp"
#include "ui/framework/IDismissable.hpp"

namespace qb::ui::framework {

using kq::lib::input::ButtonPressedSignal;
using kq::lib::signals::FTUEStateEnterSignal;
using kq::lib::signals::FTUEStateLeaveSignal;

UIDeviceButtonHandler::UIDeviceButtonHandler(di::SignalBus& signalBus) : signalBus_(signalBus) {
    signalBus_.Subscribe<FTUEStateEnterSignal>(this, &UIDeviceButtonHandler::OnFtueEnter);
    signalBus_.Subscribe<FTUEStateLeaveSignal>(this, &UIDeviceButtonHandler::OnFtueLeave);
}

UIDeviceButtonHandler::~UIDeviceButtonHandler() {
    signalBus_.TryUnsubscribe<FTUEStateEnterSignal>(this, &UIDeviceButtonHandler::OnFtueEnter);
    signalBus_.TryUnsubscribe<FTUEStateLeaveSignal>(this, &UIDeviceButtonHandler::OnFtueLeave);
    signalBus_.TryUnsubscribe<ButtonPressedSignal>(this, &UIDeviceButtonHandler::OnButtonPressed);
}

void UIDeviceButtonHandler::Install(BaseCanvasController& rootCanvasController) {
    rootCanvasController_ = engine::ObjectRef<BaseCanvasController>(&rootCanvasController);
    // Removing first keeps one subscription when Install runs again; with two, a single press
    // could dismiss two screens.
    signalBus_.TryUnsubscribe<ButtonPressedSignal>(this, &UIDeviceButtonHandler::OnButtonPressed);
    signalBus_.Subscribe<ButtonPressedSignal>(this, &UIDeviceButtonHandler::OnButtonPressed);
}

void UIDeviceButtonHandler::Uninstall() {
    rootCanvasController_ = {};
    signalBus_.TryUnsubscribe<ButtonPressedSignal>(this, &UIDeviceButtonHandler::OnButtonPressed);
}

void UIDeviceButtonHandler::SetOverlayActive(bool val) {
    if (val) {
        ++overlaysOnScreen_;
    } else if (overlaysOnScreen_ > 0) {
        // Stopping at zero matters: from -1, the next overlay would only bring the count to 0 and
        // leave the button live.
        --overlaysOnScreen_;
    }
}

void UIDeviceButtonHandler::OnFtueEnter() { isFtueActive_ = true; }

void UIDeviceButtonHandler::OnFtueLeave() { isFtueActive_ = false; }

void UIDeviceButtonHandler::OnButtonPressed(const ButtonPressedSignal& signal) {
    if (isFtueActive_ || overlaysOnScreen_ > 0 || !isButtonInputHandled_ || signal.Button() != "Cancel") return;
    storyboard::CanvasController* top = rootCanvasController_.Get();
    if (top == nullptr) return;
    while (top->PresentedController() != nullptr) top = top->PresentedController();
    // A top screen that is not IDismissable absorbs the press; the screen beneath it is not asked
    // instead.
    if (auto* dismissable = dynamic_cast<IDismissable*>(top)) dismissable->Dismiss();
}

}  // namespace qb::ui::framework

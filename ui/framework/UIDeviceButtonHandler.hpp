#pragma once
// The device back button: on "Cancel" it asks the top screen above the installed root to dismiss
// itself (when it implements IDismissable), unless handling is off, an overlay is on screen or a
// tutorial state runs. Overlays are counted, so one overlay leaving does not free the button
// while another is still shown. One instance for the whole run.
#include "level/input/ButtonPressedSignal.hpp"
#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "ui/framework/BaseCanvasController.hpp"

namespace qb::ui::framework {

class UIDeviceButtonHandler final {
public:
    using Inject = di::Deps<di::SignalBus&>;
    explicit UIDeviceButtonHandler(di::SignalBus& signalBus);
    ~UIDeviceButtonHandler();
    UIDeviceButtonHandler(const UIDeviceButtonHandler&) = delete;
    UIDeviceButtonHandler& operator=(const UIDeviceButtonHandler&) = delete;

    // Sets the root and listens to the button, once however often it is called.
    void Install(BaseCanvasController& rootCanvasController);
    // Forgets the root and stops listening.
    void Uninstall();
    // Switches handling on or off (off at construction).
    void SetActive(bool val) { isButtonInputHandled_ = val; }
    // An overlay starts to appear (true) or to disappear (false); never counts below zero.
    void SetOverlayActive(bool val);

    bool IsButtonInputHandled() const { return isButtonInputHandled_; }
    int OverlaysOnScreen() const { return overlaysOnScreen_; }
    bool IsFtueActive() const { return isFtueActive_; }
    BaseCanvasController* Root() const { return rootCanvasController_.Get(); }

private:
    void OnButtonPressed(const kq::lib::input::ButtonPressedSignal& signal);
    void OnFtueEnter();
    void OnFtueLeave();

    di::SignalBus& signalBus_;
    engine::ObjectRef<BaseCanvasController> rootCanvasController_;
    bool isButtonInputHandled_ = false;
    int overlaysOnScreen_ = 0;
    bool isFtueActive_ = false;
};

}  // namespace qb::ui::framework

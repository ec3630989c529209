#pragma once
// A screen that can be closed: its overlay-fill button (the dimmed fill behind a popup, or a
// button that replaces it) closes it once. The first DismissPopup moves it from dismissable to
// closing for good, so a second tap finds no listener and nothing to do.
#include "platform/engine/ObjectRef.hpp"
#include "platform/ui/Button.hpp"
#include "ui/framework/BaseCanvasController.hpp"

namespace qb::ui::framework {

class BaseDismissableCanvasController : public BaseCanvasController {
public:
    bool isDismissable = true;

    ::ui::Button* OverlayFillDismissButton() const { return overlayFillDismissButton_.Get(); }
    // Set before the screen wakes (templates link it).
    void SetOverlayFillDismissButton(::ui::Button* button) { overlayFillDismissButton_ = engine::ObjectRef<::ui::Button>(button); }

    // What the back button and the screens call: nothing while not dismissable or transitioning.
    virtual void Dismiss();
    // Closes the popup, animated, unless a transition is running; the first call also disarms the
    // dismiss button.
    virtual void DismissPopup();
    // When dismissable: the current button loses every listener and newButton closes the popup.
    void OverrideDismissButton(::ui::Button* newButton);

    using CanvasController::Dismiss;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::ObjectRef<::ui::Button> overlayFillDismissButton_;
};

}  // namespace qb::ui::framework

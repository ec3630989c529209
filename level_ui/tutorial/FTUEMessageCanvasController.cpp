/*
 * Raises OnClick from touch releases while the dialog is up, and keeps the mask's hole over a
 * rectangle of another screen. Input manager and appearance may come in either order, so both
 * Construct and CanvasDidAppear try to start listening; closing, disappearing and destruction stop
 * it. SetupBackgroundMask opens the hole and remembers its target, which Update then follows.
 * Closing is final: once closing_ is set, neither listening nor following starts again.
 */
#include "level_ui/tutorial/FTUEMessageCanvasController.hpp"

#include "foundation/engine/EngineExtensions.hpp"
#include "level/input/InputManager.hpp"
#include "level_ui/tutorial/FtueStates.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/render/Camera.hpp"
#include "platform/storyboard/Navigator.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

namespace kq::qb::ftue {

void FTUEMessageCanvasController::Construct(lib::configuration::ConfigsProvider* configsProvider,
                                            lib::input::InputManager* inputManager) {
    // Stops listening while the old manager is still known; after the swap its handler could no
    // longer be removed and would outlive this screen's use of it.
    if (inputManager_ != inputManager) {
        Listen(false);
        inputManager_ = inputManager;
    }
    configuration_ = ReadConfiguration(configsProvider);
    SetAnimatorVendor(configuration_->TransitioningAnimatorVendor());
    // Injected again once shown (the level's input comes with the level's container).
    if (appeared_ && !closing_) Listen(true);
}

void FTUEMessageCanvasController::SetMessage(const std::string& text) {
    if (dialogPanel != nullptr) dialogPanel->SetMessage(text);
}

void FTUEMessageCanvasController::SetContinue(const std::string& text) {
    if (dialogPanel != nullptr) dialogPanel->SetContinue(text);
}

void FTUEMessageCanvasController::SetAlignment(FTUEDialogPanel::Alignment alignment) {
    if (dialogPanel != nullptr) dialogPanel->SetAlignment(alignment);
}

namespace {

// The rectangle's centre as a viewport point of the canvas that draws it: the screen's own
// canvas, else the first one above the rectangle.
engine::Vector3 ViewportCenterOf(storyboard::CanvasController& objectCanvasController, const ::ui::RectTransform& rectTransform) {
    const engine::Vector3 world = lib::extensionmethods::EngineExtensions::GetRectCenterWorldPosition(rectTransform);
    const ::ui::Canvas* canvas = objectCanvasController.Canvas();
    if (canvas == nullptr) canvas = rectTransform.GetGameObject().GetComponentInParent<::ui::Canvas>(true);
    // With a camera, the canvas's own camera has to project the point, since the dialog may be
    // drawn by a different one.
    if (canvas != nullptr && canvas->UsesCamera()) return canvas->WorldCamera()->WorldToViewportPoint(world);
    if (canvas != nullptr) {
        // An overlay canvas's world is the screen in pixels.
        const engine::Vector2 screen = canvas->ScreenSize();
        // On a 1080 x 1920 screen, a centre at (540, 480) becomes (0.5, 0.25).
        if (screen.x > 0.0f && screen.y > 0.0f) return {world.x / screen.x, world.y / screen.y, 0.0f};
    }
    // With no canvas or no screen size the hole opens in the middle.
    return {0.5f, 0.5f, 0.0f};
}

}  // namespace

void FTUEMessageCanvasController::SetupBackgroundMask(storyboard::CanvasController& objectCanvasController,
                                                      const ::ui::RectTransform& rectTransform, int maskRadius, bool showArrow,
                                                      float arrowAngle, float arrowOffset) {
    const engine::Vector3 viewport = ViewportCenterOf(objectCanvasController, rectTransform);
    // A maskRadius of 51 becomes a scale of 0.2, which the panel still adjusts to the screen's
    // shape.
    SetFocusMask(static_cast<float>(maskRadius) / 255.0f, viewport.x, viewport.y, showArrow, arrowAngle, arrowOffset);
    maskTarget_ = engine::ObjectRef<const ::ui::RectTransform>(&rectTransform);
    maskCanvas_ = engine::ObjectRef<storyboard::CanvasController>(&objectCanvasController);
    // The unadjusted scale is stored because ShowArrow does the adjusting itself. The starting
    // point is stored too, so Update does nothing until the target moves.
    mask_ = {static_cast<float>(maskRadius) / 255.0f, showArrow, arrowAngle, arrowOffset, {viewport.x, viewport.y}};
}

void FTUEMessageCanvasController::Update() {
    BaseCanvasController::Update();
    // The target may still be moving when the hole opens (a panel sliding in): the hole and its
    // arrow follow it until the dialog goes.
    const ::ui::RectTransform* target = maskTarget_.Get();
    storyboard::CanvasController* canvas = maskCanvas_.Get();
    // Following ends quietly when the target or its screen is gone; the hole then stays where it
    // was last placed.
    if (target == nullptr || canvas == nullptr || dialogPanel == nullptr || closing_) return;
    const engine::Vector3 viewport = ViewportCenterOf(*canvas, *target);
    // A resting target stops here, which saves the material copy that MoveFocusMask makes on each
    // call.
    if (viewport.x == mask_.at.x && viewport.y == mask_.at.y) return;
    mask_.at = {viewport.x, viewport.y};
    // Moves the centre alone; going through SetFocusMask would restart the opening tween and hide
    // the continue label.
    dialogPanel->MoveFocusMask(viewport.x, viewport.y);
    if (mask_.showArrow) dialogPanel->ShowArrow(mask_.scale, viewport.x, viewport.y, mask_.arrowAngle, mask_.arrowOffset);
}

void FTUEMessageCanvasController::SetFocusMask(float scale, float x, float y, bool showArrow, float arrowAngle, float arrowOffset) {
    if (dialogPanel == nullptr) return;
    // Records no target, so a hole opened directly through this method does not start following
    // anything.
    dialogPanel->SetFocusMask(scale, x, y);
    if (showArrow) dialogPanel->ShowArrow(scale, x, y, arrowAngle, arrowOffset);
}

void FTUEMessageCanvasController::CloseFTUEMessage() {
    // A repeated call, such as a second tap during the closing animation, must not dismiss or
    // remove the screen twice.
    if (closing_) return;
    // Set before the rest, so that a late CanvasDidAppear or Construct cannot start listening
    // again.
    closing_ = true;
    Listen(false);
    if (ParentCanvasController == nullptr) {
        Dismiss(true, {});
        return;
    }
    // A child goes with its parent's removal; it disappears like any screen first.
    CanvasWillDisappear();
    if (auto* navigator = GetNavigator(); navigator != nullptr && ParentController() != nullptr) {
        navigator->RemoveChild(*ParentController(), *this);
    }
}

void FTUEMessageCanvasController::CanvasDidAppear() {
    BaseCanvasController::CanvasDidAppear();
    appeared_ = true;
    if (!closing_) Listen(true);
}

void FTUEMessageCanvasController::CanvasWillDisappear() {
    // Touches stop before the base class begins the disappearance, so a tap during it raises no
    // OnClick.
    Listen(false);
    appeared_ = false;
    BaseCanvasController::CanvasWillDisappear();
}

void FTUEMessageCanvasController::OnDestroy() {
    // The handler captures this, so it must be gone from the input manager even if the screen is
    // destroyed without disappearing first.
    Listen(false);
}

void FTUEMessageCanvasController::Listen(bool listen) {
    // Adding twice or removing twice is avoided here. A request made without an input manager is
    // not remembered; Construct repeats it from appeared_ once a manager arrives.
    if (listen == listening_ || inputManager_ == nullptr) {
        if (!listen) listening_ = false;
        return;
    }
    listening_ = listen;
    if (listen) {
        // Registered under this as its key, which is how Remove finds it again.
        inputManager_->OnTouchUp.Add(this, [this](const lib::input::InputGesture&) { OnClick.Invoke(); });
    } else {
        inputManager_->OnTouchUp.Remove(this);
    }
}

}  // namespace kq::qb::ftue

/*
 * Switches a panel's own touch handling off while the finger swipes sideways, and on again when
 * the swipe ends. Initialize collects the scroll views and the raycaster, and registers with the
 * input manager and the parent screen. The swipe handlers then go through SetPanelInput, and
 * OnDestroy takes the registrations back.
 */
#include "ui/metagame/PanelMenuCanvasController.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/ui/Canvas.hpp"

namespace qb::ui::metagame {

using kq::lib::input::SwipeDirection;
using kq::lib::input::SwipeSpeed;

// Call it once for each panel, after the input manager has been injected. Without the manager no
// swipe handlers are added, and a second call would overwrite the listener id that OnDestroy
// needs.
void PanelMenuCanvasController::Initialize(framework::BaseCanvasController& parentCanvasController) {
    if (inputManager_ != nullptr) {
        inputManager_->OnScreenSwipe.Add(this, [this](::engine::Vector2, ::engine::Vector2, SwipeDirection direction,
                                                      SwipeSpeed) {
            // Vertical swipes are left to the panel, whose lists scroll with them.
            if (direction != SwipeDirection::Left && direction != SwipeDirection::Right) return;
            isSwiping_ = true;
            SetPanelInput(false);
        });
        inputManager_->OnScreenSwipeEnd.Add(this, [this](::engine::Vector2, SwipeSpeed) {
            // The end event carries no direction, so the flag tells whether the swipe that ended
            // was a sideways one.
            if (!isSwiping_) return;
            SetPanelInput(true);
            isSwiping_ = false;
        });
    }
    engine::GameObject& object = GetGameObject();
    // The list is collected once; scroll views added to the panel afterwards are not switched by
    // SetPanelInput.
    scrollRects_.clear();
    for (auto* scroll : object.GetComponentsInChildren<::ui::ScrollRect>(true)) scrollRects_.emplace_back(scroll);
    graphicRaycaster_ = engine::ObjectRef<::ui::GraphicRaycaster>(object.GetComponent<::ui::GraphicRaycaster>());
    // The main screen scales the panel.
    if (auto* scaler = object.GetComponent<::ui::CanvasScaler>()) scaler->SetEnabled(false);
    parent_ = engine::ObjectRef<framework::BaseCanvasController>(&parentCanvasController);
    prepareListener_ = parentCanvasController.OnPrepareForStoryboardTransition.AddListener(
        [this](const storyboard::StoryboardTransition& transition) { ParentPrepareForStoryboardTransition(transition); });
}

void PanelMenuCanvasController::SetPanelInput(bool enabled) {
    for (auto& ref : scrollRects_) {
        if (auto* scroll = ref.Get()) {
            // Stops a list that is still gliding before it is disabled, so that no leftover
            // movement carries on when it is enabled again.
            if (!enabled) scroll->StopMovement();
            scroll->SetEnabled(enabled);
        }
    }
    if (auto* raycaster = graphicRaycaster_.Get()) raycaster->SetEnabled(enabled);
}

void PanelMenuCanvasController::OnDestroy() {
    // The handlers capture this panel, so they must be gone before it is. The parent may have been
    // destroyed first, in which case its reference gives null and there is nothing to remove.
    if (inputManager_ != nullptr) {
        inputManager_->OnScreenSwipe.Remove(this);
        inputManager_->OnScreenSwipeEnd.Remove(this);
    }
    if (auto* parent = parent_.Get()) parent->OnPrepareForStoryboardTransition.RemoveListener(prepareListener_);
    storyboard::CanvasController::OnDestroy();
}

}  // namespace qb::ui::metagame

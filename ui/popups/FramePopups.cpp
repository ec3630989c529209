/*
 * Wires the close button and the dimmed fill of a popup frame to one animated dismissal, and has
 * the shop popup fill its frame once it starts.
 */
#include "ui/popups/FramePopups.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "ui/framework/ChildPath.hpp"

namespace qb::ui::popups {

void DismissableFramePopup::Awake() {
    BaseCanvasController::Awake();
    for (const char* path : {kClosePath, kFillPath}) {
        // A template that lacks either node is accepted; the other one still closes the popup.
        if (auto* button = framework::FindChildComponent<::ui::Button>(GetGameObject(), path)) {
            button->onClick.AddListener([this] { Dismiss(); });
        }
    }
}

void DismissableFramePopup::Dismiss() {
    if (IsTransitioning()) return;
    CanvasController::Dismiss(true, {});
}

void ShopPopupCanvasController::Start() {
    DismissableFramePopup::Start();
    if (shopContentController_ != nullptr) {
        shopContentController_->InstantiateShopModules(TRANSITION_PURCHASE_SUCCESSFUL, true);
    }
}

}  // namespace qb::ui::popups

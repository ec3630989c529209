/*
 * Connects the update button to the opening of the build's store page; pressing it neither
 * dismisses the popup nor changes any state here.
 */
#include "ui/popups/UpdateAppPopupCanvasController.hpp"

#include "foundation/environment/BuildInfo.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/UrlOpener.hpp"
#include "platform/ui/Button.hpp"
#include "ui/framework/ChildPath.hpp"

namespace qb::ui::popups {

void UpdateAppPopupCanvasController::Awake() {
    BasePopupCanvasController::Awake();
    // If the template has no button at this path, no listener is added and the popup still
    // appears.
    if (auto* button = framework::FindChildComponent<::ui::Button>(GetGameObject(), kUpdateButtonPath)) {
        button->onClick.AddListener([this] { OnUpdateButtonPressed(); });
    }
}

void UpdateAppPopupCanvasController::OnUpdateButtonPressed() {
    engine::UrlOpener::Open(kq::lib::BuildInfo::ApplicationStoreUrl());
}

}  // namespace qb::ui::popups

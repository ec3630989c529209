/*
 * Finds the button on its own object, listens to its clicks, and on a click switches it off until
 * a delayed call switches it back on.
 */
#include "ui/framework/MultipleButtonClickPreventer.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/tween/Tweens.hpp"

namespace qb::ui::framework {

void MultipleButtonClickPreventer::Awake() {
    button_ = engine::ObjectRef<::ui::Button>(GetGameObject().GetComponent<::ui::Button>());
}

void MultipleButtonClickPreventer::Start() {
    ::ui::Button* button = button_.Get();
    if (button == nullptr) return;
    // Registered exactly once, whatever ran before.
    if (listener_ != 0) button->onClick.RemoveListener(listener_);
    listener_ = button->onClick.AddListener([this] { OnClick(); });
}

void MultipleButtonClickPreventer::OnClick() {
    ::ui::Button* button = button_.Get();
    if (button == nullptr) return;
    button->interactable = false;
    button->Refresh();
    if (!automaticallyReactivateButton) return;
    // The lambda captures a copy of the object reference and not this, so it can run after this
    // component is gone.
    tween::DelayedCall(preventClickEventsForSeconds, [button = button_] {
        if (::ui::Button* b = button.Get()) {
            b->interactable = true;
            b->Refresh();
        }
    });
}

}  // namespace qb::ui::framework

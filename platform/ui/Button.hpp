#pragma once
// A push button: a click runs its listeners while it is active, enabled and interactable.
#include "platform/engine/Component.hpp"
#include "platform/ui/Event.hpp"

namespace ui {

class Button : public engine::Component {
public:
    Event<> onClick;
    bool interactable = true;

    // A press by the player (or a script); does nothing on an inactive or non-interactable button.
    void Click() {
        if (IsActiveAndEnabled() && interactable) onClick.Invoke();
    }
};

}  // namespace ui

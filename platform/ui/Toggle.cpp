#include "platform/ui/Toggle.hpp"

namespace ui {

void Toggle::SetIsOn(bool value) {
    if (isOn_ == value) return;
    isOn_ = value;
    onValueChanged.Invoke(isOn_);
}

void Toggle::Click() {
    if (!IsActiveAndEnabled() || !interactable) return;
    SetIsOn(!isOn_);
}

}  // namespace ui

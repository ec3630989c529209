/*
 * Keeps an on/off state, shows it by enabling a graphic, and lets a group keep its toggles
 * exclusive. SetIsOn stores and shows the new state, has the group turn off the others, then
 * notifies. The others' listeners therefore run first, and turning a toggle off does not call back
 * into the group.
 */
#include "platform/ui/Toggle.hpp"

#include <algorithm>

#include "platform/engine/GameObject.hpp"
#include "platform/ui/Graphic.hpp"

namespace ui {

void Toggle::SetIsOn(bool value) {
    if (isOn_ == value) return;
    isOn_ = value;
    ShowOn();
    if (value) {
        if (ToggleGroup* group = group_.Get()) group->TurnOthersOff(*this);
    }
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn_ = value;
    ShowOn();
}

void Toggle::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    ToggleGroup* group = group_.Get();
    if (isOn_ && group != nullptr && !group->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // The group holds plain pointers, so a toggle has to leave it before it dies; the destructor
    // does so through SetGroup(nullptr).
    if (ToggleGroup* old = group_.Get()) old->Leave(*this);
    group_ = engine::ObjectRef<ToggleGroup>(group);
    if (group != nullptr) group->Join(*this);
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = engine::ObjectRef<Graphic>(graphic);
    ShowOn();
}

void Toggle::ShowOn() {
    if (Graphic* graphic = graphic_.Get()) graphic->SetEnabled(isOn_);
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : toggles_) {
        if (t->IsOn()) on.push_back(t);
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff() {
    // Walks a copy, as a listener run by SetIsOn may make a toggle join or leave and so change
    // toggles_.
    for (Toggle* t : std::vector<Toggle*>(toggles_)) t->SetIsOn(false);
}

void ToggleGroup::Join(Toggle& toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) toggles_.push_back(&toggle);
}

void ToggleGroup::Leave(Toggle& toggle) { std::erase(toggles_, &toggle); }

void ToggleGroup::TurnOthersOff(const Toggle& on) {
    for (Toggle* t : std::vector<Toggle*>(toggles_)) {
        if (t != &on) t->SetIsOn(false);
    }
}

}  // namespace ui

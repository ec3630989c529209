#pragma once
// An on/off control. Changing its state runs the value-changed listeners with the new state.
#include "platform/engine/Component.hpp"
#include "platform/ui/Event.hpp"

namespace ui {

using ToggleEvent = Event<bool>;

class Toggle : public engine::Component {
public:
    // Run with the new state whenever IsOn changes through SetIsOn or a click.
    ToggleEvent onValueChanged;
    bool interactable = true;

    bool IsOn() const { return isOn_; }
    // Sets the state; when it changes, runs the listeners.
    void SetIsOn(bool value);
    // Sets the state without running any listener.
    void SetIsOnWithoutNotify(bool value) { isOn_ = value; }
    // A press by the player: flips the state while the toggle is active and interactable.
    void Click();

private:
    bool isOn_ = true;
};

}  // namespace ui

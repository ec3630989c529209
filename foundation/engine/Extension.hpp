#pragma once
// Setting a toggle without side effects.
#include "platform/ui/Toggle.hpp"

namespace kq::lib::utils {

class Extension {
public:
    // Sets the toggle's state without running any of its value-changed listeners: the event is
    // swapped for the shared empty one while the state is set, then put back.
    static void SetIsOn(ui::Toggle& toggle, bool value);

private:
    static ui::ToggleEvent& EmptyEvent();
};

}  // namespace kq::lib::utils

/*
 * Parks the toggle's listeners in a local while its state changes; the last assignment must follow
 * SetIsOn, or they would run.
 */
#include "foundation/engine/Extension.hpp"

#include <utility>

namespace kq::lib::utils {

ui::ToggleEvent& Extension::EmptyEvent() {
    static ui::ToggleEvent empty;
    return empty;
}

void Extension::SetIsOn(ui::Toggle& toggle, bool value) {
    ui::ToggleEvent previous = std::exchange(toggle.onValueChanged, EmptyEvent());
    toggle.SetIsOn(value);
    toggle.onValueChanged = std::move(previous);
}

}  // namespace kq::lib::utils

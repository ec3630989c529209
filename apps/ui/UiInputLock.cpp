/*
 * Inverts the manager's enabled flag into a lock, through a callback for later changes and once
 * directly for now.
 */
#include "apps/ui/UiInputLock.hpp"

#include "level/input/InputManager.hpp"
#include "platform/ui/EventSystem.hpp"

namespace kq::apps {

void WireUiInputLock(kq::lib::input::InputManager& input, ui::EventSystem& events) {
    input.SetUiEventSystem([&events](bool enabled) { events.SetInputLocked(!enabled); });
    events.SetInputLocked(!input.IsUiEnabled());
}

}  // namespace kq::apps

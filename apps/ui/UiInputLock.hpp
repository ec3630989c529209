#pragma once
// The game's interface lock drives the interface's event system: while the input manager holds a
// request that turns interface input off (ChangeInputStateSignal), no press starts and the one in
// progress is cancelled. The app wires every event system it makes to the input manager.
namespace kq::lib::input {
class InputManager;
}
namespace ui {
class EventSystem;
}

namespace kq::apps {

// Locks the event system now when the manager has interface input off, and from then on follows
// the manager's switch. Both must outlive the wiring, or the wiring be replaced first.
void WireUiInputLock(kq::lib::input::InputManager& input, ui::EventSystem& events);

}  // namespace kq::apps

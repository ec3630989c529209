#pragma once
// Where touches come from: a source reports, once per frame, what its pointers did since the
// previous frame. The window's SDL events and a scripted timeline are the two sources.
#include <string>
#include <string_view>
#include <optional>
#include <vector>

#include "platform/engine/Math.hpp"

namespace input {

enum class TouchEventKind { Down, Move, Up };

// One pointer event in screen pixels from the lower left corner. An Up carries the last position.
struct TouchEvent {
    TouchEventKind Kind = TouchEventKind::Down;
    int FingerId = 0;
    engine::Vector2 Position;
};

// Editing keys a focused text field takes.
enum class Key { Backspace = 0, Return = 1, Delete = 2, Left = 3, Right = 4, Home = 5, End = 6 };

// The key of a name as scripts write it ("Backspace", "Return", ...), or none; and back.
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

// A keyboard key's name as SDL spells it ("Space", "T", "Return", "Left Shift"), read from a name
// written in a script or a template whatever its letter case; none for a name SDL does not know.
std::optional<std::string> KeyboardKeyName(std::string_view name);

// A mouse wheel turned over a screen point (pixels from the lower left); the delta is in wheel
// steps, positive up and to the right.
struct WheelStep {
    engine::Vector2 Position;
    engine::Vector2 Delta;
};

// What a source gathered for one frame.
struct TouchFrame {
    std::vector<TouchEvent> Events;
    // The device back button (Escape on a desktop) was released during the frame.
    bool BackReleased = false;
    // Text typed during the frame (UTF-8) and editing keys pressed, in order.
    std::string Text;
    std::vector<Key> Keys;
    // Keyboard keys released during the frame, by SDL's key name (KeyboardKeyName), in order.
    std::vector<std::string> KeysReleased;
    // Paths of interface objects a script taps (the event system taps their centres).
    std::vector<std::string> Taps;
    // Wheel turns, in order.
    std::vector<WheelStep> Wheels;
};

class ITouchSource {
public:
    virtual ~ITouchSource() = default;
    // Everything that happened since the previous call; called once per frame.
    virtual TouchFrame Poll() = 0;
};

}  // namespace input

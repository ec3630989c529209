#pragma once
// Where touches come from: a source reports, once per frame, what its pointers did since the
// previous frame. The window's SDL events and a scripted timeline are the two sources.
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

// What a source gathered for one frame.
struct TouchFrame {
    std::vector<TouchEvent> Events;
    // The device back button (Escape on a desktop) was released during the frame.
    bool BackReleased = false;
};

class ITouchSource {
public:
    virtual ~ITouchSource() = default;
    // Everything that happened since the previous call; called once per frame.
    virtual TouchFrame Poll() = 0;
};

}  // namespace input

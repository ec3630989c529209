#pragma once
// A control the event system presses and clicks. It is interactable while its own flag is on,
// it is active and enabled, and no canvas group above it says otherwise. While pressed it shows
// its pressed state; a click comes when the finger lifts over the control that it went down on.
#include <string_view>

#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/input/ITouchSource.hpp"

namespace ui {

class Canvas;
class RectTransform;

// A finger as the controls see it: screen pixels from the lower left.
struct PointerEvent {
    int fingerId = 0;
    engine::Vector2 position;
    engine::Vector2 pressPosition;
    engine::Vector2 delta;  // since the previous event of this finger
    Canvas* canvas = nullptr;
};

class Selectable : public engine::Component {
public:
    bool interactable = true;
    // Own flag, activity and the groups above.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    // The event system's press state; the control shows it.
    void SetPressed(bool pressed);

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    // Whether it takes typed text and keys while focused.
    virtual bool TakesFocus() const { return false; }
    virtual void OnFocus(bool) {}
    // Typed text and editing keys while focused.
    virtual void OnText(std::string_view) {}
    virtual void OnKey(input::Key) {}

protected:
    // Shows the state (normal, pressed, disabled) on the control's graphics.
    virtual void ShowState() {}

private:
    bool pressed_ = false;
};

// A control that a moving finger drags (a scroll view, a slider). Once a finger moves farther
// than the drag threshold the nearest one above the pressed graphic takes the finger over.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent& event) = 0;
    // Whether it takes a drag now (enabled, interactable).
    virtual bool AcceptsDrag() const = 0;
};

// A scroll wheel turned over it (the nearest one above the graphic under the pointer).
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(engine::Vector2 wheel) = 0;
};

}  // namespace ui

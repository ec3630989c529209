#pragma once
// Touches on the interface. A canvas takes touches through its GraphicRaycaster (while that is
// enabled); a hit goes to the top canvas first, then in reverse drawing order, and needs a
// raycast target whose rectangle and every mask above hold the point, with no group above that
// lets touches through. The event system runs right after the touch layer, for one finger at a
// time (a second finger while one is down is ignored): the finger going down presses the
// nearest control above the hit graphic; lifting it over the same control clicks it; moving it
// farther than the drag threshold hands it to the nearest scroll view or slider above (which
// cancels the press of any other control). It registers as the touch layer's interface hit
// test, so the game knows which fingers started over the interface. While the input lock is on
// no press starts and one in progress is cancelled, except on a canvas whose raycaster takes
// touches while locked.
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/input/Finger.hpp"
#include "platform/ui/Selectable.hpp"

namespace input {
class TouchInput;
}

namespace ui {

class Canvas;
class Graphic;

// Lets its canvas take touches; with takesTouchesWhileLocked also while the input lock is on (the
// connection popup, whose button must work whatever other flows hold input locked).
class GraphicRaycaster : public engine::Component {
public:
    bool takesTouchesWhileLocked = false;
};

struct UiHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The newest live event system, or null.
    static EventSystem* Current();

    // The top graphic that takes a touch at the screen point, or none.
    static std::optional<UiHit> Raycast(engine::Vector2 screen);
    // Whether a touch there lands on the interface.
    static bool IsOverUi(engine::Vector2 screen) { return Raycast(screen).has_value(); }

    // Follows the touch layer's fingers and answers its interface hit test; Detach (or the
    // destructor) undoes it.
    void Attach(input::TouchInput& touch);
    void Detach();

    // Pixels a finger moves before it drags.
    float dragThreshold = 10.0f;

    bool InputLocked() const { return locked_; }
    // On: cancels the press in progress; no press starts until it is off.
    void SetInputLocked(bool locked);

    // The finger handlers (the touch layer calls them; tests may too).
    void OnFingerDown(const input::Finger& finger);
    void OnFingerUpdate(const input::Finger& finger);
    void OnFingerUp(const input::Finger& finger);
    // After the touch layer's update: the typed text and keys go to the focused control, each
    // scripted tap presses and lifts at the centre of the object at its path (a path that
    // names nothing shown is logged and skipped), and each wheel turn goes to OnWheel.
    void Update(const input::TouchInput& touch);
    // A tap at the screen point (down and up at once), with a finger of its own.
    void Tap(engine::Vector2 screen);
    // A wheel turned at the screen point.
    void OnWheel(engine::Vector2 screen, engine::Vector2 wheel);

    // The control pressed now, the one focused (a text field), the one dragged.
    Selectable* Pressed() const { return pressed_.Get(); }
    Selectable* Focused() const { return focused_.Get(); }
    void SetFocused(Selectable* control);
    bool IsDragging() const { return dragging_; }

    // Told of every click the event system delivers (the view trace listens).
    std::function<void(Selectable&)> onClick;

private:
    void Cancel();
    PointerEvent Event(const input::Finger& finger) const;

    input::TouchInput* touch_ = nullptr;
    bool locked_ = false;
    std::optional<int> finger_;
    engine::Vector2 pressPosition_;
    engine::Vector2 lastPosition_;
    Canvas* canvas_ = nullptr;
    engine::ObjectRef<Selectable> pressed_;
    engine::ObjectRef<Selectable> focused_;
    engine::ObjectRef<engine::Component> dragTarget_;
    IDragHandler* drag_ = nullptr;
    bool dragging_ = false;
};

}  // namespace ui

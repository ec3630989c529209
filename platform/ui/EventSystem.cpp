/*
 * Turns one finger's touches into presses, clicks, drags and focus changes on the controls under
 * it. Raycast finds the top graphic, and the handlers then climb from its object to the nearest
 * control and the nearest drag handler, which may be different objects. The press state is set in
 * OnFingerDown, followed in OnFingerUpdate and cleared by OnFingerUp or Cancel; finger_ says whose
 * events count in between. Scripted taps go through the same handlers as real fingers, while typed
 * text and keys go straight to the focused control.
 */
#include "platform/ui/EventSystem.hpp"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/input/TouchInput.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiQuery.hpp"

namespace ui {
namespace {

std::vector<EventSystem*>& Live() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// The top graphic of the subtree at the point: children last to first, then the object's own.
Graphic* HitNode(const Canvas& canvas, const engine::GameObject& object, engine::Vector2 screen, bool blocks) {
    if (!object.ActiveSelf()) return nullptr;
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>(); group != nullptr && group->Enabled()) {
        // A group that lets touches through doesn't end the search, because a group farther down
        // that ignores its parents can block them again.
        blocks = (group->ignoreParentGroups ? true : blocks) && group->blocksRaycasts;
    }
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (const RectMask* mask = object.GetComponent<RectMask>(); mask != nullptr && mask->Enabled() && rect != nullptr) {
        const engine::Vector2 local = canvas.ScreenToLocal(*rect, screen);
        // A point outside the mask rules out the whole subtree, children included, even those
        // whose own rectangles reach beyond the mask.
        if (!rect->GetRect().Contains(local)) return nullptr;
    }
    const auto& children = object.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Graphic* hit = HitNode(canvas, **it, screen, blocks)) return hit;
    }
    // Tested only after the children, which may have turned blocking back on for themselves.
    if (!blocks || rect == nullptr) return nullptr;
    const std::vector<Graphic*> graphics = object.GetComponents<Graphic>();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget || !g->Enabled()) continue;
        if (rect->GetRect().Contains(canvas.ScreenToLocal(*rect, screen))) return g;
    }
    return nullptr;
}

// The nearest component of the kind at or above the object, that passes the test.
template <class T, class Test>
T* NearestAbove(engine::GameObject* object, Test test) {
    for (engine::GameObject* o = object; o != nullptr; o = o->ParentObject()) {
        for (T* t : o->GetComponents<T>()) {
            if (test(*t)) return t;
        }
    }
    return nullptr;
}

}  // namespace

EventSystem::EventSystem() { Live().push_back(this); }

EventSystem::~EventSystem() {
    // The touch layer's handlers capture this object, so they must be removed before it goes.
    Detach();
    std::erase(Live(), this);
}

EventSystem* EventSystem::Current() { return Live().empty() ? nullptr : Live().back(); }

std::optional<UiHit> EventSystem::Raycast(engine::Vector2 screen) {
    for (Canvas* canvas : Canvas::TopFirst()) {
        const GraphicRaycaster* raycaster = canvas->GetGameObject().GetComponent<GraphicRaycaster>();
        if (raycaster == nullptr || !raycaster->Enabled()) continue;
        // Places rectangles changed since the last layout, so the test uses their present
        // positions.
        canvas->Layout();
        if (Graphic* g = HitNode(*canvas, canvas->GetGameObject(), screen, true)) return UiHit{g, canvas};
    }
    return std::nullopt;
}

void EventSystem::Attach(input::TouchInput& touch) {
    // Only one touch layer is followed at a time; a second Attach first takes the handlers off the
    // earlier one.
    Detach();
    touch_ = &touch;
    touch.SetUiHitTest([](engine::Vector2 p) { return EventSystem::IsOverUi(p); });
    touch.OnFingerDown.Add(this, [this](const input::Finger& f) { OnFingerDown(f); });
    touch.OnFingerUpdate.Add(this, [this](const input::Finger& f) { OnFingerUpdate(f); });
    touch.OnFingerUp.Add(this, [this](const input::Finger& f) { OnFingerUp(f); });
}

void EventSystem::Detach() {
    if (touch_ == nullptr) return;
    if (!input::TouchInput::IsAlive(touch_)) {  // the touch layer went first
        touch_ = nullptr;
        return;
    }
    touch_->SetUiHitTest(nullptr);
    touch_->OnFingerDown.Remove(this);
    touch_->OnFingerUpdate.Remove(this);
    touch_->OnFingerUp.Remove(this);
    touch_ = nullptr;
}

namespace {
bool TakesTouchesWhileLocked(const Canvas* canvas) {
    if (canvas == nullptr) return false;
    const auto* raycaster = canvas->GetGameObject().GetComponent<GraphicRaycaster>();
    return raycaster != nullptr && raycaster->takesTouchesWhileLocked;
}
}  // namespace

void EventSystem::SetInputLocked(bool locked) {
    locked_ = locked;
    // The press in progress survives the lock only if its canvas takes touches while locked. Focus
    // is kept either way, but Update sends it no text or keys until the lock is off.
    if (locked && !TakesTouchesWhileLocked(canvas_)) Cancel();
}

void EventSystem::SetFocused(Selectable* control) {
    Selectable* old = focused_.Get();
    if (old == control) return;
    // Stored before either control is told, so an OnFocus handler that asks for the focused
    // control gets the new one.
    focused_ = engine::ObjectRef<Selectable>(control);
    if (old != nullptr) old->OnFocus(false);
    if (control != nullptr) control->OnFocus(true);
}

PointerEvent EventSystem::Event(const input::Finger& finger) const {
    PointerEvent e;
    e.fingerId = finger.Index;
    e.position = finger.ScreenPosition;
    e.pressPosition = pressPosition_;
    // Measured from lastPosition_, so an event must be built before that is moved on to the
    // finger's new position.
    e.delta = finger.ScreenPosition - lastPosition_;
    e.canvas = canvas_;
    return e;
}

// Ends the press without a click. A running drag still gets its OnEndDrag, at the last known
// position, and with finger_ cleared the later moves and lift of the same finger are ignored.
void EventSystem::Cancel() {
    if (Selectable* p = pressed_.Get()) p->SetPressed(false);
    if (dragging_ && drag_ != nullptr && dragTarget_.Get() != nullptr) {
        PointerEvent e;
        e.position = lastPosition_;
        e.pressPosition = pressPosition_;
        e.canvas = canvas_;
        drag_->OnEndDrag(e);
    }
    pressed_ = {};
    dragTarget_ = {};
    drag_ = nullptr;
    dragging_ = false;
    finger_.reset();
    canvas_ = nullptr;
}

void EventSystem::OnFingerDown(const input::Finger& finger) {
    if (finger_.has_value()) return;
    const std::optional<UiHit> hit = Raycast(finger.ScreenPosition);
    if (locked_ && (!hit || !TakesTouchesWhileLocked(hit->canvas))) return;
    if (!hit) {
        SetFocused(nullptr);
        return;
    }
    // Set for any hit, even with no control above it, so a second finger stays ignored until this
    // one is lifted or cancelled.
    finger_ = finger.Index;
    pressPosition_ = lastPosition_ = finger.ScreenPosition;
    canvas_ = hit->canvas;
    engine::GameObject* object = &hit->graphic->GetGameObject();
    // Interactability is checked after the search, not in it: a locked button inside another
    // control takes the touch and does nothing, and the outer control isn't pressed in its place.
    Selectable* control = NearestAbove<Selectable>(object, [](const Selectable& s) { return s.IsActiveAndEnabled(); });
    if (control != nullptr && control->IsInteractable()) {
        pressed_ = engine::ObjectRef<Selectable>(control);
        control->SetPressed(true);
        control->OnPointerDown(Event(finger));
        SetFocused(control->TakesFocus() ? control : nullptr);
    } else {
        SetFocused(nullptr);
    }
    IDragHandler* drag = NearestAbove<IDragHandler>(object, [](const IDragHandler& d) { return d.AcceptsDrag(); });
    if (drag != nullptr) {
        drag_ = drag;
        // drag_ is a plain pointer that can't tell when its object is gone; this reference to the
        // same component can, and is checked before drag_ is used.
        dragTarget_ = engine::ObjectRef<engine::Component>(dynamic_cast<engine::Component*>(drag));
    }
}

void EventSystem::OnFingerUpdate(const input::Finger& finger) {
    if (!finger_ || *finger_ != finger.Index) return;
    if (locked_ && !TakesTouchesWhileLocked(canvas_)) {
        Cancel();
        return;
    }
    if (drag_ != nullptr && dragTarget_.Get() == nullptr) drag_ = nullptr;  // the target went away
    // The distance must exceed the threshold: with 10, a move of exactly 10 pixels is still a
    // press. AcceptsDrag is asked again because the answer may have changed since the finger went
    // down.
    if (!dragging_ && drag_ != nullptr &&
        engine::Vector2::Distance(finger.ScreenPosition, pressPosition_) > dragThreshold && drag_->AcceptsDrag()) {
        dragging_ = true;
        Selectable* pressed = pressed_.Get();
        // A control that handles the drag itself stays pressed; any other loses its press here, so
        // lifting the finger can't click it.
        if (pressed != nullptr && dynamic_cast<IDragHandler*>(pressed) != drag_) {
            pressed->SetPressed(false);
            pressed_ = {};
        }
        PointerEvent begin = Event(finger);
        // The drag begins where the finger went down, not where it crossed the threshold. Pressed
        // at x 100 and moved to 112 in one update, it gets OnBeginDrag at 100, then OnDrag at 112
        // with a delta of 12.
        begin.position = pressPosition_;
        drag_->OnBeginDrag(begin);
    }
    if (dragging_ && drag_ != nullptr && finger.ScreenPosition != lastPosition_) drag_->OnDrag(Event(finger));
    lastPosition_ = finger.ScreenPosition;
}

void EventSystem::OnFingerUp(const input::Finger& finger) {
    if (!finger_ || *finger_ != finger.Index) return;
    // Handles any movement that came with the lift, so a drag gets its last OnDrag before
    // OnEndDrag. It also moves lastPosition_ up to the finger, which leaves the event built below
    // with a delta of zero.
    OnFingerUpdate(finger);
    if (!finger_) return;  // cancelled by the lock
    const PointerEvent e = Event(finger);
    if (dragging_ && drag_ != nullptr && dragTarget_.Get() != nullptr) drag_->OnEndDrag(e);
    dragging_ = false;
    drag_ = nullptr;
    dragTarget_ = {};
    Selectable* pressed = pressed_.Get();
    // Cleared before SetPressed and the click run, so code they call finds no press in progress.
    pressed_ = {};
    finger_.reset();
    if (pressed == nullptr) return;
    pressed->SetPressed(false);
    // A click needs the finger lifted over the same control, still interactable.
    const std::optional<UiHit> hit = Raycast(finger.ScreenPosition);
    if (!hit) return;
    Selectable* under = NearestAbove<Selectable>(&hit->graphic->GetGameObject(), [](const Selectable& s) { return s.IsActiveAndEnabled(); });
    if (under != pressed || !pressed->IsInteractable()) return;
    pressed->OnPointerClick(e);
    if (onClick) onClick(*pressed);
    canvas_ = nullptr;
}

void EventSystem::Update(const input::TouchInput& touch) {
    if (Selectable* focused = focused_.Get(); focused != nullptr && !locked_) {
        if (!touch.TypedText().empty()) focused->OnText(touch.TypedText());
        for (input::Key key : touch.KeysPressed()) {
            // Read again for each key, since handling one key may move or clear the focus.
            if (Selectable* still = focused_.Get()) still->OnKey(key);
        }
    }
    for (const std::string& path : touch.Taps()) {
        engine::GameObject* object = UiQuery::Find(path);
        if (object == nullptr || !UiQuery::IsShown(*object)) {
            engine::Log::Warning("ui: a scripted tap names nothing shown: " + path);
            continue;
        }
        // Only the position is passed on, so whatever lies on top at that point takes the tap, as
        // with a real finger.
        Tap(UiQuery::ScreenRect(*object).Center());
    }
    for (const input::WheelStep& wheel : touch.Wheels()) OnWheel(wheel.Position, wheel.Delta);
}

void EventSystem::Tap(engine::Vector2 screen) {
    constexpr int kTapFinger = 1000;  // apart from the touch layer's fingers
    const input::Finger finger = [&] {
        input::Finger f;
        f.Index = kTapFinger;
        f.ScreenPosition = f.StartScreenPosition = f.LastScreenPosition = screen;
        return f;
    }();
    // Down and up at one point cover no distance, so a tap can't become a drag. While another
    // finger is held, both calls return early and the tap does nothing.
    OnFingerDown(finger);
    OnFingerUp(finger);
}

void EventSystem::OnWheel(engine::Vector2 screen, engine::Vector2 wheel) {
    if (locked_) return;
    const std::optional<UiHit> hit = Raycast(screen);
    if (!hit) return;
    // The wheel needs neither a press nor focus; the nearest scroll handler at or above the hit
    // object takes it.
    IScrollHandler* handler = NearestAbove<IScrollHandler>(&hit->graphic->GetGameObject(), [](const IScrollHandler&) { return true; });
    if (handler != nullptr) handler->OnScroll(wheel);
}

}  // namespace ui

/*
 * Scrolls by changing the content's anchored position, judged against bounds measured in the
 * view's local space. Drag, wheel and glide all pass through Move, which applies the movement
 * type. While a drag lasts, Tick only measures the content's speed; after it ends, Tick first
 * springs elastic content back and then glides on the speed left over. The normalised position
 * setters go straight to the content and bypass both Move and the axis switches.
 */
#include "platform/ui/ScrollRect.hpp"

#include <cmath>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransformUtility.hpp"

namespace ui {
namespace {
float Axis(engine::Vector3 v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* viewport = viewport_.Get()) return viewport;
    return GetGameObject().GetComponent<RectTransform>();
}

engine::Bounds ScrollRect::ViewBounds() const {
    const RectTransform* view = ViewRect();
    if (view == nullptr) return {};
    const engine::Rect r = view->GetRect();
    const engine::Vector2 c = r.Center();
    return {{c.x, c.y, 0.0f}, {r.width * 0.5f, r.height * 0.5f, 0.0f}};
}

// Measures the content's own rectangle, not its children. Going through the world corners brings
// the transforms up to date, so a move made just before is already counted.
engine::Bounds ScrollRect::ContentBounds() const {
    const RectTransform* view = ViewRect();
    const RectTransform* content = content_.Get();
    if (view == nullptr || content == nullptr) return {};
    return RectTransformUtility::CalculateRelativeBounds(view->GetTransform(), *content);
}

float ScrollRect::GetNormalizedPosition(int axis) const {
    const engine::Bounds view = ViewBounds();
    const engine::Bounds content = ContentBounds();
    const float hidden = Axis(content.Size(), axis) - Axis(view.Size(), axis);
    // With nothing hidden there is no range to divide by, so the answer is just one end or the
    // other.
    if (hidden <= 0.0f || std::fabs(hidden) < 1e-5f) return Axis(view.Min(), axis) > Axis(content.Min(), axis) ? 1.0f : 0.0f;
    // With a view from 0 to 100 and content from -150 to 150, 200 units are hidden and the
    // position is 150 / 200 = 0.75.
    return (Axis(view.Min(), axis) - Axis(content.Min(), axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* content = content_.Get();
    if (content == nullptr || ViewRect() == nullptr) return;
    const engine::Bounds view = ViewBounds();
    const engine::Bounds contentBounds = ContentBounds();
    const float hidden = Axis(contentBounds.Size(), axis) - Axis(view.Size(), axis);
    // The reverse of the getter: in that same case a value of 0.25 wants the lower edge at -50, a
    // shift of 100. Values outside 0 to 1 are not clamped and carry the content past its bounds.
    const float wantedMin = Axis(view.Min(), axis) - value * hidden;
    const float shift = wantedMin - Axis(contentBounds.Min(), axis);
    // Skips tiny shifts, which would only mark the content for layout again.
    if (std::fabs(shift) < 0.01f) return;
    engine::Vector2 anchored = content->AnchoredPosition();
    (axis == 0 ? anchored.x : anchored.y) += shift;
    content->SetAnchoredPosition(anchored);
}

void ScrollRect::SetNormalizedPosition(engine::Vector2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

engine::Vector2 ScrollRect::ContentPosition() const {
    const RectTransform* content = content_.Get();
    return content == nullptr ? engine::Vector2{} : content->AnchoredPosition();
}

void ScrollRect::SetContentPosition(engine::Vector2 position) {
    RectTransform* content = content_.Get();
    if (content == nullptr) return;
    // A locked axis keeps its present coordinate, whatever the caller asks for.
    if (!horizontal) position.x = content->AnchoredPosition().x;
    if (!vertical) position.y = content->AnchoredPosition().y;
    // Setting an equal position would still mark the rectangle dirty.
    if (position != content->AnchoredPosition()) content->SetAnchoredPosition(position);
}

engine::Vector2 ScrollRect::OutOfBounds() const {
    if (content_.Get() == nullptr || ViewRect() == nullptr) return {};
    const engine::Bounds view = ViewBounds();
    const engine::Bounds content = ContentBounds();
    engine::Vector2 offset;
    for (int axis = 0; axis < 2; ++axis) {
        float cMin = Axis(content.Min(), axis), cMax = Axis(content.Max(), axis);
        const float vMin = Axis(view.Min(), axis), vMax = Axis(view.Max(), axis);
        // Content smaller than the view keeps to the view's upper edge vertically, its left edge
        // horizontally.
        const float excess = (vMax - vMin) - (cMax - cMin);
        // Content smaller than the view is widened to the view's size on one side, so just one
        // place fits. Vertically, with a view from 0 to 100 and content from 0 to 60, the lower
        // edge counts as -40 and the result is 40, which brings the content to 40 to 100.
        if (excess > 0.0f) {
            if (axis == 1) {
                cMin -= excess;
            } else {
                cMax += excess;
            }
        }
        float o = 0.0f;
        // The content is now at least as large as the view, so a gap can open on one side only.
        // The small tolerance keeps rounding from counting as out of bounds.
        if (cMin > vMin + 1e-3f) {
            o = vMin - cMin;
        } else if (cMax < vMax - 1e-3f) {
            o = vMax - cMax;
        }
        (axis == 0 ? offset.x : offset.y) = o;
    }
    // A locked axis reports no excess, so neither the clamp nor the spring acts on it.
    if (!horizontal) offset.x = 0.0f;
    if (!vertical) offset.y = 0.0f;
    return offset;
}

void ScrollRect::Move(engine::Vector2 delta, bool fromDrag) {
    SetContentPosition(ContentPosition() + delta);
    if (movementType == MovementType::Clamped) {
        const engine::Vector2 back = OutOfBounds();
        // Only the axis that met its bound loses speed; the other glides on.
        if (back.x != 0.0f) velocity_.x = 0.0f;
        if (back.y != 0.0f) velocity_.y = 0.0f;
        SetContentPosition(ContentPosition() + back);
    } else if (movementType == MovementType::Elastic && fromDrag) {
        // Past the bounds the content follows the finger by half.
        const engine::Vector2 back = OutOfBounds();
        SetContentPosition(ContentPosition() + back * 0.5f);
    }
}

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
    const RectTransform* view = ViewRect();
    if (view == nullptr || event.canvas == nullptr) return;
    dragging_ = true;
    velocity_ = {};
    // Taken in the view's space, which does not shift as the content scrolls.
    pointerStartLocal_ = event.canvas->ScreenToLocal(*view, event.position);
    contentStart_ = ContentPosition();
    // Without this the first Tick of the drag would measure a jump from wherever the last drag
    // ended.
    lastPosition_ = contentStart_;
}

void ScrollRect::OnDrag(const PointerEvent& event) {
    const RectTransform* view = ViewRect();
    if (!dragging_ || view == nullptr || event.canvas == nullptr) return;
    const engine::Vector2 local = event.canvas->ScreenToLocal(*view, event.position);
    const engine::Vector2 wanted = contentStart_ + (local - pointerStartLocal_);
    // The target is reckoned from the start of the drag, not from the last event, so the halving
    // does not build up: a finger 40 units past the bound shows the content 20 past it, however
    // many events arrive.
    Move(wanted - ContentPosition(), true);
}

// The speed is kept, and Tick glides on it from the next step.
void ScrollRect::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::OnScroll(engine::Vector2 wheel) {
    if (!IsActiveAndEnabled()) return;
    // Ends a glide still running, which would otherwise add to the wheel's step.
    StopMovement();
    // A wheel turned away from the player scrolls up a list: the content moves down.
    Move({-wheel.x * scrollSensitivity * 20.0f, -wheel.y * scrollSensitivity * 20.0f}, false);
}

void ScrollRect::Update() { Tick(engine::Time::UnscaledDeltaTime()); }

void ScrollRect::Tick(float dt) {
    // A zero step would divide by zero in the speed below.
    if (dt <= 0.0f || content_.Get() == nullptr) return;
    if (dragging_) {
        // The finger's speed, smoothed over a few frames, becomes the glide when it lets go.
        const engine::Vector2 moved = (ContentPosition() - lastPosition_) * (1.0f / dt);
        // A step of 0.02 s takes over a fifth of the difference, and one of 0.1 s or more takes
        // the new speed whole. Holding the finger still before letting go lets the speed die away.
        velocity_ = velocity_ + (moved - velocity_) * std::min(1.0f, dt * 10.0f);
        lastPosition_ = ContentPosition();
        return;
    }
    const engine::Vector2 back = OutOfBounds();
    if (movementType == MovementType::Elastic && (back.x != 0.0f || back.y != 0.0f)) {
        // The exponential makes the spring independent of the frame rate. With elasticity 0.1, a
        // step of 0.02 s covers about 45% of the way back, and after 0.1 s about 5% remains. The
        // lower limit avoids dividing by zero.
        const float k = 1.0f - std::exp(-dt * 3.0f / std::max(elasticity, 1e-3f));
        engine::Vector2 step = back * k;
        // Covers the last half unit in one step, as the exponential alone would only creep towards
        // the bound.
        if (std::fabs(back.x) < 0.5f) step.x = back.x;
        if (std::fabs(back.y) < 0.5f) step.y = back.y;
        // A glide that crossed the bound stops here, so it does not pull against the spring.
        if (back.x != 0.0f) velocity_.x = 0.0f;
        if (back.y != 0.0f) velocity_.y = 0.0f;
        SetContentPosition(ContentPosition() + step);
    }
    // Comes after the spring, so content still returns to its bounds with inertia off.
    if (!inertia) {
        velocity_ = {};
        return;
    }
    if (velocity_.x == 0.0f && velocity_.y == 0.0f) return;
    // Raising the rate to the step's length makes the slowing the same for many short steps as for
    // a few long ones.
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
    // Decay alone would not bring the speed to zero, so below one unit per second the glide ends.
    if (std::fabs(velocity_.x) < 1.0f) velocity_.x = 0.0f;
    if (std::fabs(velocity_.y) < 1.0f) velocity_.y = 0.0f;
    Move(velocity_ * dt, false);
}

}  // namespace ui

#pragma once
// A scroll view: a content rectangle moved inside a viewport rectangle (the scroll view's own
// rectangle when it has no viewport). The normalised position along an axis is 0 when the
// content's lower (left or bottom) edge meets the viewport's and 1 when its upper edge does.
// A finger drags the content; let go, it glides on (inertia, slowing by the deceleration rate
// per second of unscaled time) and, out of bounds, springs back (elastic) or never leaves them
// (clamped). A wheel scrolls it. A disabled scroll view neither drags nor glides.
#include "platform/engine/Bounds.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Selectable.hpp"

namespace ui {

class ScrollRect : public engine::Component, public IDragHandler, public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 1.0f;   // canvas units per wheel step, times 20
    // Canvas units per second.
    engine::Vector2 Velocity() const { return velocity_; }
    void SetVelocity(engine::Vector2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    // One step of the glide and the spring back over dt seconds (Update runs it on unscaled time).
    void Tick(float dt);
    // How far the content must move (view units) to be back inside the bounds.
    engine::Vector2 OutOfBounds() const;

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    bool AcceptsDrag() const override { return IsActiveAndEnabled() && content_.Get() != nullptr; }
    void OnScroll(engine::Vector2 wheel) override;

    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* content) { content_ = engine::ObjectRef<RectTransform>(content); }
    RectTransform* Viewport() const { return viewport_.Get(); }
    void SetViewport(RectTransform* viewport) { viewport_ = engine::ObjectRef<RectTransform>(viewport); }
    // The viewport, else the scroll view's own rectangle (null when it has neither).
    RectTransform* ViewRect() const;

    bool horizontal = true;
    bool vertical = true;

    // Axis 0 horizontal, 1 vertical.
    float GetNormalizedPosition(int axis) const;
    // Moves the content so that the normalised position along the axis is the value.
    void SetNormalizedPosition(float value, int axis);
    engine::Vector2 NormalizedPosition() const { return {GetNormalizedPosition(0), GetNormalizedPosition(1)}; }
    void SetNormalizedPosition(engine::Vector2 value);
    float HorizontalNormalizedPosition() const { return GetNormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float VerticalNormalizedPosition() const { return GetNormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    // The viewport's rectangle and the content's box, both in the viewport's local space.
    engine::Bounds ViewBounds() const;
    engine::Bounds ContentBounds() const;

protected:
    void Update() override;

private:
    // Moves the content by the amount (view units), as the movement type allows.
    void Move(engine::Vector2 delta, bool fromDrag);
    engine::Vector2 ContentPosition() const;
    void SetContentPosition(engine::Vector2 position);

    engine::Vector2 velocity_;
    bool dragging_ = false;
    engine::Vector2 pointerStartLocal_;
    engine::Vector2 contentStart_;
    engine::Vector2 lastPosition_;
    engine::ObjectRef<RectTransform> content_;
    engine::ObjectRef<RectTransform> viewport_;
};

}  // namespace ui

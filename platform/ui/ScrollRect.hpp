#pragma once
// A scroll view: a content rectangle moved inside a viewport rectangle (the scroll view's own
// rectangle when it has no viewport). The normalised position along an axis is 0 when the
// content's lower (left or bottom) edge meets the viewport's and 1 when its upper edge does.
#include "platform/engine/Bounds.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/ui/RectTransform.hpp"

namespace ui {

class ScrollRect : public engine::Component {
public:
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

private:
    engine::ObjectRef<RectTransform> content_;
    engine::ObjectRef<RectTransform> viewport_;
};

}  // namespace ui

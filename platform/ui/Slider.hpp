#pragma once
// A value between min and max (whole numbers when asked) set by a finger: a tap puts it where
// the finger is along the slider's rectangle, a drag follows the finger. The fill rectangle
// stretches from the start to the value and the handle sits at the value.
#include "platform/engine/ObjectRef.hpp"
#include "platform/ui/Event.hpp"
#include "platform/ui/Selectable.hpp"

namespace ui {

class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Event<float> onValueChanged;
    Direction direction = Direction::LeftToRight;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool whole);
    float Value() const { return value_; }
    // Clamped to the range (and rounded for whole numbers); listeners run when it changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range, 0 at min.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void SetFillRect(RectTransform* fill) { fill_ = engine::ObjectRef<RectTransform>(fill); ShowValue(); }
    void SetHandleRect(RectTransform* handle) { handle_ = engine::ObjectRef<RectTransform>(handle); ShowValue(); }

    // The value a screen point stands for.
    float ValueAt(const PointerEvent& event) const;

    void OnPointerDown(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override { OnDrag(event); }
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent&) override {}
    bool AcceptsDrag() const override { return IsInteractable(); }

private:
    float Clean(float value) const;
    void Set(float value, bool notify);
    void ShowValue();
    bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    int Axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    float value_ = 0.0f;
    engine::ObjectRef<RectTransform> fill_;
    engine::ObjectRef<RectTransform> handle_;
};

}  // namespace ui

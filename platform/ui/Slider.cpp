/*
 * Turns a press or drag position into a value, keeps that value inside the range and moves the
 * fill and handle to match. Changes of value, range or rounding all go through Set, which cleans,
 * stores, shows and then notifies. The anchors are worked out from the stored value, not from the
 * finger.
 */
#include "platform/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

namespace ui {

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    whole_ = whole;
    Set(value_, true);
}

float Slider::Clean(float value) const {
    // The ends may be given in reverse, and std::clamp needs the lower one first.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    value = std::clamp(value, lo, hi);
    return whole_ ? std::round(value) : value;
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
    const float clean = Clean(value);
    const bool changed = clean != value_;
    value_ = clean;
    // The value is stored and shown before the listeners run, so a listener that reads Value gets
    // the new one.
    ShowValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::NormalizedValue() const {
    if (max_ == min_) return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

float Slider::ValueAt(const PointerEvent& event) const {
    const RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    if (rect == nullptr || event.canvas == nullptr) return value_;
    const engine::Vector2 local = event.canvas->ScreenToLocal(*rect, event.position);
    const engine::Rect r = rect->GetRect();
    const float size = Axis() == 0 ? r.width : r.height;
    if (size <= 0.0f) return value_;
    float t = Axis() == 0 ? (local.x - r.x) / size : (local.y - r.y) / size;
    t = std::clamp(t, 0.0f, 1.0f);
    // On a 0 to 10 range running right to left, a finger a quarter of the way from the left gives
    // t 0.25, then 0.75, so the value 7.5.
    if (Reversed()) t = 1.0f - t;
    return min_ + (max_ - min_) * t;
}

void Slider::OnPointerDown(const PointerEvent& event) {
    if (IsInteractable()) SetValue(ValueAt(event));
}

void Slider::OnDrag(const PointerEvent& event) {
    if (IsInteractable()) SetValue(ValueAt(event));
}

void Slider::ShowValue() {
    const float t = NormalizedValue();
    const int axis = Axis();
    if (RectTransform* fill = fill_.Get()) {
        engine::Vector2 lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
        // At t 0.25 the fill spans anchors 0 to 0.25, or 0.75 to 1 when reversed.
        if (Reversed()) {
            (axis == 0 ? lo.x : lo.y) = 1.0f - t;
        } else {
            (axis == 0 ? hi.x : hi.y) = t;
        }
        fill->SetAnchorMin(lo);
        fill->SetAnchorMax(hi);
    }
    if (RectTransform* handle = handle_.Get()) {
        engine::Vector2 lo = handle->AnchorMin(), hi = handle->AnchorMax();
        const float at = Reversed() ? 1.0f - t : t;
        (axis == 0 ? lo.x : lo.y) = at;
        (axis == 0 ? hi.x : hi.y) = at;
        handle->SetAnchorMin(lo);
        handle->SetAnchorMax(hi);
    }
}

}  // namespace ui

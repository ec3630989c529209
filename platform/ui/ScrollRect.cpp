#include "platform/ui/ScrollRect.hpp"

#include <cmath>

#include "platform/engine/GameObject.hpp"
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
    if (hidden <= 0.0f || std::fabs(hidden) < 1e-5f) return Axis(view.Min(), axis) > Axis(content.Min(), axis) ? 1.0f : 0.0f;
    return (Axis(view.Min(), axis) - Axis(content.Min(), axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* content = content_.Get();
    if (content == nullptr || ViewRect() == nullptr) return;
    const engine::Bounds view = ViewBounds();
    const engine::Bounds contentBounds = ContentBounds();
    const float hidden = Axis(contentBounds.Size(), axis) - Axis(view.Size(), axis);
    const float wantedMin = Axis(view.Min(), axis) - value * hidden;
    const float shift = wantedMin - Axis(contentBounds.Min(), axis);
    if (std::fabs(shift) < 0.01f) return;
    engine::Vector2 anchored = content->AnchoredPosition();
    (axis == 0 ? anchored.x : anchored.y) += shift;
    content->SetAnchoredPosition(anchored);
}

void ScrollRect::SetNormalizedPosition(engine::Vector2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

}  // namespace ui

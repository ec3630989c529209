/*
 * Helpers for scene objects and UI rectangles. The scrolling ones build on each other: bounds are
 * brought into the viewport's space, the hidden length of the content turns a distance into a
 * normalised one, and centring subtracts that from the current position. Resize waiting is a
 * routine the caller has to run on a host.
 */
#include "foundation/engine/EngineExtensions.hpp"

#include <algorithm>

#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/ui/RectTransformUtility.hpp"

namespace kq::lib::extensionmethods {
namespace {
// An axis other than 0 reads y.
float Axis(engine::Vector3 v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(engine::Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

void EngineExtensions::ChangeLayer(engine::GameObject& o, utils::LayerUtils::Layers layer, bool applyToChildren) {
    ChangeLayer(o, utils::LayerUtils::IndexOf(layer), applyToChildren);
}

void EngineExtensions::ChangeLayer(engine::GameObject& o, int layer, bool applyToChildren) {
    o.SetLayer(layer);
    if (!applyToChildren) return;
    for (const auto& child : o.Children()) child->SetLayer(layer);
}

void EngineExtensions::ResetTransform(engine::Transform& transform) {
    transform.SetLocalPosition(engine::Vector3::Zero());
    transform.SetLocalRotation(engine::Quaternion::Identity());
    transform.SetLocalScale(engine::Vector3::One());
}

void EngineExtensions::Destroy(engine::GameObject& object) {
    // Deferred destruction is used only while a frame loop is current; otherwise the object is
    // destroyed immediately.
    if (engine::FrameLoop::Current() != nullptr) {
        object.Manager().Destroy(object);
    } else {
        object.Manager().DestroyImmediate(object);
    }
}

void EngineExtensions::Maximize(ui::RectTransform& rectTransform) {
    rectTransform.SetAnchorMin({0.0f, 0.0f});
    rectTransform.SetAnchorMax({1.0f, 1.0f});
    // Offsets are measured from the anchors, so zero offsets put the edges exactly on the
    // parent's.
    rectTransform.SetOffsetMin({0.0f, 0.0f});
    rectTransform.SetOffsetMax({0.0f, 0.0f});
}

engine::Vector3 EngineExtensions::GetRectCenterWorldPosition(const ui::RectTransform& rectTransform) {
    engine::Vector3 sum;
    for (const auto& corner : rectTransform.GetWorldCorners()) sum += corner;
    return sum / 4.0f;
}

engine::Bounds EngineExtensions::TransformBoundsTo(const ui::RectTransform* source, const engine::Transform& target) {
    if (source == nullptr) return {};
    return ui::RectTransformUtility::CalculateRelativeBounds(target, *source);
}

float EngineExtensions::NormalizeScrollDistance(const ui::ScrollRect& scrollRect, int axis, float distance) {
    const ui::RectTransform* viewport = scrollRect.ViewRect();
    if (viewport == nullptr) return 0.0f;
    const float viewportSize = Axis(viewport->GetRect().Size(), axis);
    // Measured in the viewport's local space, so both sizes share the same units even if the
    // content is scaled.
    const float contentSize = Axis(TransformBoundsTo(scrollRect.Content(), viewport->GetTransform()).Size(), axis);
    const float hidden = contentSize - viewportSize;
    // Equal sizes would divide by zero. With content 1000 and viewport 400, 600 is hidden, and a
    // distance of 150 gives 0.25.
    return hidden == 0.0f ? 0.0f : distance / hidden;
}

float EngineExtensions::ScrollToCenterNormalizedPosition(const ui::ScrollRect& scrollRect,
                                                         const ui::RectTransform& target, int axis) {
    const float current = scrollRect.GetNormalizedPosition(axis);
    const ui::RectTransform* viewport = scrollRect.ViewRect();
    if (viewport == nullptr) return current;
    const float viewportCenter = Axis(viewport->GetRect().Center(), axis);
    const float targetCenter = Axis(TransformBoundsTo(&target, viewport->GetTransform()).center, axis);
    // A target centre 150 beyond the viewport's, with 600 hidden, gives -0.25, so a current
    // position of 0.5 becomes 0.75. The clamp stops targets near an end from scrolling past it.
    const float position = current - NormalizeScrollDistance(scrollRect, axis, viewportCenter - targetCenter);
    return std::clamp(position, 0.0f, 1.0f);
}

engine::Routine EngineExtensions::WaitForResizeCompletion(ui::RectTransform& rectTransform, int maxFrames) {
    // The object may be destroyed while the routine waits, so the reference is checked after each
    // wait before the rectangle is used again.
    const engine::ObjectRef<ui::RectTransform> rect(rectTransform);
    const engine::Vector2 initial = rectTransform.GetRect().Size();
    // maxFrames limits only this wait for a first change. If the size never changes, a limit of 5
    // means 5 frames here and one more in the loop below, which ends when two successive frames
    // show the same size.
    for (int frame = 0; frame < maxFrames && rect && rect->GetRect().Size() == initial; ++frame) {
        co_await engine::NextFrame{};
    }
    engine::Vector2 previous;
    do {
        if (!rect) co_return;
        previous = rect->GetRect().Size();
        co_await engine::NextFrame{};
    } while (rect && rect->GetRect().Size() != previous);
}

}  // namespace kq::lib::extensionmethods

#pragma once
// Helpers over scene objects: layer changes, transform resets, destruction, and the UI
// rectangle measures that scrolling and visibility checks use.
#include "foundation/engine/LayerUtils.hpp"
#include "platform/engine/Bounds.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Routine.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"

namespace kq::lib::extensionmethods {

class EngineExtensions {
public:
    // Sets the object's layer and, when asked, that of its direct children (one level only).
    static void ChangeLayer(engine::GameObject& o, utils::LayerUtils::Layers layer, bool applyToChildren);
    static void ChangeLayer(engine::GameObject& o, int layer, bool applyToChildren);
    // Local position zero, local rotation identity, local scale one.
    static void ResetTransform(engine::Transform& transform);
    // At the end of the frame while a frame loop runs, at once otherwise (tools).
    static void Destroy(engine::GameObject& object);
    // Anchors (0, 0) to (1, 1) and zero offsets: the rectangle fills its parent.
    static void Maximize(ui::RectTransform& rectTransform);
    // The mean of the four world corners.
    static engine::Vector3 GetRectCenterWorldPosition(const ui::RectTransform& rectTransform);
    // The box, in target's local space, of source's four world corners; an empty box at the
    // origin without a source.
    static engine::Bounds TransformBoundsTo(const ui::RectTransform* source, const engine::Transform& target);
    // distance / (content size - viewport size) along the axis (0 horizontal, 1 vertical), in the
    // viewport's space; 0 when nothing is hidden (the content fits the viewport).
    static float NormalizeScrollDistance(const ui::ScrollRect& scrollRect, int axis, float distance);
    // The normalised position that centres target in the viewport along the axis, in [0, 1].
    static float ScrollToCenterNormalizedPosition(const ui::ScrollRect& scrollRect, const ui::RectTransform& target,
                                                  int axis);
    static float VerticalScrollToCenterNormalizedPosition(const ui::ScrollRect& scrollRect,
                                                          const ui::RectTransform& target) {
        return ScrollToCenterNormalizedPosition(scrollRect, target, 1);
    }
    static float HorizontalScrollToCenterNormalizedPosition(const ui::ScrollRect& scrollRect,
                                                            const ui::RectTransform& target) {
        return ScrollToCenterNormalizedPosition(scrollRect, target, 0);
    }
    // Ends once the rectangle's size has settled: waits up to maxFrames frames for a first
    // change, then one frame more while the size still changes from frame to frame.
    static engine::Routine WaitForResizeCompletion(ui::RectTransform& rectTransform, int maxFrames);
};

}  // namespace kq::lib::extensionmethods

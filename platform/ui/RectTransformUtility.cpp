/*
 * Boxes a rectangle in another transform's space by taking its world corners through that
 * transform's inverse.
 */
#include "platform/ui/RectTransformUtility.hpp"

namespace ui {

engine::Bounds RectTransformUtility::CalculateRelativeBounds(const engine::Transform& space, const RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    const engine::Vector3 first = space.InverseTransformPoint(corners[0]);
    // Starts as a point on the first corner, so the origin is not drawn in.
    engine::Bounds bounds{first, {}};
    for (size_t i = 1; i < corners.size(); ++i) bounds.Encapsulate(space.InverseTransformPoint(corners[i]));
    return bounds;
}

}  // namespace ui

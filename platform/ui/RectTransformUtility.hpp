#pragma once
// Measures of rectangles in the space of another transform.
#include "platform/engine/Bounds.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/ui/RectTransform.hpp"

namespace ui {

class RectTransformUtility {
public:
    // The axis-aligned box, in the local space of `space`, of the four world corners of `rect`.
    static engine::Bounds CalculateRelativeBounds(const engine::Transform& space, const RectTransform& rect);
};

}  // namespace ui

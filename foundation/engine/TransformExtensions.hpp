#pragma once
// Visibility of UI rectangles through a camera, and horizontal centring of a child.
#include "platform/render/Camera.hpp"
#include "platform/ui/RectTransform.hpp"

namespace kq::lib::extensionmethods {

class TransformExtensions {
public:
    // How many of the four world corners, as the camera's screen points, lie inside the screen
    // rectangle (0, 0, screen width, screen height).
    static int CountCornersVisibleFrom(const ui::RectTransform& rectTransform, const render::Camera& camera);
    static bool IsFullyVisibleFrom(const ui::RectTransform& rectTransform, const render::Camera& camera) {
        return CountCornersVisibleFrom(rectTransform, camera) == 4;
    }
    static bool IsVisibleFrom(const ui::RectTransform& rectTransform, const render::Camera& camera) {
        return CountCornersVisibleFrom(rectTransform, camera) > 0;
    }
    // The local position (-child's local x, the container's own local y, 0) that brings the
    // child to the container's horizontal centre.
    static engine::Vector3 GetChildLocalHorizontalPosition(const ui::RectTransform& container,
                                                           const ui::RectTransform& child);
};

}  // namespace kq::lib::extensionmethods

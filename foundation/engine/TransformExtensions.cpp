/*
 * Projects a rectangle's world corners to screen points and counts those on the screen, which the
 * header's two visibility checks compare with 4 and 0. A separate helper computes a centring
 * position from local positions alone.
 */
#include "foundation/engine/TransformExtensions.hpp"

#include "platform/engine/Device.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Rect.hpp"

namespace kq::lib::extensionmethods {

int TransformExtensions::CountCornersVisibleFrom(const ui::RectTransform& rectTransform, const render::Camera& camera) {
    const auto& facts = engine::Device::Facts();
    const engine::Rect screen{0.0f, 0.0f, static_cast<float>(facts.ScreenWidth), static_cast<float>(facts.ScreenHeight)};
    int visible = 0;
    for (const auto& corner : rectTransform.GetWorldCorners()) {
        if (screen.Contains(camera.WorldToScreenPoint(corner).XY())) ++visible;
    }
    return visible;
}

engine::Vector3 TransformExtensions::GetChildLocalHorizontalPosition(const ui::RectTransform& container,
                                                                     const ui::RectTransform& child) {
    // A child at local x 120 in a container at local y 40 gives (-120, 40, 0).
    return {-child.GetTransform().LocalPosition().x, container.GetTransform().LocalPosition().y, 0.0f};
}

}  // namespace kq::lib::extensionmethods

#pragma once
// Converts a point of the HUD canvas into the world the main camera looks at: through the screen
// point the canvas camera projects it to, at that depth from the world camera. Without either
// camera the point is taken as a world point already.
#include "platform/engine/Math.hpp"
#include "platform/render/Camera.hpp"

namespace kq::qb::bubbleshooter {

class SetWorldPosition {
public:
    static engine::Vector3 CanvasToWorldPosition(engine::Vector3 canvasPosition, const render::Camera* canvasCamera,
                                                 const render::Camera* worldCamera) {
        if (canvasCamera == nullptr || worldCamera == nullptr) return canvasPosition;
        return worldCamera->ScreenToWorldPoint(canvasCamera->WorldToScreenPoint(canvasPosition));
    }
};

}  // namespace kq::qb::bubbleshooter

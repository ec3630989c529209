#pragma once
// The level's way to carry a point of the HUD canvas into the world the main camera looks at
// (the render layer's canvas projection; the scene component lives with the presentation).
#include "platform/engine/Math.hpp"
#include "platform/render/CanvasProjection.hpp"

namespace kq::qb::bubbleshooter {

class SetWorldPosition {
public:
    static engine::Vector3 CanvasToWorldPosition(engine::Vector3 canvasPosition, const render::Camera* canvasCamera,
                                                 const render::Camera* worldCamera) {
        return render::CanvasToWorldPosition(canvasPosition, canvasCamera, worldCamera);
    }
};

}  // namespace kq::qb::bubbleshooter

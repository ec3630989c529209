#pragma once
// A point seen by one camera (a canvas's) carried into the world another camera looks at: the
// screen point where the source camera shows it, unprojected by the target camera at a depth of
// the absolute z of the target camera's position (the distance to the board plane z = 0 of a
// camera looking along +z). Without either camera the point is taken as a world point already.
#include <cmath>

#include "platform/engine/Math.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/render/Camera.hpp"

namespace render {

inline engine::Vector3 CanvasToWorldPosition(engine::Vector3 point, const Camera* sourceCamera,
                                             const Camera* targetCamera) {
    if (sourceCamera == nullptr || targetCamera == nullptr) return point;
    engine::Vector3 screen = sourceCamera->WorldToScreenPoint(point);
    screen.z = std::fabs(targetCamera->GetTransform().Position().z);
    return targetCamera->ScreenToWorldPoint(screen);
}

}  // namespace render

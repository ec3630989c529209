#pragma once
// A HUD object's position as the board's effects aim at it: on a camera canvas its world position
// with the canvas's camera (the effect projects it); on an overlay canvas the point of the board
// plane under it, seen by the main camera, with no camera (it is a world point already).
#include "platform/engine/Math.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/render/Camera.hpp"

namespace kq::qb::level_ui {

struct HudWorldPoint {
    engine::Vector3 position{};
    render::Camera* canvasCamera = nullptr;
};

// An object outside any canvas is taken as a world point; without a main camera an overlay
// canvas's point stays a canvas point.
HudWorldPoint HudWorldPointOf(const engine::Transform& transform);

}  // namespace kq::qb::level_ui

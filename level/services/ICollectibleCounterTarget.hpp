#pragma once
// The point of the level HUD's top bar that event collectibles fly to: the collectible counter.
// The level's effects reach the top bar only through this; the HUD serves it.
#include "platform/engine/Math.hpp"
#include "platform/render/Camera.hpp"

namespace kq::qb::bubbleshooter {

class ICollectibleCounterTarget {
public:
    virtual ~ICollectibleCounterTarget() = default;
    // Where the counter stands, as the canvas camera sees it; read on every step of a flight.
    virtual engine::Vector3 CollectibleCounterPosition() const = 0;
    // The camera of the HUD's canvas. Null: the position is a world position already.
    virtual render::Camera* CanvasCamera() const = 0;
};

}  // namespace kq::qb::bubbleshooter

#pragma once
// One finger on the screen, as the touch layer tracks it from the frame it went down to the
// frame it went up. Positions are pixels from the lower left corner; "scaled" values are pixels
// times the layer's scaling factor, the unit of the swipe threshold.
#include <functional>

#include "platform/engine/Math.hpp"

namespace input {

// Projects a screen point into the world at a distance in front of the camera.
using WorldProjector = std::function<engine::Vector3(engine::Vector2 screen, float distance)>;

struct Finger {
    int Index = 0;
    engine::Vector2 ScreenPosition;
    engine::Vector2 StartScreenPosition;
    // Where the finger was on the previous frame (its start on the frame it went down).
    engine::Vector2 LastScreenPosition;
    // Seconds since the finger went down.
    float Age = 0.0f;
    bool StartedOverGui = false;
    bool IsOverGui = false;
    float ScalingFactor = 1.0f;
    // The scene's camera at the time of the frame; may be empty.
    WorldProjector Projector;

    // Movement since the previous frame.
    engine::Vector2 ScreenDelta() const { return ScreenPosition - LastScreenPosition; }
    engine::Vector2 ScaledDelta() const { return ScreenDelta() * ScalingFactor; }
    // Movement since the finger went down.
    engine::Vector2 SwipeScreenDelta() const { return ScreenPosition - StartScreenPosition; }
    engine::Vector2 SwipeScaledDelta() const { return SwipeScreenDelta() * ScalingFactor; }
    // The finger's screen position at distance in front of the registered camera; without a
    // camera, an error and the origin.
    engine::Vector3 GetWorldPosition(float distance) const;
};

}  // namespace input

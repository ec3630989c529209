#pragma once
// A snapshot of the fingers behind one input event, handed to subscribers. The input manager
// always gives one finger.
#include <vector>

#include "level/input/SwipeDirection.hpp"
#include "platform/engine/Math.hpp"
#include "platform/input/Finger.hpp"

namespace kq::lib::input {

using TouchFinger = ::input::Finger;

class InputGesture {
public:
    explicit InputGesture(std::vector<TouchFinger> fingers) : fingers_(std::move(fingers)) {}

    const std::vector<TouchFinger>& Fingers() const { return fingers_; }
    // Centre of the fingers' screen positions (pixels).
    engine::Vector2 ScreenPosition() const;
    // The fingers' movement since the previous frame (pixels).
    engine::Vector2 ScreenDelta() const;
    // Direction of the centre's movement from where the fingers started.
    kq::lib::input::SwipeDirection SwipeDirection() const;
    // The first finger projected into the world at distance in front of the camera.
    engine::Vector3 GetWorldPosition(float distance) const;
    bool StartedOverUi() const;
    bool IsOverUi() const;
    // The first finger started outside the device's screen.
    bool StartedOutOfScreen() const;

    // Inside 0..width and 0..height of the device's screen, edges included.
    static bool IsWithinScreen(engine::Vector2 position);

private:
    engine::Vector2 Centre(engine::Vector2 TouchFinger::*position) const;

    std::vector<TouchFinger> fingers_;
};

}  // namespace kq::lib::input

/*
 * Answers questions about position, movement and UI contact from a fixed list of fingers. Screen
 * positions and directions come from averages over the fingers, while the world position and the
 * UI and screen checks look at the first finger only.
 */
#include "level/input/InputGesture.hpp"

#include "level/input/InputManager.hpp"
#include "platform/engine/Device.hpp"

namespace kq::lib::input {

// The member pointer selects which position is averaged, so one loop serves the current, previous
// and start positions. Fingers at (0, 0) and (10, 20) give (5, 10). The check for an empty list
// keeps the count from dividing by zero.
engine::Vector2 InputGesture::Centre(engine::Vector2 TouchFinger::*position) const {
    if (fingers_.empty()) return engine::Vector2::Zero();
    engine::Vector2 sum = engine::Vector2::Zero();
    for (const auto& finger : fingers_) sum += finger.*position;
    return sum * (1.0f / static_cast<float>(fingers_.size()));
}

engine::Vector2 InputGesture::ScreenPosition() const { return Centre(&TouchFinger::ScreenPosition); }

engine::Vector2 InputGesture::ScreenDelta() const {
    return Centre(&TouchFinger::ScreenPosition) - Centre(&TouchFinger::LastScreenPosition);
}

SwipeDirection InputGesture::SwipeDirection() const {
    return InputManager::GetSwipeDirection(Centre(&TouchFinger::ScreenPosition) -
                                           Centre(&TouchFinger::StartScreenPosition));
}

engine::Vector3 InputGesture::GetWorldPosition(float distance) const {
    return fingers_.empty() ? engine::Vector3::Zero() : fingers_.front().GetWorldPosition(distance);
}

bool InputGesture::StartedOverUi() const { return !fingers_.empty() && fingers_.front().StartedOverGui; }
bool InputGesture::IsOverUi() const { return !fingers_.empty() && fingers_.front().IsOverGui; }

bool InputGesture::StartedOutOfScreen() const {
    return !fingers_.empty() && !IsWithinScreen(fingers_.front().StartScreenPosition);
}

bool InputGesture::IsWithinScreen(engine::Vector2 position) {
    const auto& facts = engine::Device::Facts();
    return position.x >= 0.0f && position.x <= static_cast<float>(facts.ScreenWidth) && position.y >= 0.0f &&
           position.y <= static_cast<float>(facts.ScreenHeight);
}

}  // namespace kq::lib::input

/*
 * Turns a finger's screen position into a world point through Projector; with none set it logs an
 * error and returns zero.
 */
#include "platform/input/Finger.hpp"

#include "platform/engine/Log.hpp"

namespace input {

engine::Vector3 Finger::GetWorldPosition(float distance) const {
    if (!Projector) {
        engine::Log::Error("Touch input: no camera registered to project a finger into the world.");
        return engine::Vector3::Zero();
    }
    return Projector(ScreenPosition, distance);
}

}  // namespace input

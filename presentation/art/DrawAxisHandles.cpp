/*
 * Turns the object's own up, forward and right into world directions each frame and queues a
 * coloured line for each. LateUpdate picks axes and colours, and DrawAxisAtCenter places the line.
 */
#include "presentation/art/DrawAxisHandles.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/render/DebugLines.hpp"

namespace kq::art {

void DrawAxisHandles::DrawAxisAtCenter(engine::Vector3 direction, engine::Color color, float length) const {
    const engine::Vector3 from = GetTransform().Position();
    // The direction is normalised, so (0, 0, 3) with length 2 still draws 2 units.
    render::DebugLines::DrawLine(from, from + direction.Normalized() * length, color, GetGameObject().Layer());
}

void DrawAxisHandles::LateUpdate() {
    if (!render::DebugLines::Enabled()) return;
    const engine::Transform& t = GetTransform();
    DrawAxisAtCenter(t.TransformDirection(engine::Vector3::Up()), {0.0f, 1.0f, 0.0f, 1.0f}, scale);
    DrawAxisAtCenter(t.TransformDirection(engine::Vector3::Forward()), {0.0f, 0.0f, 1.0f, 1.0f}, scale);
    DrawAxisAtCenter(t.TransformDirection(engine::Vector3::Right()), {1.0f, 0.0f, 0.0f, 1.0f}, scale);
}

}  // namespace kq::art

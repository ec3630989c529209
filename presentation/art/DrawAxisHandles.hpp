#pragma once
// Draws its object's axes as development lines (render::DebugLines): from the object's position,
// `scale` long, up in green, forward in blue and right in red. The lines are only queued while
// the debug-line list is on (a debug build started with --gizmos); otherwise it does nothing.
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"

namespace kq::art {

class DrawAxisHandles : public engine::Component {
public:
    float scale = 1.0f;

    // One line from the object's world position along the world direction, scale long.
    void DrawAxisAtCenter(engine::Vector3 direction, engine::Color color, float length) const;

protected:
    // After the frame's animation, so the axes show the pose that is drawn.
    void LateUpdate() override;
};

}  // namespace kq::art

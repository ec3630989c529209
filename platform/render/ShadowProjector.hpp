#pragma once
// A character's projected dynamic shadow. The projector sits on its own object, which its owner
// poses along the scene's light; while the component is enabled it draws the shadow as a soft
// ellipse (its colour at the centre, fading to nothing at the rim) of Size world units, flat in the
// x-y plane under the receiver's position (the transform the shadow casters stand on; none: the
// projector's own position). MarkDirty asks for the casters to be drawn again after they changed.
#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/Math.hpp"
#include "platform/render/Renderer.hpp"

namespace engine {
class Transform;
}

namespace render {

class ShadowProjector final : public Renderer {
public:
    static constexpr int Segments = 24;

    engine::Color ShadowColor() const { return shadowColor_; }
    void SetShadowColor(engine::Color color) { shadowColor_ = color; }
    engine::Vector2 Size() const { return size_; }
    void SetSize(engine::Vector2 size) { size_ = size; }
    void SetReceiver(engine::Transform* receiver);
    // Where the ellipse's centre lies in world space.
    engine::Vector3 ShadowCentre() const;
    void MarkDirty() { ++dirtyMarks_; }
    int DirtyMarks() const { return dirtyMarks_; }

    void BuildGeometry(Geometry& out) const override;
    engine::Bounds WorldBounds() const override;

private:
    engine::Color shadowColor_{0.0f, 0.0f, 0.0f, 0.5f};
    engine::Vector2 size_{2.0f, 0.6f};
    engine::Transform* receiver_ = nullptr;
    engine::LifetimeToken receiverAlive_;
    int dirtyMarks_ = 0;
};

}  // namespace render

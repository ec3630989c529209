/*
 * Turns a sprite's size and pivot into one quad; drawing and bounds take their corners from the
 * same helper, so the bounds follow whatever is drawn.
 */
#include "platform/render/SpriteRenderer.hpp"

#include "platform/engine/Transform.hpp"

namespace render {

void SpriteRenderer::Corners(engine::Vector3 corners[4]) const {
    const engine::Transform& t = GetTransform();
    // The pivot becomes the local origin: width 2 with pivot 0.25 spans x from -0.5 to 1.5.
    const float x0 = -pivot_.x * size_.x;
    const float y0 = -pivot_.y * size_.y;
    const float x1 = x0 + size_.x;
    const float y1 = y0 + size_.y;
    corners[0] = t.TransformPoint({x0, y0, 0.0f});
    corners[1] = t.TransformPoint({x1, y0, 0.0f});
    corners[2] = t.TransformPoint({x1, y1, 0.0f});
    corners[3] = t.TransformPoint({x0, y1, 0.0f});
}

void SpriteRenderer::BuildGeometry(Geometry& out) const {
    engine::Vector3 corners[4];
    Corners(corners);
    if (flipX_) {
        // Only the texture's u range is reversed; the corners stay, so an off-centre pivot does
        // not mirror the rectangle.
        out.AddQuad(corners, color_, {1.0f, 0.0f}, {0.0f, 1.0f});
    } else {
        out.AddQuad(corners, color_);
    }
    out.texture = sprite_;
}

engine::Bounds SpriteRenderer::WorldBounds() const {
    engine::Vector3 corners[4];
    Corners(corners);
    engine::Bounds bounds{corners[0], {}};
    for (int i = 1; i < 4; ++i) bounds.Encapsulate(corners[i]);
    return bounds;
}

}  // namespace render

#pragma once
// A sprite: a texture (or plain colour) on a rectangle of Size world units centred on the
// object's pivot, in the object's x-y plane, tinted by Color (its alpha fades it).
#include "platform/engine/Math.hpp"
#include "platform/render/Renderer.hpp"

namespace render {

class SpriteRenderer : public Renderer {
public:
    engine::Color Color() const { return color_; }
    void SetColor(engine::Color color) { color_ = color; }
    const TextureHandle& Sprite() const { return sprite_; }
    void SetSprite(TextureHandle sprite) { sprite_ = std::move(sprite); }
    engine::Vector2 Size() const { return size_; }
    void SetSize(engine::Vector2 size) { size_ = size; }
    // Where the object's position sits on the rectangle: (0.5, 0.5) the centre.
    engine::Vector2 Pivot() const { return pivot_; }
    void SetPivot(engine::Vector2 pivot) { pivot_ = pivot; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }

    void BuildGeometry(Geometry& out) const override;
    engine::Bounds WorldBounds() const override;

private:
    void Corners(engine::Vector3 corners[4]) const;

    engine::Color color_ = engine::Color::White();
    TextureHandle sprite_;
    engine::Vector2 size_{1.0f, 1.0f};
    engine::Vector2 pivot_{0.5f, 0.5f};
    bool flipX_ = false;
};

}  // namespace render

#pragma once
// What a canvas draws: a graphic fills triangles over its object's rectangle. Positions are world
// points (an overlay canvas's world is the screen in pixels), the colour is the graphic's times
// the alpha of the groups above it, and the triangles go through the graphic's material (the
// "UiDefault" program without one). A raycast target receives touches inside its rectangle.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Rect.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MaterialPropertyBlock.hpp"
#include "platform/render/Program.hpp"

namespace ui {

class RectTransform;
class Canvas;

// Geometries reused from frame to frame, so that drawing an unchanged canvas allocates nothing.
class GeometryList {
public:
    // A cleared geometry at the end of the list.
    render::Geometry& Add() {
        if (count_ == items_.size()) items_.emplace_back();
        render::Geometry& g = items_[count_++];
        g.Clear();
        return g;
    }
    std::size_t Count() const { return count_; }
    render::Geometry& operator[](std::size_t i) { return items_[i]; }
    void Reset() { count_ = 0; }

private:
    std::vector<render::Geometry> items_;
    std::size_t count_ = 0;
};

// What a graphic knows while it fills its triangles.
struct GraphicContext {
    float alpha = 1.0f;        // the product of the groups' alpha above it
    float scaleFactor = 1.0f;  // screen pixels per canvas unit
};

class Graphic : public engine::Component {
public:
    engine::Color Color() const { return color_; }
    void SetColor(engine::Color color) { color_ = color; }
    // A control's state colour, multiplied with the graphic's own (white: none).
    engine::Color StateTint() const { return stateTint_; }
    void SetStateTint(engine::Color tint) { stateTint_ = tint; }
    bool raycastTarget = true;
    // Null: the "UiDefault" program with alpha blending.
    const render::MaterialHandle& Material() const { return material_; }
    void SetMaterial(render::MaterialHandle material) { material_ = std::move(material); }
    render::ProgramId Program() const { return material_ ? material_->Program() : render::ProgramId::UiDefault; }
    render::BlendMode Blend() const { return material_ ? material_->Blend() : render::BlendMode::Alpha; }

    RectTransform* Rect() const;
    // Appends the graphic's triangles, one geometry per texture.
    virtual void Fill(GeometryList& out, const GraphicContext& context) const = 0;
    // Whether it draws nothing (a touch area).
    virtual bool DrawsNothing() const { return false; }

protected:
    // The colour with the groups' alpha.
    engine::Color Tinted(const GraphicContext& context, engine::Color extra = engine::Color::White()) const;
    // A quad over the local rectangle (uv over the uv rectangle), carried into world space.
    void AddLocalQuad(render::Geometry& g, engine::Rect local, engine::Color color, engine::Rect uv) const;

private:
    engine::Color color_ = engine::Color::White();
    engine::Color stateTint_ = engine::Color::White();
    render::MaterialHandle material_;
};

// A sprite over the rectangle: drawn whole (simple), as nine slices keeping its border (sliced),
// or in part (filled, horizontally or vertically, from either end). Without a sprite it is a
// plain rectangle of its colour.
class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 2 };
    enum class FillMethod { Horizontal = 0, Vertical = 1 };

    const render::TextureHandle& Sprite() const { return sprite_; }
    void SetSprite(render::TextureHandle sprite) { sprite_ = std::move(sprite); }
    // The sprite's asset name in the texture library (templates name sprites).
    void SetSpriteName(const std::string& name);
    const std::string& SpriteName() const { return spriteName_; }

    Type type = Type::Simple;
    // Border in sprite pixels (= canvas units): left, bottom, right, top.
    render::Vector4 border{};  // x left, y bottom, z right, w top
    FillMethod fillMethod = FillMethod::Horizontal;
    // 0: from the left or bottom; 1: from the right or top.
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool preserveAspect = false;

    void Fill(GeometryList& out, const GraphicContext& context) const override;
    // The rectangle actually covered (after preserve aspect), in local space.
    engine::Rect DrawnRect() const;

private:
    render::TextureHandle sprite_;
    std::string spriteName_;
};

// Any texture (a render texture's pixels included) over the rectangle, its uv rectangle shown.
class RawImage : public Graphic {
public:
    const render::TextureHandle& Texture() const { return texture_; }
    void SetTexture(render::TextureHandle texture) { texture_ = std::move(texture); }
    engine::Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void Fill(GeometryList& out, const GraphicContext& context) const override;

private:
    render::TextureHandle texture_;
};

// One vertex of a graphic's own mesh: local position, colour, four texture coordinates (the
// first is the one drawn).
struct UiVertex {
    engine::Vector3 position;
    engine::Color color = engine::Color::White();
    std::array<engine::Vector2, 4> uv{};
};

// A graphic whose triangles its owner fills in the local space of the rectangle.
class MeshGraphic : public Graphic {
public:
    using Filler = std::function<void(std::vector<UiVertex>& vertices, std::vector<int>& indices)>;
    void SetFiller(Filler filler) { filler_ = std::move(filler); }
    const render::TextureHandle& Texture() const { return texture_; }
    void SetTexture(render::TextureHandle texture) { texture_ = std::move(texture); }

    void Fill(GeometryList& out, const GraphicContext& context) const override;

private:
    Filler filler_;
    render::TextureHandle texture_;
    mutable std::vector<UiVertex> vertices_;
    mutable std::vector<int> indices_;
};

// A touch area: receives touches over its rectangle and draws nothing.
class RaycastTarget : public Graphic {
public:
    void Fill(GeometryList&, const GraphicContext&) const override {}
    bool DrawsNothing() const override { return true; }
};

}  // namespace ui

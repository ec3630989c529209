/*
 * Turns graphics into textured triangles in world space. Image and RawImage take their local
 * rectangle, leave without adding a geometry when it has no area, then append one and add quads
 * through AddLocalQuad, which carries the corners into the world. MeshGraphic runs its owner's
 * filler and transforms the vertices itself. All three take their colour from Tinted, so state
 * tints and group alpha act the same on each.
 */
#include "platform/ui/Graphic.hpp"

#include <algorithm>

#include "platform/engine/GameObject.hpp"
#include "platform/render/Texture2D.hpp"
#include "platform/render/TextureLibrary.hpp"
#include "platform/ui/RectTransform.hpp"

namespace ui {
using engine::Rect;
using engine::Vector3;

RectTransform* Graphic::Rect() const { return GetGameObject().GetComponent<RectTransform>(); }

// Multiplies channel by channel. The group alpha enters only the alpha channel, so fading a group
// leaves red, green and blue alone: colour alpha 1, state tint alpha 0.5, extra alpha 1 and group
// alpha 0.5 give 0.25.
engine::Color Graphic::Tinted(const GraphicContext& context, engine::Color extra) const {
    const engine::Color& t = stateTint_;
    return {color_.r * t.r * extra.r, color_.g * t.g * extra.g, color_.b * t.b * extra.b,
            color_.a * t.a * extra.a * context.alpha};
}

void Graphic::AddLocalQuad(render::Geometry& g, engine::Rect local, engine::Color color, engine::Rect uv) const {
    const engine::Transform& t = GetTransform();
    // Counter-clockwise from the lower left, to match the uv minimum and maximum handed over
    // below. Each corner is transformed by itself, so a rotated object gets a rotated quad.
    const Vector3 corners[4] = {t.TransformPoint({local.XMin(), local.YMin(), 0.0f}),
                                t.TransformPoint({local.XMax(), local.YMin(), 0.0f}),
                                t.TransformPoint({local.XMax(), local.YMax(), 0.0f}),
                                t.TransformPoint({local.XMin(), local.YMax(), 0.0f})};
    g.AddQuad(corners, color, uv.Min(), uv.Max());
}

void Image::SetSpriteName(const std::string& name) {
    spriteName_ = name;
    sprite_ = name.empty() ? nullptr : render::TextureLibrary::Texture(name);
}

engine::Rect Image::DrawnRect() const {
    const RectTransform* rect = Rect();
    if (rect == nullptr) return {};
    engine::Rect r = rect->GetRect();
    // Leaves before the divisions by the height and the aspect below. A sliced image covers its
    // whole rectangle even with preserveAspect set.
    if (!preserveAspect || !sprite_ || type == Type::Sliced || r.width <= 0.0f || r.height <= 0.0f) return r;
    const float aspect = static_cast<float>(sprite_->Width()) / static_cast<float>(sprite_->Height());
    if (r.width / r.height > aspect) {
        // The rectangle is too wide, so the width shrinks and the rest is split between both
        // sides: a square sprite in 200 x 100 gets width 100, moved right by 50.
        const float w = r.height * aspect;
        r.x += (r.width - w) * 0.5f;
        r.width = w;
    } else {
        const float h = r.width / aspect;
        r.y += (r.height - h) * 0.5f;
        r.height = h;
    }
    return r;
}

void Image::Fill(GeometryList& out, const GraphicContext& context) const {
    const engine::Rect r = DrawnRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    // The reference holds only until the next Add, which may grow the list and move its items.
    render::Geometry& g = out.Add();
    g.texture = sprite_;
    const engine::Color color = Tinted(context);
    if (type == Type::Sliced && sprite_) {
        // Nine slices: the border keeps its size (shrunk evenly when the rectangle is smaller).
        const float tw = static_cast<float>(sprite_->Width());
        const float th = static_cast<float>(sprite_->Height());
        float l = border.x, b = border.y, rt = border.z, t = border.w;
        // Borders of 20 and 20 in a width of 30 give 0.75, so each is drawn 15 wide and the middle
        // column vanishes. The sum is above zero whenever it is divided by.
        const float sx = l + rt > r.width ? r.width / (l + rt) : 1.0f;
        const float sy = b + t > r.height ? r.height / (b + t) : 1.0f;
        const float xs[4] = {r.XMin(), r.XMin() + l * sx, r.XMax() - rt * sx, r.XMax()};
        const float ys[4] = {r.YMin(), r.YMin() + b * sy, r.YMax() - t * sy, r.YMax()};
        // Taken from the unshrunk border: a squeezed border still shows all of its part of the
        // sprite.
        const float us[4] = {0.0f, l / tw, 1.0f - rt / tw, 1.0f};
        const float vs[4] = {0.0f, b / th, 1.0f - t / th, 1.0f};
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                // Columns or rows without extent, such as those of a zero border, add no quad.
                if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
                AddLocalQuad(g, {xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]}, color,
                             {us[x], vs[y], us[x + 1] - us[x], vs[y + 1] - vs[y]});
            }
        }
        return;
    }
    if (type == Type::Filled) {
        const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        if (amount <= 0.0f) return;
        engine::Rect part = r;
        engine::Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
        if (fillMethod == FillMethod::Horizontal) {
            part.width = r.width * amount;
            uv.width = amount;
            // Position and uv move together, so the sprite is uncovered and not squeezed: 0.25 of
            // a width of 200 from the right is a strip 50 wide with uv from 0.75 to 1.
            if (fillOrigin == 1) {
                part.x = r.XMax() - part.width;
                uv.x = 1.0f - amount;
            }
        } else {
            part.height = r.height * amount;
            uv.height = amount;
            if (fillOrigin == 1) {
                part.y = r.YMax() - part.height;
                uv.y = 1.0f - amount;
            }
        }
        AddLocalQuad(g, part, color, uv);
        return;
    }
    AddLocalQuad(g, r, color, {0.0f, 0.0f, 1.0f, 1.0f});
}

void RawImage::Fill(GeometryList& out, const GraphicContext& context) const {
    const RectTransform* rect = Rect();
    if (rect == nullptr) return;
    const engine::Rect r = rect->GetRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    render::Geometry& g = out.Add();
    g.texture = texture_;
    AddLocalQuad(g, r, Tinted(context), uvRect);
}

void MeshGraphic::Fill(GeometryList& out, const GraphicContext& context) const {
    if (!filler_) return;
    // The two buffers are members so that their capacity survives from one fill to the next; the
    // filler gets them empty each time.
    vertices_.clear();
    indices_.clear();
    filler_(vertices_, indices_);
    if (indices_.empty()) return;
    render::Geometry& g = out.Add();
    g.texture = texture_;
    const engine::Transform& t = GetTransform();
    const engine::Color tint = Tinted(context);
    for (const UiVertex& v : vertices_) {
        g.vertices.push_back({t.TransformPoint(v.position),
                              {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a},
                              v.uv[0]});
    }
    const int count = static_cast<int>(vertices_.size());
    // A triangle naming a vertex that is not there is left out.
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const int a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        g.indices.insert(g.indices.end(), {a, b, c});
    }
}

}  // namespace ui

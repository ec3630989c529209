#pragma once
// The closed set of drawing programs. A program is C++ code that turns a renderer's triangles
// (world positions, vertex colours, texture coordinates) and the values it reads into the
// triangles that are drawn: their colours, positions and texture. Values are read from the
// renderer's property block first, then the material, then the program's default, then the
// layer's global values.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.hpp"
#include "platform/render/MaterialPropertyBlock.hpp"

namespace render {

class Material;

enum class ProgramId {
    Sprite = 0,
    Unlit = 1,
    Line = 2,
    Particle = 3,
    Text = 4,
    Highlight = 5,
    Dimming = 6,
    Bubble = 7,
    // Interface graphics: the vertex colour (graphic colour, group alpha) tinted by _Color, over
    // the graphic's own texture or _MainTex.
    UiDefault = 8,
    // Saturation, value and whitening driven by the vertex colour: red is the saturation (0 grey,
    // 1 as drawn), green the value times 0.5 (0.5 as drawn), blue the amount of white; alpha fades.
    UiSaturation = 9,
    // A clock's fill: the renderer's quad (its first four vertices, lower left, lower right, upper
    // right, upper left) drawn only where a hand turning clockwise from 12 o'clock has swept over
    // the fraction "_NormalizedTime" (0 nothing, 1 all) of a turn about its middle; tinted by _Color.
    Fill = 10,
    // A popup's background over the still of the screens beneath it: the texture "_BgTex" (the
    // captured frame) instead of the graphic's own, tinted by the vertex colour and _Color; with
    // no "_BgTex" set it draws like UiDefault.
    UiBlendBackground = 11,
    // The tutorial's focus mask: the renderer's quad (its first four vertices, as for Fill),
    // shaded with _Color, except a round hole of 64 segments about "_Center" (x, y on the quad,
    // 0..1 each way: the viewport point when the quad covers the screen). The hole's radius is
    // the vertex colour's alpha (the image colour's) times the quad's height, round in world
    // space on any aspect; a radius of 0 leaves no hole, a centre off the quad as well.
    FtueMask = 12,
};

// One vertex as a renderer hands it in: world position, colour, texture coordinate (v from the
// bottom of the texture).
struct Vertex {
    engine::Vector3 position;
    engine::Color color = engine::Color::White();
    engine::Vector2 uv;
};

// Triangles of one renderer: three indices each.
struct Geometry {
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    TextureHandle texture;  // null: untextured (vertex colour only)

    void Clear() {
        vertices.clear();
        indices.clear();
        texture.reset();
    }
    // Appends a quad of the four corners (lower left, lower right, upper right, upper left).
    void AddQuad(const engine::Vector3 corners[4], engine::Color color, engine::Vector2 uvMin = {0.0f, 0.0f},
                 engine::Vector2 uvMax = {1.0f, 1.0f});
};

// Where a program reads its values.
class PropertyLookup {
public:
    PropertyLookup(const MaterialPropertyBlock* block, const Material* material) : block_(block), material_(material) {}
    std::optional<float> Float(int id) const;
    std::optional<engine::Color> Color(int id) const;
    std::optional<Vector4> Vector(int id) const;
    // A texture by handle, or by asset name through the texture library.
    TextureHandle Texture(int id) const;

    float FloatOr(int id, float fallback) const { return Float(id).value_or(fallback); }
    engine::Color ColorOr(int id, engine::Color fallback) const { return Color(id).value_or(fallback); }

private:
    const MaterialPropertyBlock* block_;
    const Material* material_;
};

class Programs {
public:
    // The program of a name as materials write it ("Sprite", "Bubble", ...), or none.
    static std::optional<ProgramId> Find(std::string_view name);
    static std::string_view NameOf(ProgramId id);
    // Runs the program over the renderer's triangles in place.
    static void Apply(ProgramId id, const PropertyLookup& values, Geometry& geometry);
};

}  // namespace render

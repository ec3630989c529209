/*
 * Turns a renderer's triangles into the ones that are drawn, by running one program's C++ code
 * over vertex colours, positions, texture coordinates and the texture handle. Programs::Apply
 * picks the branch; values reach it through PropertyLookup, which asks the property block, the
 * material and then the globals, and the branch supplies the default when none has one. Bubble and
 * saturation looks are baked into new textures, which two function-local caches keep between
 * calls. Fill and FtueMask rebuild the mesh from the quad's first four vertices. The work is done
 * in place and tints multiply, so a second run over the same geometry would tint it again.
 */
#include "platform/render/Program.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "platform/render/Material.hpp"
#include "platform/render/Shader.hpp"
#include "platform/render/ShaderGlobals.hpp"
#include "platform/render/Texture2D.hpp"
#include "platform/render/TextureLibrary.hpp"

namespace render {
namespace {

// The order must match the numeric values of ProgramId: Find casts an index here to the enum and
// NameOf indexes with the enum's value. A new program needs its name at the position of its
// number, and the array size raised with it.
constexpr std::array<std::string_view, 13> kNames{"Sprite",    "Unlit",   "Line",      "Particle",     "Text",
                                                  "Highlight", "Dimming", "Bubble",    "UiDefault",    "UiSaturation",
                                                  "Fill",      "UiBlendBackground",    "FtueMask"};

// Property names resolved to ids once, so that programs look values up by integer instead of by
// string on each draw.
struct Ids {
    int color = Shader::PropertyToID("_Color");
    int mainTex = Shader::PropertyToID("_MainTex");
    int tint = Shader::PropertyToID("_TintColor");
    int intensity = Shader::PropertyToID("_Intensity");
    int dimming = Shader::PropertyToID("_DimmingColor");
    int altColor = Shader::PropertyToID("_AltColor");
    int causticColor = Shader::PropertyToID("_CausticColor");
    int shadowColor = Shader::PropertyToID("_ShadowColor");
    int overlayTex = Shader::PropertyToID("_OverlayTex");
    int overlayOpacity = Shader::PropertyToID("_OverlayOpacity");
    int flip = Shader::PropertyToID("_Flip");
    int pushOrigin = Shader::PropertyToID("_PushOrigin");
    int animScale = Shader::PropertyToID("_AnimScale");
    int idleSpeed = Shader::PropertyToID("_RackIdleSpeed");
    int idleIntensity = Shader::PropertyToID("_RackIdleIntensity");
    int idleFrequency = Shader::PropertyToID("_RackIdleFrequency");
    int time = Shader::PropertyToID("_Time");
    int normalizedTime = Shader::PropertyToID("_NormalizedTime");
    int backgroundTex = Shader::PropertyToID("_BgTex");
    int center = Shader::PropertyToID("_Center");
};

// The function-local static puts off the PropertyToID calls until a program first runs, so they
// don't depend on the initialisation order of statics in other source files.
const Ids& Id() {
    static const Ids ids;
    return ids;
}

// Channels are multiplied without clamping, so a factor above 1, such as a Highlight intensity,
// can carry the result past 1.
engine::Color Multiply(engine::Color a, engine::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void Tint(Geometry& geometry, engine::Color tint) {
    for (Vertex& v : geometry.vertices) v.color = Multiply(v.color, tint);
}

// The texture the renderer already set wins; _MainTex only fills an empty slot. If the lookup
// finds nothing either, the handle stays null and the geometry is drawn with vertex colours alone.
void UseMainTexture(const PropertyLookup& values, Geometry& geometry) {
    if (!geometry.texture) geometry.texture = values.Texture(Id().mainTex);
}

// A picture with its saturation, value and whitening changed; kept per texture, revision and
// the three values in steps of 1/64.
TextureHandle Saturate(const TextureHandle& source, float saturation, float value, float white) {
    using Key = std::tuple<const Texture2D*, std::uint64_t, int, int, int>;
    // The key holds a raw pointer, and a new texture may get the address of a destroyed one. The
    // weak reference beside the result settles that: a hit counts only if it still locks to the
    // very source passed in. Being weak, it doesn't keep the source alive.
    static std::map<Key, std::pair<std::weak_ptr<const Texture2D>, TextureHandle>> cache;
    // Values that round to the same step share one picture, computed from the exact values of
    // whichever call came first. For example 0.5 and 0.505 both give step 32 (0.505 * 64 = 32.32),
    // which keeps a smooth fade from making a new texture for each tiny change.
    const auto step = [](float v) { return static_cast<int>(std::lround(v * 64.0f)); };
    const Key key{source.get(), source->Revision(), step(saturation), step(value), step(white)};
    if (const auto it = cache.find(key); it != cache.end() && it->second.first.lock() == source) return it->second.second;
    // The whole cache is dropped rather than its oldest entries. Geometry that already holds one
    // of these pictures keeps it alive through its own handle; later calls simply compute theirs
    // again.
    if (cache.size() > 256) cache.clear();
    auto out = std::make_shared<Texture2D>(source->Width(), source->Height());
    for (int y = 0; y < source->Height(); ++y) {
        for (int x = 0; x < source->Width(); ++x) {
            const engine::Color c = source->GetPixel(x, y);
            // The weighted brightness of the pixel; saturation moves each channel between this
            // grey (0) and its own value (1).
            const float grey = c.r * 0.299f + c.g * 0.587f + c.b * 0.114f;
            const auto channel = [&](float v) {
                // Saturation comes first, then value, then whitening, which closes part of the
                // remaining gap to 1. With v 0.8, grey 0.5, saturation 0.5, value 1 and white 0.2:
                // 0.5 + 0.3 * 0.5 = 0.65, then 0.65 + 0.35 * 0.2 = 0.72.
                const float saturated = (grey + (v - grey) * saturation) * value;
                return std::clamp(saturated + (1.0f - saturated) * white, 0.0f, 1.0f);
            };
            out->SetPixel(x, y, {channel(c.r), channel(c.g), channel(c.b), c.a});
        }
    }
    // Assignment rather than emplace, because a stale entry under the same key, whose source is
    // gone, has to be replaced.
    cache[key] = {source, out};
    return out;
}

// The bubble's picture: its four layer masks (red base, green alternative, blue caustic, alpha
// shadow) tinted by their colours and laid over one another, then the overlay at its opacity.
// Pictures are kept per texture and value set, since a board shows few distinct bubbles.
TextureHandle ComposeBubble(const TextureHandle& masks, const std::array<engine::Color, 4>& colors,
                            const TextureHandle& overlay, float overlayOpacity) {
    using Key = std::tuple<const Texture2D*, std::array<float, 16>, const Texture2D*, float>;
    static std::map<Key, TextureHandle> cache;
    // The four colours are flattened into plain floats because std::array of float has the
    // ordering that a std::map key needs. They are compared exactly, without the rounding that
    // Saturate uses.
    std::array<float, 16> channels{};
    for (int i = 0; i < 4; ++i) {
        channels[i * 4] = colors[i].r;
        channels[i * 4 + 1] = colors[i].g;
        channels[i * 4 + 2] = colors[i].b;
        channels[i * 4 + 3] = colors[i].a;
    }
    const Key key{masks.get(), channels, overlay.get(), overlayOpacity};
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    if (cache.size() > 512) cache.clear();
    auto out = std::make_shared<Texture2D>(masks->Width(), masks->Height());
    for (int y = 0; y < masks->Height(); ++y) {
        for (int x = 0; x < masks->Width(); ++x) {
            const engine::Color m = masks->GetPixel(x, y);
            const std::array<float, 4> weight{m.r, m.g, m.b, m.a};
            engine::Color c{0.0f, 0.0f, 0.0f, 0.0f};
            // Shadow first, then base, alternative and caustic over it ("over" compositing).
            for (int layer : {3, 0, 1, 2}) {
                // The mask channel says how much of the layer covers this pixel and the colour's
                // alpha scales it. Coverage builds up layer by layer: two layers at 0.5 leave an
                // alpha of 0.5 + 0.5 * 0.5 = 0.75.
                const float a = weight[layer] * colors[layer].a;
                c.r = colors[layer].r * a + c.r * (1.0f - a);
                c.g = colors[layer].g * a + c.g * (1.0f - a);
                c.b = colors[layer].b * a + c.b * (1.0f - a);
                c.a = a + c.a * (1.0f - a);
            }
            if (overlay && overlayOpacity > 0.0f) {
                // The overlay may differ in size from the masks, so the pixel is scaled in
                // integers to the nearest lower one: column 10 of a 64 wide mask reads column 20
                // of a 128 wide overlay.
                const engine::Color o = overlay->GetPixel(x * overlay->Width() / masks->Width(),
                                                          y * overlay->Height() / masks->Height());
                // Multiplying by the coverage so far keeps the overlay inside the bubble's shape:
                // where c.a is 0 it adds nothing. The alpha itself is left as it was, so the
                // overlay changes colour but not the outline.
                const float a = o.a * overlayOpacity * c.a;
                c.r = o.r * a + c.r * (1.0f - a);
                c.g = o.g * a + c.g * (1.0f - a);
                c.b = o.b * a + c.b * (1.0f - a);
            }
            out->SetPixel(x, y, c);
        }
    }
    cache.emplace(key, out);
    return out;
}

// Works in three steps: bake the look into a texture, mirror it if asked, then shift the whole
// mesh. The geometry's own texture serves as the masks when there is one, else _MainTex.
void Bubble(const PropertyLookup& values, Geometry& geometry) {
    const Ids& id = Id();
    const TextureHandle masks = geometry.texture ? geometry.texture : values.Texture(id.mainTex);
    const std::array<engine::Color, 4> colors{values.ColorOr(id.color, engine::Color::White()),
                                              values.ColorOr(id.altColor, engine::Color::Clear()),
                                              values.ColorOr(id.causticColor, engine::Color::Clear()),
                                              values.ColorOr(id.shadowColor, engine::Color::Clear())};
    if (masks) {
        // The layer colours end up in the picture, so the vertex colours are not tinted here; only
        // the branch without masks tints them, with the base colour.
        geometry.texture = ComposeBubble(masks, colors, values.Texture(id.overlayTex), values.FloatOr(id.overlayOpacity, 0.0f));
    } else {
        Tint(geometry, colors[0]);
    }
    if (values.FloatOr(id.flip, 0.0f) > 0.5f) {
        // Mirrors the picture left to right by reflecting u about 0.5, so 0.2 becomes 0.8; the
        // positions don't change.
        for (Vertex& v : geometry.vertices) v.uv.x = 1.0f - v.uv.x;
    }
    const float scale = values.FloatOr(id.animScale, 0.0f);
    // The scale multiplies both movements, so at 0, which is also the default, there is nothing to
    // move. The test for vertices guards the division by their count below.
    if (scale == 0.0f || geometry.vertices.empty()) return;
    // The radial push moves the bubble away from the origin, the idle wobble sways it in y; both
    // move the whole bubble by the offset of its centre.
    engine::Vector3 centre;
    for (const Vertex& v : geometry.vertices) centre = centre + v.position;
    centre = centre * (1.0f / static_cast<float>(geometry.vertices.size()));
    engine::Vector3 offset;
    if (const auto origin = values.Vector(id.pushOrigin)) {
        const engine::Vector3 away{centre.x - origin->x, centre.y - origin->y, 0.0f};
        const float distance = away.Magnitude();
        // The division by distance makes the direction a unit vector, and w / (1 + distance) is
        // the length of the push, which fades with distance: with w = 2 a bubble 3 units away
        // moves 2 / 4 = 0.5 units. A centre practically on the origin has no direction and would
        // divide by zero, so it isn't pushed.
        if (distance > 1e-4f) offset = offset + away * (origin->w / (1.0f + distance) / distance);
    }
    const float t = values.Vector(id.time).value_or(Vector4{}).y;
    // The centre's x shifts the phase, so bubbles side by side sway out of step when the frequency
    // isn't 0. It is the centre before the push, and without a _Time value t is 0, which leaves
    // the sway standing still.
    offset.y += std::sin(t * values.FloatOr(id.idleSpeed, 0.0f) + centre.x * values.FloatOr(id.idleFrequency, 0.0f)) *
                values.FloatOr(id.idleIntensity, 0.0f);
    offset = offset * scale;
    for (Vertex& v : geometry.vertices) v.position = v.position + offset;
}

}  // namespace

// Both triangles share the diagonal from corner 0 to corner 2. Indices are offset by the vertices
// already present, so quads can be appended one after another: with four vertices there, the new
// indices are 4, 5, 6, 4, 6, 7.
void Geometry::AddQuad(const engine::Vector3 corners[4], engine::Color color, engine::Vector2 uvMin,
                       engine::Vector2 uvMax) {
    const int base = static_cast<int>(vertices.size());
    vertices.push_back({corners[0], color, {uvMin.x, uvMin.y}});
    vertices.push_back({corners[1], color, {uvMax.x, uvMin.y}});
    vertices.push_back({corners[2], color, {uvMax.x, uvMax.y}});
    vertices.push_back({corners[3], color, {uvMin.x, uvMax.y}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

namespace {
// The block's value, else the material's, else the global one.
template <class Get, class Global>
auto Resolve(const MaterialPropertyBlock* block, const Material* material, Get get, Global global) {
    if (block != nullptr) {
        // What counts is whether a value is present, not what it is: a 0 set on the block still
        // hides the material's value.
        if (auto v = get(*block)) return v;
    }
    if (material != nullptr) {
        if (auto v = get(material->Values())) return v;
    }
    return global();
}
// The point of the quad at (u, v) of its own square (0..1 each way), mixed from its four corners.
Vertex QuadPoint(const Vertex corners[4], float u, float v) {
    // Bilinear mix: first along the lower and the upper edge by u, then between the two by v. The
    // arguments must come in the quad's corner order, lower left, lower right, upper right, upper
    // left; at (0.5, 0.5) each corner counts a quarter.
    const auto mix = [u, v](auto ll, auto lr, auto ur, auto ul) {
        return (ll * (1.0f - u) + lr * u) * (1.0f - v) + (ul * (1.0f - u) + ur * u) * v;
    };
    Vertex out;
    out.position = mix(corners[0].position, corners[1].position, corners[2].position, corners[3].position);
    out.uv = mix(corners[0].uv, corners[1].uv, corners[2].uv, corners[3].uv);
    const auto channel = [&](float engine::Color::*c) {
        return mix(corners[0].color.*c, corners[1].color.*c, corners[2].color.*c, corners[3].color.*c);
    };
    out.color = {channel(&engine::Color::r), channel(&engine::Color::g), channel(&engine::Color::b), channel(&engine::Color::a)};
    return out;
}

// Tint and texture are applied before the mesh is cut, so the corners copied below carry the final
// colour into the new vertices. A full clock, or geometry with fewer than four vertices, leaves
// with its mesh untouched.
void Fill(const PropertyLookup& values, Geometry& geometry) {
    Tint(geometry, values.ColorOr(Id().color, engine::Color::White()));
    UseMainTexture(values, geometry);
    const float fill = std::clamp(values.FloatOr(Id().normalizedTime, 1.0f), 0.0f, 1.0f);
    if (fill >= 1.0f || geometry.vertices.size() < 4) return;
    const Vertex corners[4] = {geometry.vertices[0], geometry.vertices[1], geometry.vertices[2], geometry.vertices[3]};
    geometry.vertices.clear();
    geometry.indices.clear();
    // The mesh has been emptied by now, so a fill of 0 or less draws nothing.
    if (fill <= 0.0f) return;
    // A fan about the middle: from 12 o'clock clockwise, a point on the square's edge every 15
    // degrees at most, the last one exactly where the hand stands.
    constexpr float HalfPi = 1.57079633f, TwoPi = 6.28318531f;
    const float sweep = TwoPi * fill;
    // One step per started 15 degrees, shared out evenly over the sweep: a fill of 0.3 sweeps 108
    // degrees, 108 / 15 = 7.2 rounds up to 8 steps of 13.5 degrees each. At least one step is
    // made, so that a tiny fill still has a triangle.
    const int steps = std::max(1, static_cast<int>(std::ceil(sweep / (TwoPi / 24.0f))));
    geometry.vertices.push_back(QuadPoint(corners, 0.5f, 0.5f));
    for (int i = 0; i <= steps; ++i) {
        const float angle = HalfPi - sweep * static_cast<float>(i) / static_cast<float>(steps);
        const float dx = std::cos(angle), dy = std::sin(angle);
        // Stretches the unit direction until its larger component is 0.5, which puts the point on
        // the square's edge. At 12 o'clock that gives (0.5, 1); at 45 degrees both components are
        // about 0.707, the reach is about 0.707, and the point is the corner (1, 1).
        const float reach = 0.5f / std::max(std::abs(dx), std::abs(dy));
        geometry.vertices.push_back(QuadPoint(corners, 0.5f + dx * reach, 0.5f + dy * reach));
        // The first edge point only opens the fan; from the second on, each closes a triangle with
        // its predecessor and the middle, which is vertex 0.
        if (i == 0) continue;
        const int at = static_cast<int>(geometry.vertices.size()) - 1;
        geometry.indices.insert(geometry.indices.end(), {0, at - 1, at});
    }
}

// Replaces the quad by a ring of bands between the hole and the quad's edge, or by the plain
// shaded quad when there is no hole to cut. Geometry with fewer than four vertices is left as it
// came.
void FtueMask(const PropertyLookup& values, Geometry& geometry) {
    if (geometry.vertices.size() < 4) return;
    Vertex corners[4] = {geometry.vertices[0], geometry.vertices[1], geometry.vertices[2], geometry.vertices[3]};
    // The radius travels in the vertex colour's alpha, so it must be read before the corners are
    // overwritten with the shade just below.
    const float radius = std::max(0.0f, corners[0].color.a);
    const engine::Color shade = values.ColorOr(Id().color, engine::Color::White());
    for (Vertex& corner : corners) corner.color = shade;
    geometry.vertices.clear();
    geometry.indices.clear();
    geometry.texture.reset();
    const Vector4 centre = values.Vector(Id().center).value_or(Vector4{0.5f, 0.5f, 0.0f, 0.0f});
    const float cx = centre.x, cy = centre.y;
    const float width = (corners[1].position - corners[0].position).Magnitude();
    const float height = (corners[3].position - corners[0].position).Magnitude();
    // Besides the cases without a hole, this keeps the maths below valid: the width is a divisor,
    // and a centre strictly inside the quad has a positive distance to each side.
    if (radius <= 0.0f || width <= 0.0f || height <= 0.0f || cx <= 0.0f || cx >= 1.0f || cy <= 0.0f || cy >= 1.0f) {
        geometry.vertices.assign(corners, corners + 4);
        geometry.indices = {0, 1, 2, 0, 2, 3};
        return;
    }
    // On the quad's own square the hole is an ellipse: radius × height / width across, radius up.
    const float ru = radius * height / width, rv = radius;
    // Each of the 64 rays from the centre meets the hole's edge and the quad's edge; the band
    // between two rays is drawn from the hole out to the edge, with the quad's corner when the
    // band holds one. Where the hole reaches past the edge the band is empty.
    constexpr int Segments = 64;
    constexpr float TwoPi = 6.28318531f;
    // Finds how many times (dx, dy) fits between the centre and the first side of the square it
    // meets, as the smallest of the distances to the sides it heads for. From 0.5 with dx = 0.25
    // and dy = 0 the result is 2. Components near zero are skipped, since they run parallel to
    // that pair of sides and would divide by almost nothing.
    const auto edgeDistance = [cx, cy](float dx, float dy) {
        float t = 1e9f;
        if (dx > 1e-7f) t = std::min(t, (1.0f - cx) / dx);
        if (dx < -1e-7f) t = std::min(t, -cx / dx);
        if (dy > 1e-7f) t = std::min(t, (1.0f - cy) / dy);
        if (dy < -1e-7f) t = std::min(t, -cy / dy);
        return t;
    };
    const auto point = [&](float u, float v) {
        geometry.vertices.push_back(QuadPoint(corners, u, v));
        return static_cast<int>(geometry.vertices.size()) - 1;
    };
    // The quad's corners in turn (counter-clockwise from the lower left) and their angles seen
    // from the centre, in [0, 2 pi).
    const float cornerU[4] = {0.0f, 1.0f, 1.0f, 0.0f}, cornerV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float cornerAngle[4];
    for (int k = 0; k < 4; ++k) {
        float a = std::atan2(cornerV[k] - cy, cornerU[k] - cx);
        // atan2 answers in -pi..pi; the negative half is moved up a turn so that the angles can be
        // compared with the rays, which run from 0 upwards.
        cornerAngle[k] = a < 0.0f ? a + TwoPi : a;
    }
    int previousHole = -1, previousEdge = -1;
    for (int i = 0; i <= Segments; ++i) {
        // The last pass wraps round to angle 0, so it computes exactly the same points as the
        // first and the ring closes without a seam.
        const float angle = TwoPi * static_cast<float>(i % Segments) / static_cast<float>(Segments);
        const float dx = std::cos(angle) * ru, dy = std::sin(angle) * rv;
        const float edge = edgeDistance(dx, dy);  // in units of the ray to the hole's edge
        // A value of 1 is the hole's own edge. Where the quad ends sooner, the hole point is
        // pulled back onto the quad's edge and coincides with the edge point, so the band there
        // has no area.
        const float hole = std::min(1.0f, edge);
        const int holeAt = point(cx + dx * hole, cy + dy * hole);
        const int edgeAt = point(cx + dx * edge, cy + dy * edge);
        if (i > 0) {
            const float from = TwoPi * static_cast<float>(i - 1) / static_cast<float>(Segments);
            const float to = TwoPi * static_cast<float>(i) / static_cast<float>(Segments);
            // The outer end of the band so far: it starts at the previous ray's edge point and
            // moves on to the quad's corner if one lies in between. Without that extra triangle
            // the straight line between the two edge points would cut the corner off.
            int outer = previousEdge;
            for (int k = 0; k < 4; ++k) {
                // The quad's corner seen between the two rays (a ray's angle on the square differs
                // from its angle on the ellipse only in scale, so compare on the square).
                const float a0 = std::atan2(std::sin(from) * rv, std::cos(from) * ru);
                float a1 = std::atan2(std::sin(to) * rv, std::cos(to) * ru);
                float lo = a0 < 0.0f ? a0 + TwoPi : a0;
                float hi = a1 < 0.0f ? a1 + TwoPi : a1;
                // The closing ray points along angle 0 again, so atan2 would give an upper limit
                // near 0 and the last band could hold no corner. It is set to a full turn instead.
                if (i == Segments) hi = TwoPi;
                // The interval is open below and closed above, so a corner lying exactly on a ray
                // belongs to one band, not two. As 64 is a multiple of 4, rays fall on the axes,
                // and each quadrant round the centre holds one corner; rounding aside, a band
                // therefore meets at most one.
                if (cornerAngle[k] > lo && cornerAngle[k] <= hi) {
                    const int cornerAt = point(cornerU[k], cornerV[k]);
                    geometry.indices.insert(geometry.indices.end(), {previousHole, outer, cornerAt});
                    outer = cornerAt;
                }
            }
            // The rest of the band as two triangles, running from the previous hole point to the
            // outer end, the new edge point and the new hole point.
            geometry.indices.insert(geometry.indices.end(), {previousHole, outer, edgeAt});
            geometry.indices.insert(geometry.indices.end(), {previousHole, edgeAt, holeAt});
        }
        previousHole = holeAt;
        previousEdge = edgeAt;
    }
}

}  // namespace

// Empty only when the block, the material and the globals all lack the value; it is then that
// FloatOr falls back to the program's default. Colour and vector lookups take the same path
// through Resolve.
std::optional<float> PropertyLookup::Float(int id) const {
    return Resolve(
        block_, material_, [id](const MaterialPropertyBlock& b) { return b.GetFloat(id); },
        [id] { return ShaderGlobals::GetGlobalFloat(id); });
}

std::optional<engine::Color> PropertyLookup::Color(int id) const {
    return Resolve(
        block_, material_, [id](const MaterialPropertyBlock& b) { return b.GetColor(id); },
        [id] { return ShaderGlobals::GetGlobalColor(id); });
}

std::optional<Vector4> PropertyLookup::Vector(int id) const {
    return Resolve(
        block_, material_, [id](const MaterialPropertyBlock& b) { return b.GetVector(id); },
        [id] { return ShaderGlobals::GetGlobalVector(id); });
}

// Walks the sources in the same order as Resolve, but each of the first two can hold a texture in
// two forms, and a handle goes before a name. The first form found ends the search: a name is
// answered with whatever the library returns for it, without trying the next source.
TextureHandle PropertyLookup::Texture(int id) const {
    for (const MaterialPropertyBlock* values : {block_, material_ != nullptr ? &material_->Values() : nullptr}) {
        if (values == nullptr) continue;
        if (auto handle = values->GetTextureHandle(id)) return *handle;
        if (auto name = values->GetTexture(id)) return TextureLibrary::Texture(*name);
    }
    if (auto name = ShaderGlobals::GetGlobalTexture(id)) return TextureLibrary::Texture(*name);
    return nullptr;
}

// An exact, case-sensitive match; an unknown name gives an empty result, so the caller has to
// choose what to do then.
std::optional<ProgramId> Programs::Find(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<ProgramId>(i);
    }
    return std::nullopt;
}

// at() checks the range, so an id outside the table throws std::out_of_range instead of reading
// past it.
std::string_view Programs::NameOf(ProgramId id) { return kNames.at(static_cast<std::size_t>(id)); }

void Programs::Apply(ProgramId program, const PropertyLookup& values, Geometry& geometry) {
    const Ids& id = Id();
    switch (program) {
        case ProgramId::Sprite:
        case ProgramId::Line:
        case ProgramId::Text:
        case ProgramId::UiDefault:
            Tint(geometry, values.ColorOr(id.color, engine::Color::White()));
            UseMainTexture(values, geometry);
            break;
        case ProgramId::Unlit: {
            const engine::Color color = values.ColorOr(id.color, engine::Color::White());
            // Replaces the vertex colours instead of multiplying them, so whatever the renderer
            // put there, its alpha included, is lost.
            for (Vertex& v : geometry.vertices) v.color = color;
            UseMainTexture(values, geometry);
            break;
        }
        case ProgramId::Particle:
            Tint(geometry, values.ColorOr(id.tint, engine::Color::White()));
            UseMainTexture(values, geometry);
            break;
        case ProgramId::Highlight: {
            engine::Color color = values.ColorOr(id.color, engine::Color::White());
            const float intensity = values.FloatOr(id.intensity, 1.0f);
            // The intensity scales red, green and blue but not alpha, so a highlight gets brighter
            // without becoming more opaque.
            color = {color.r * intensity, color.g * intensity, color.b * intensity, color.a};
            Tint(geometry, color);
            UseMainTexture(values, geometry);
            break;
        }
        case ProgramId::Dimming: {
            const engine::Color dim = values.ColorOr(id.dimming, engine::Color::White());
            // Each vertex gets the flat dimming colour at full alpha, whatever alpha the property
            // carries, and with the texture dropped the shape is drawn as one solid colour.
            for (Vertex& v : geometry.vertices) v.color = {dim.r, dim.g, dim.b, 1.0f};
            geometry.texture.reset();
            break;
        }
        case ProgramId::UiBlendBackground:
            Tint(geometry, values.ColorOr(id.color, engine::Color::White()));
            // Must come before UseMainTexture, which fills only an empty slot: the still replaces
            // the graphic's own texture, and without one the usual choice between own texture and
            // _MainTex applies.
            if (TextureHandle still = values.Texture(id.backgroundTex)) geometry.texture = std::move(still);
            UseMainTexture(values, geometry);
            break;
        case ProgramId::Bubble:
            Bubble(values, geometry);
            break;
        case ProgramId::Fill:
            Fill(values, geometry);
            break;
        case ProgramId::FtueMask:
            FtueMask(values, geometry);
            break;
        case ProgramId::UiSaturation: {
            // The texture has to be settled first, because the choice below between baking a
            // picture and computing a flat colour depends on it.
            UseMainTexture(values, geometry);
            if (geometry.vertices.empty()) break;
            // The graphic's colour carries the parameters; one value set per graphic.
            const engine::Color p = geometry.vertices.front().color;
            if (geometry.texture) {
                geometry.texture = Saturate(geometry.texture, p.r, p.g * 2.0f, p.b);
                // The colour was carrying parameters, not a tint, so it is reset to white once
                // they are baked in; otherwise it would colour the result. Only alpha keeps its
                // meaning, per vertex, as the fade.
                for (Vertex& v : geometry.vertices) v.color = {1.0f, 1.0f, 1.0f, v.color.a};
            } else {
                // The same formula as in Saturate applied to plain white, whose grey is also 1, so
                // the saturation drops out. With green 0.4 and blue 0.5 the value is 0.8 and the
                // result 0.8 + 0.2 * 0.5 = 0.9.
                const float c = std::clamp(p.g * 2.0f + (1.0f - p.g * 2.0f) * p.b, 0.0f, 1.0f);
                for (Vertex& v : geometry.vertices) v.color = {c, c, c, v.color.a};
            }
            break;
        }
    }
}

}  // namespace render

/*
 * Turns a JSON recipe into textures and flat quad meshes, and lays drawn images out on one contact
 * sheet. DrawRecipe hands the list entries to DrawImage or DrawMesh. An image is drawn layer by
 * layer into a Canvas of premultiplied colours, where a Shape decides how much of a pixel is
 * covered and a Fill gives its colour; ToTexture then converts to straight alpha. Recipe objects
 * are read through Fields, which refuses fields nobody read, so its Finish has to come after the
 * last read. Refused input is reported as a RecipeError that says where it stands.
 */
#include "tools/artgen/draw/ArtRecipe.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <numbers>
#include <set>

#include "foundation/assets/AssetBundleEnum.hpp"
#include "foundation/assets/AssetName.hpp"

namespace artgen {
namespace {

using nlohmann::json;

// Limits the height of an image and the width of its whole strip. The message in DrawImage spells
// the number out, so the two have to change together.
constexpr int kMaxSide = 4096;
constexpr int kMaxFrames = 64;
// The cost grows with the square: 8 means up to 64 inside tests for one pixel of one layer.
constexpr int kMaxSupersample = 8;

// For positions the unit is a pixel of one frame, with x to the right and y downwards; it also
// carries pairs such as radii, scale and size.
struct Vec {
    double x = 0.0;
    double y = 0.0;
};

// Premultiplied linear-blend colour (channels 0..1).
struct Rgba {
    double r = 0.0, g = 0.0, b = 0.0, a = 0.0;
};

// Blends from p at t = 0 to q at t = 1. Working on premultiplied values keeps a fade to
// transparent from turning dark: opaque red to #00000000 at 0.5 gives (0.5, 0, 0, 0.5), which is
// still pure red at half alpha.
Rgba Mix(const Rgba& p, const Rgba& q, double t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

// Being noreturn, it can stand at the end of functions that return a value, as in NumberAt and
// ReadShape.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw RecipeError(where + ": " + what); }

// Reads the fields of one recipe object: every field read is remembered, so one that no reader
// asked for (a misspelling) is refused by Finish.
class Fields {
public:
    // Keeps a reference to the object, not a copy, so the JSON must outlive the reader. The time t
    // is the frame's place in the animation, 0 to 1, and is passed on to nested readers.
    Fields(const json& object, std::string path, double t) : object_(object), path_(std::move(path)), t_(t) {
        if (!object_.is_object()) Fail(path_, "expected an object");
    }

    std::string Path(const std::string& field) const { return path_ + "." + field; }
    // Looking is not reading: a field that was merely tested with Has is still refused by Finish.
    bool Has(const std::string& field) const { return object_.contains(field); }
    double Time() const { return t_; }

    // The one place that marks a field as read; the typed readers go through it. The result refers
    // into the recipe itself.
    const json& Raw(const std::string& field) {
        seen_.insert(field);
        if (!object_.contains(field)) Fail(Path(field), "missing");
        return object_.at(field);
    }

    double Number(const std::string& field) { return NumberAt(Raw(field), Path(field)); }
    // The fallback stands in for an absent field. A field that is present with a wrong type still
    // fails.
    double Number(const std::string& field, double fallback) { return Has(field) ? Number(field) : fallback; }
    double Positive(const std::string& field) {
        const double value = Number(field);
        // Written as a negated comparison so that NaN is refused too.
        if (!(value > 0.0)) Fail(Path(field), "must be greater than 0");
        return value;
    }
    // Both limits are included. The value is read with 64 bits and compared before the cast, so a
    // large number is refused instead of being cut to int. A from/to object is not accepted, so
    // whole numbers cannot change between frames.
    int Integer(const std::string& field, int low, int high) {
        const json& value = Raw(field);
        if (!value.is_number_integer()) Fail(Path(field), "expected a whole number");
        const auto n = value.get<std::int64_t>();
        if (n < low || n > high) Fail(Path(field), "must be from " + std::to_string(low) + " to " + std::to_string(high));
        return static_cast<int>(n);
    }
    int Integer(const std::string& field, int low, int high, int fallback) {
        return Has(field) ? Integer(field, low, high) : fallback;
    }
    bool Bool(const std::string& field, bool fallback) {
        if (!Has(field)) return fallback;
        const json& value = Raw(field);
        if (!value.is_boolean()) Fail(Path(field), "expected true or false");
        return value.get<bool>();
    }
    std::string Text(const std::string& field) {
        const json& value = Raw(field);
        if (!value.is_string()) Fail(Path(field), "expected a text");
        return value.get<std::string>();
    }
    std::string Text(const std::string& field, const std::string& fallback) { return Has(field) ? Text(field) : fallback; }
    Vec Point(const std::string& field) { return PointAt(Raw(field), Path(field)); }
    std::vector<Vec> Points(const std::string& field, std::size_t minimum) {
        const json& value = Raw(field);
        if (!value.is_array() || value.size() < minimum) {
            Fail(Path(field), "expected a list of at least " + std::to_string(minimum) + " points");
        }
        std::vector<Vec> points;
        for (std::size_t i = 0; i < value.size(); ++i) {
            points.push_back(PointAt(value[i], Path(field) + "[" + std::to_string(i) + "]"));
        }
        return points;
    }
    Rgba Colour(const std::string& field) { return ColourAt(Raw(field), Path(field)); }

    // Resolves a plain number or a from/to pair at this reader's time: from 10 to 20 at t = 0.5
    // gives 15. The size check refuses extra keys in the pair, which Finish would not see because
    // it looks at its own object alone.
    double NumberAt(const json& value, const std::string& where) const {
        if (value.is_number()) return value.get<double>();
        if (value.is_object() && value.size() == 2 && value.contains("from") && value.contains("to") &&
            value.at("from").is_number() && value.at("to").is_number()) {
            const double from = value.at("from").get<double>();
            return from + (value.at("to").get<double>() - from) * t_;
        }
        Fail(where, "expected a number or {\"from\": number, \"to\": number}");
    }
    // The coordinates are resolved one by one, so a point may move along x while y stays a plain
    // number.
    Vec PointAt(const json& value, const std::string& where) const {
        if (!value.is_array() || value.size() != 2) Fail(where, "expected [x, y]");
        return {NumberAt(value[0], where + "[0]"), NumberAt(value[1], where + "[1]")};
    }
    static Rgba ColourAt(const json& value, const std::string& where) {
        if (!value.is_string()) Fail(where, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        const std::string text = value.get<std::string>();
        // The length is tested first, so text[0] is not read from an empty text. The digit test is
        // what lets the conversion below rely on getting hexadecimal.
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#' ||
            !std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
            Fail(where, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", not \"" + text + "\"");
        }
        // Reads two digits as 0 to 1: "80" is 128 / 255, about 0.502. With "#ff000080" the alpha
        // is 0.502 and the premultiplied red is 1.0 * 0.502.
        const auto channel = [&](std::size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16) / 255.0; };
        const double a = text.size() == 9 ? channel(7) : 1.0;
        return {channel(1) * a, channel(3) * a, channel(5) * a, a};
    }

    // Checks the keys of this object alone; a nested object needs a reader and a Finish of its
    // own.
    void Finish() const {
        for (const auto& [key, value] : object_.items()) {
            if (!seen_.contains(key)) Fail(path_, "unknown field \"" + key + "\"");
        }
    }

private:
    const json& object_;
    std::string path_;
    double t_;
    std::set<std::string> seen_;
};

// ---- fills ---------------------------------------------------------------------------------

struct Stop {
    double at;
    Rgba colour;
};

// Positions must lie in 0 to 1 and may repeat, which gives a hard edge. A position can be a
// from/to pair, so the order is checked for the values of the current frame.
std::vector<Stop> ReadStops(Fields& fields) {
    const json& value = fields.Raw("stops");
    const std::string where = fields.Path("stops");
    if (!value.is_array() || value.size() < 2) Fail(where, "expected at least two stops [position, colour]");
    std::vector<Stop> stops;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        if (!value[i].is_array() || value[i].size() != 2) Fail(at, "expected [position, colour]");
        const double position = fields.NumberAt(value[i][0], at + "[0]");
        if (position < 0.0 || position > 1.0) Fail(at + "[0]", "must be from 0 to 1");
        if (!stops.empty() && position < stops.back().at) Fail(at + "[0]", "stops must not go backwards");
        stops.push_back({position, Fields::ColourAt(value[i][1], at + "[1]")});
    }
    return stops;
}

// Needs at least one stop, which ReadStops guarantees. Positions before the first or after the
// last stop take the end colours. With red at 0 and 0.5 and blue at 0.5 and 1, t = 0.5 is still
// red and anything above it is blue.
Rgba Sample(const std::vector<Stop>& stops, double t) {
    if (t <= stops.front().at) return stops.front().colour;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            const double span = stops[i].at - stops[i - 1].at;
            return span <= 0.0 ? stops[i].colour : Mix(stops[i - 1].colour, stops[i].colour, (t - stops[i - 1].at) / span);
        }
    }
    return stops.back().colour;
}

// Integer hash of a lattice point: the same seed and point give the same value everywhere.
double LatticeValue(std::uint32_t seed, std::int32_t x, std::int32_t y) {
    // Unsigned arithmetic wraps by definition, so overflow here is intended and negative
    // coordinates have a fixed value after the cast.
    std::uint32_t h = seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(x) * 0x85EBCA77u ^
                      static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // Takes the low 24 bits and divides by their largest value, so both 0 and 1 can occur.
    return (h & 0xFFFFFFu) / double(0xFFFFFF);
}

// Smoothly interpolated value noise, 0..1, summed over octaves of halving size.
double ValueNoise(std::uint32_t seed, double x, double y, double cell, int octaves) {
    double sum = 0.0, weight = 1.0, total = 0.0;
    for (int o = 0; o < octaves; ++o) {
        const double u = x / cell, v = y / cell;
        // floor, not a cast, finds the lattice cell: -0.5 has to fall into cell -1, while a cast
        // would give 0 and fold the noise around the axes.
        const double fx = std::floor(u), fy = std::floor(v);
        const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
        // The curve 3s² - 2s³ is flat at both ends, so no creases show at the cell borders. A
        // fraction of 0.25 becomes 0.0625 * 2.5 = 0.15625.
        const double sx = (u - fx) * (u - fx) * (3.0 - 2.0 * (u - fx));
        const double sy = (v - fy) * (v - fy) * (3.0 - 2.0 * (v - fy));
        // Another seed for each octave keeps the finer layers from repeating the coarse pattern.
        const std::uint32_t s = seed + static_cast<std::uint32_t>(o) * 1013u;
        const double top = LatticeValue(s, ix, iy) + (LatticeValue(s, ix + 1, iy) - LatticeValue(s, ix, iy)) * sx;
        const double bottom =
            LatticeValue(s, ix, iy + 1) + (LatticeValue(s, ix + 1, iy + 1) - LatticeValue(s, ix, iy + 1)) * sx;
        sum += (top + (bottom - top) * sy) * weight;
        total += weight;
        weight *= 0.5;
        cell *= 0.5;
    }
    // Dividing by the summed weights brings the result back to 0..1: three octaves weigh 1 + 0.5 +
    // 0.25 = 1.75.
    return sum / total;
}

using Fill = std::function<Rgba(Vec)>;

// Reads and checks the fill once and returns a function with its values captured by copy, so the
// pixel loop does not touch the JSON. It holds for the layer's current time and is built anew for
// the next frame.
Fill ReadFill(Fields& layer) {
    Fields fill(layer.Raw("fill"), layer.Path("fill"), layer.Time());
    Fill result;
    // Counts the kinds that are present. Each one found is read in full, so a mistake inside it is
    // reported before the complaint about having more than one.
    int kinds = 0;
    if (fill.Has("color")) {
        ++kinds;
        const Rgba colour = fill.Colour("color");
        result = [colour](Vec) { return colour; };
    }
    if (fill.Has("linear")) {
        ++kinds;
        Fields linear(fill.Raw("linear"), fill.Path("linear"), fill.Time());
        const Vec from = linear.Point("from"), to = linear.Point("to");
        const auto stops = ReadStops(linear);
        linear.Finish();
        const double dx = to.x - from.x, dy = to.y - from.y, length2 = dx * dx + dy * dy;
        if (length2 <= 0.0) Fail(fill.Path("linear.to"), "must differ from \"from\"");
        // Projects the point on the line from "from" to "to": with (0, 0) and (100, 0) the point
        // (25, 40) gives 2500 / 10000 = 0.25. The check above keeps the divisor from being 0.
        result = [=](Vec p) { return Sample(stops, ((p.x - from.x) * dx + (p.y - from.y) * dy) / length2); };
    }
    if (fill.Has("radial")) {
        ++kinds;
        Fields radial(fill.Raw("radial"), fill.Path("radial"), fill.Time());
        const Vec centre = radial.Point("center");
        const double radius = radial.Positive("radius");
        // Stretches the gradient along the axes: radius 10 with scale [2, 1] reaches the last stop
        // 20 pixels to the side but 10 pixels up or down.
        const Vec scale = radial.Has("scale") ? radial.Point("scale") : Vec{1.0, 1.0};
        if (!(scale.x > 0.0 && scale.y > 0.0)) Fail(radial.Path("scale"), "must be greater than 0");
        const auto stops = ReadStops(radial);
        radial.Finish();
        result = [=](Vec p) {
            const double x = (p.x - centre.x) / scale.x, y = (p.y - centre.y) / scale.y;
            return Sample(stops, std::sqrt(x * x + y * y) / radius);
        };
    }
    if (fill.Has("noise")) {
        ++kinds;
        Fields noise(fill.Raw("noise"), fill.Path("noise"), fill.Time());
        const auto seed = static_cast<std::uint32_t>(noise.Integer("seed", 0, 0x7FFFFFFF));
        const double cell = noise.Positive("cell");
        const int octaves = noise.Integer("octaves", 1, 8, 1);
        const auto stops = ReadStops(noise);
        noise.Finish();
        result = [=](Vec p) { return Sample(stops, ValueNoise(seed, p.x, p.y, cell, octaves)); };
    }
    // Comes before the count, so a misspelt kind is reported as an unknown field; an empty fill
    // passes here and fails on the next line.
    fill.Finish();
    if (kinds != 1) Fail(layer.Path("fill"), "needs exactly one of \"color\", \"linear\", \"radial\", \"noise\"");
    return result;
}

// ---- shapes --------------------------------------------------------------------------------

struct Box {
    // Limits the pixels DrawLayer visits. It may be larger than the shape, but a box that is too
    // small would cut the shape off.
    double x0, y0, x1, y1;
};

struct Shape {
    std::function<bool(Vec)> inside;
    Box bounds;
    bool covers = false;  // covers every pixel of the frame: no edge to sample
};

// Squared distance from p to the segment, which saves the callers a root. Clamping t to the ends
// gives strokes round caps: for (0, 0) to (10, 0) and the point (13, 4), t = 1.3 becomes 1 and the
// result is 9 + 16 = 25. Two equal points are treated as a single dot.
double SegmentDistance2(Vec p, Vec a, Vec b) {
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = p.x - (a.x + dx * t), ey = p.y - (a.y + dy * t);
    return ex * ex + ey * ey;
}

// Even-odd rule: every edge crossed to the right of the point flips the answer, so areas that a
// self-crossing outline covers twice are holes. Starting j at the last point closes the outline.
bool InsidePolygon(const std::vector<Vec>& points, Vec p) {
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec a = points[i], b = points[j];
        // Both ends are compared with the same strict sign, so a shared corner is not counted for
        // both edges on one side. The first half also rules out level edges, for which the
        // division would be by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Reads points[0], so the list must not be empty; the readers ask for at least two or three
// points. The margin makes room for the half width of a stroke.
Box BoundsOf(const std::vector<Vec>& points, double margin) {
    Box box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Vec& p : points) {
        box.x0 = std::min(box.x0, p.x);
        box.y0 = std::min(box.y0, p.y);
        box.x1 = std::max(box.x1, p.x);
        box.y1 = std::max(box.y1, p.y);
    }
    return {box.x0 - margin, box.y0 - margin, box.x1 + margin, box.y1 + margin};
}

// Reads just the fields that belong to the named shape, so a field of another shape is left unread
// and refused by the layer's Finish. The size is that of one frame, not of the strip.
Shape ReadShape(Fields& layer, double width, double height) {
    const std::string kind = layer.Text("shape");
    constexpr double kDegrees = std::numbers::pi / 180.0;
    if (kind == "full") {
        return {[](Vec) { return true; }, {0.0, 0.0, width, height}, true};
    }
    if (kind == "circle") {
        const Vec c = layer.Point("center");
        const double r = layer.Positive("radius");
        return {[=](Vec p) { return (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) <= r * r; },
                {c.x - r, c.y - r, c.x + r, c.y + r}};
    }
    if (kind == "ellipse") {
        const Vec c = layer.Point("center");
        const Vec radii = layer.Point("radii");
        if (!(radii.x > 0.0 && radii.y > 0.0)) Fail(layer.Path("radii"), "must be greater than 0");
        const double angle = layer.Number("rotation", 0.0) * kDegrees;
        // The larger radius bounds the ellipse at any rotation, so the box below need not be
        // worked out from the angle.
        const double cs = std::cos(angle), sn = std::sin(angle), r = std::max(radii.x, radii.y);
        return {[=](Vec p) {
                    const double dx = p.x - c.x, dy = p.y - c.y;
                    // Turns the offset back by the rotation, so that the test runs in the
                    // ellipse's own axes, scaled to a unit circle.
                    const double u = (dx * cs + dy * sn) / radii.x, v = (-dx * sn + dy * cs) / radii.y;
                    return u * u + v * v <= 1.0;
                },
                {c.x - r, c.y - r, c.x + r, c.y + r}};
    }
    if (kind == "ring") {
        const Vec c = layer.Point("center");
        // The width is split evenly about the radius: radius 50 and width 10 cover the distances
        // 45 to 55.
        const double r = layer.Positive("radius"), half = layer.Positive("width") / 2.0;
        return {[=](Vec p) {
                    const double d = std::sqrt((p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y));
                    return std::abs(d - r) <= half;
                },
                {c.x - r - half, c.y - r - half, c.x + r + half, c.y + r + half}};
    }
    if (kind == "rect") {
        const Vec lo = layer.Point("min"), hi = layer.Point("max");
        if (!(hi.x > lo.x && hi.y > lo.y)) Fail(layer.Path("max"), "must lie right of and below \"min\"");
        // Capped at half of each side, or the clamp limits below would cross: a 100 by 20
        // rectangle with corner 30 gets 10. A negative value passes through the minimum and is
        // refused on the next line.
        const double corner = std::min({layer.Number("corner", 0.0), (hi.x - lo.x) / 2.0, (hi.y - lo.y) / 2.0});
        if (corner < 0.0) Fail(layer.Path("corner"), "must not be negative");
        return {[=](Vec p) {
                    if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y) return false;
                    // Finds the nearest point of the rectangle shrunk by the corner radius. Along
                    // the straight edges the distance stays within the radius; near a corner this
                    // cuts the round. With corner 0 the nearest point is p itself and 0 <= 0
                    // holds.
                    const double cx = std::clamp(p.x, lo.x + corner, hi.x - corner);
                    const double cy = std::clamp(p.y, lo.y + corner, hi.y - corner);
                    return (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy) <= corner * corner;
                },
                {lo.x, lo.y, hi.x, hi.y}};
    }
    if (kind == "polygon") {
        const auto points = layer.Points("points", 3);
        return {[points](Vec p) { return InsidePolygon(points, p); }, BoundsOf(points, 0.0)};
    }
    if (kind == "star") {
        const Vec c = layer.Point("center");
        const double outer = layer.Positive("outer"), inner = layer.Positive("inner");
        const int tips = layer.Integer("points", 3, 32);
        // With y pointing down, -90 degrees turns the first tip upwards when no rotation is given.
        const double start = (layer.Number("rotation", 0.0) - 90.0) * kDegrees;
        std::vector<Vec> points;
        // Outer and inner points alternate at equal angles: 5 tips make 10 points, 36 degrees
        // apart.
        for (int i = 0; i < tips * 2; ++i) {
            const double r = i % 2 == 0 ? outer : inner;
            const double a = start + i * std::numbers::pi / tips;
            points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
        return {[points](Vec p) { return InsidePolygon(points, p); }, BoundsOf(points, 0.0)};
    }
    if (kind == "stroke") {
        auto points = layer.Points("points", 2);
        const double half = layer.Positive("width") / 2.0;
        // Repeating the first point adds the closing segment, since the loop below joins
        // neighbours in the list.
        if (layer.Bool("closed", false)) points.push_back(points.front());
        return {[points, half](Vec p) {
                    for (std::size_t i = 1; i < points.size(); ++i) {
                        if (SegmentDistance2(p, points[i - 1], points[i]) <= half * half) return true;
                    }
                    return false;
                },
                BoundsOf(points, half)};
    }
    Fail(layer.Path("shape"), "unknown shape \"" + kind + "\" (full, circle, ellipse, ring, rect, polygon, star, stroke)");
}

// ---- images --------------------------------------------------------------------------------

struct Canvas {
    // Width of the whole strip with its frames side by side, not of one frame.
    int width;
    int height;
    std::vector<Rgba> pixels;
};

// Draws one layer into one frame, whose left edge in the strip is frameX. The layer's JSON is read
// again for each frame, because t decides the value of its from/to fields.
void DrawLayer(Canvas& canvas, int frameX, int frameWidth, const json& layerJson, const std::string& where, double t,
               int supersample) {
    Fields layer(layerJson, where, t);
    const Shape shape = ReadShape(layer, frameWidth, canvas.height);
    const Fill fill = ReadFill(layer);
    const double opacity = layer.Number("opacity", 1.0);
    if (opacity < 0.0 || opacity > 1.0) Fail(layer.Path("opacity"), "must be from 0 to 1");
    const std::string blend = layer.Text("blend", "over");
    if (blend != "over" && blend != "erase" && blend != "add") {
        Fail(layer.Path("blend"), "unknown blend \"" + blend + "\" (over, erase, add)");
    }
    layer.Finish();

    // Clipping to the frame, not to the canvas, keeps a shape that sticks out from spilling into
    // the neighbouring frame. The last column and row are included in the loops below.
    const int x0 = std::max(0, static_cast<int>(std::floor(shape.bounds.x0)));
    const int y0 = std::max(0, static_cast<int>(std::floor(shape.bounds.y0)));
    const int x1 = std::min(frameWidth - 1, static_cast<int>(std::ceil(shape.bounds.x1)));
    const int y1 = std::min(canvas.height - 1, static_cast<int>(std::ceil(shape.bounds.y1)));
    const double step = 1.0 / supersample;
    const double samples = double(supersample) * supersample;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            int hits = shape.covers ? supersample * supersample : 0;
            for (int sy = 0; sy < supersample && !shape.covers; ++sy) {
                for (int sx = 0; sx < supersample; ++sx) {
                    // Samples lie at the centres of a grid inside the pixel; with supersample 4
                    // the offsets are 0.125, 0.375, 0.625 and 0.875.
                    if (shape.inside({x + (sx + 0.5) * step, y + (sy + 0.5) * step})) ++hits;
                }
            }
            if (hits == 0) continue;
            // Share of the samples hit, times the opacity: 8 of 16 at opacity 0.5 gives 0.25.
            const double coverage = hits / samples * opacity;
            // The colour is taken once, at the pixel's centre; supersampling smooths the shape's
            // edge and not the fill.
            const Rgba src = fill({x + 0.5, y + 0.5});
            Rgba& dst = canvas.pixels[static_cast<std::size_t>(y) * canvas.width + frameX + x];
            if (blend == "over") {
                // The source colour already contains its alpha, so it is scaled by coverage alone.
                // Opaque white at coverage 0.25 keeps 0.75 of what lies below.
                const double keep = 1.0 - src.a * coverage;
                dst = {src.r * coverage + dst.r * keep, src.g * coverage + dst.g * keep, src.b * coverage + dst.b * keep,
                       src.a * coverage + dst.a * keep};
            } else if (blend == "add") {
                // Alpha is added like the colours, so an added layer shows on a transparent ground
                // too. The cap at 1 keeps overlapping layers in range.
                dst = {std::min(1.0, dst.r + src.r * coverage), std::min(1.0, dst.g + src.g * coverage),
                       std::min(1.0, dst.b + src.b * coverage), std::min(1.0, dst.a + src.a * coverage)};
            } else {
                // Erasing uses the fill's alpha and ignores its colour. The colours shrink with
                // the alpha, as premultiplied values must.
                const double keep = 1.0 - src.a * coverage;
                dst = {dst.r * keep, dst.g * keep, dst.b * keep, dst.a * keep};
            }
        }
    }
}

render::Texture2D ToTexture(const Canvas& canvas) {
    render::Texture2D texture(canvas.width, canvas.height);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const Rgba& p = canvas.pixels[static_cast<std::size_t>(y) * canvas.width + x];
            const double a = std::clamp(p.a, 0.0, 1.0);
            // Divides the alpha out again for the texture. A fully transparent pixel has no colour
            // to recover and becomes black instead of dividing by zero.
            const auto straight = [a](double c) { return a > 0.0 ? static_cast<float>(std::clamp(c / a, 0.0, 1.0)) : 0.0f; };
            texture.SetPixel(x, y, {straight(p.r), straight(p.g), straight(p.b), static_cast<float>(a)});
        }
    }
    return texture;
}

void CheckName(const std::string& name, const std::string& where) {
    if (!kq::lib::assetbundles::IsValidAssetName(name)) {
        Fail(where, "\"" + name + "\" is not a plain asset name (empty, or holds \"/\", \"\\\", \"..\", \",\" or a control character)");
    }
}

// A drawn asset of the bundle, named by the entry's "name".
template <class Drawn>
Drawn Named(Fields& entry, const std::string& bundle) {
    Drawn drawn;
    drawn.bundle = bundle;
    drawn.name = entry.Text("name");
    CheckName(drawn.name, entry.Path("name"));
    return drawn;
}

DrawnImage DrawImage(const json& imageJson, const std::string& where, const std::string& bundle) {
    Fields image(imageJson, where, 0.0);
    auto drawn = Named<DrawnImage>(image, bundle);
    const int width = image.Integer("width", 1, kMaxSide);
    const int height = image.Integer("height", 1, kMaxSide);
    drawn.frames = image.Integer("frames", 1, kMaxFrames, 1);
    // With at most 4096 by 64 the product fits an int, so the check itself cannot overflow.
    if (width * drawn.frames > kMaxSide) Fail(image.Path("frames"), "the strip would be wider than 4096 pixels");
    const int supersample = image.Integer("supersample", 1, kMaxSupersample, 4);
    const json& layers = image.Raw("layers");
    if (!layers.is_array() || layers.empty()) Fail(image.Path("layers"), "expected a list of at least one layer");
    image.Finish();

    Canvas canvas{width * drawn.frames, height, {}};
    canvas.pixels.assign(static_cast<std::size_t>(canvas.width) * height, Rgba{});
    for (int frame = 0; frame < drawn.frames; ++frame) {
        // Spreads the frames from 0 to 1 with both ends included: 5 frames get 0, 0.25, 0.5, 0.75
        // and 1. A single frame stays at 0, which shows the "from" values and avoids dividing by
        // zero.
        const double t = drawn.frames > 1 ? double(frame) / (drawn.frames - 1) : 0.0;
        // Layers are drawn in list order, so a later one lies over or erases the earlier ones of
        // its frame.
        for (std::size_t i = 0; i < layers.size(); ++i) {
            DrawLayer(canvas, frame * width, width, layers[i], image.Path("layers[" + std::to_string(i) + "]"), t,
                      supersample);
        }
    }
    drawn.texture = ToTexture(canvas);
    return drawn;
}

DrawnMesh DrawMesh(const json& meshJson, const std::string& where, const std::string& bundle) {
    Fields mesh(meshJson, where, 0.0);
    auto drawn = Named<DrawnMesh>(mesh, bundle);
    const Vec size = mesh.Point("size");
    if (!(size.x > 0.0 && size.y > 0.0)) Fail(mesh.Path("size"), "must be greater than 0");
    mesh.Finish();
    const double hx = size.x / 2.0, hy = size.y / 2.0;
    // A rectangle around the origin in the plane z = 0: size [2, 4] gives corners at ±1 and ±2.
    // The corners run round the outline, uv follows the same order, and the two triangles share
    // the diagonal from 0 to 2.
    drawn.mesh = {{"vertices", {{-hx, -hy, 0.0}, {hx, -hy, 0.0}, {hx, hy, 0.0}, {-hx, hy, 0.0}}},
                  {"uv", {{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}},
                  {"triangles", {0, 1, 2, 0, 2, 3}}};
    return drawn;
}

}  // namespace

DrawnRecipe DrawRecipe(const json& recipeJson) {
    Fields recipe(recipeJson, "recipe", 0.0);
    const std::string bundle = recipe.Text("bundle");
    if (!kq::lib::assetbundles::ParseAssetBundleEnum(bundle)) {
        Fail(recipe.Path("bundle"), "\"" + bundle + "\" is no bundle");
    }
    DrawnRecipe drawn;
    // One set serves both lists, so an image and a mesh of the recipe cannot share a name either.
    std::set<std::string> names;
    const auto unique = [&names](const std::string& name, const std::string& where) {
        if (!names.insert(name).second) Fail(where, "\"" + name + "\" is drawn twice");
    };
    // Draws each entry of a list field with `draw` into `out`, every name once.
    const auto drawList = [&](const char* field, auto& out, auto draw) {
        // A missing list is fine by itself; the check at the end refuses a recipe in which both
        // lists come out empty.
        if (!recipe.Has(field)) return;
        const json& list = recipe.Raw(field);
        if (!list.is_array()) Fail(recipe.Path(field), "expected a list");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = std::string(field) + "[" + std::to_string(i) + "]";
            out.push_back(draw(list[i], where, bundle));
            unique(out.back().name, where + ".name");
        }
    };
    drawList("images", drawn.images, DrawImage);
    drawList("meshes", drawn.meshes, DrawMesh);
    recipe.Finish();
    if (drawn.images.empty() && drawn.meshes.empty()) Fail("recipe", "draws nothing (no \"images\" and no \"meshes\")");
    return drawn;
}

DrawnRecipe DrawRecipeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw RecipeError(file.string() + ": cannot be read");
    // With exceptions switched off, a syntax error comes back as a discarded value, which the next
    // line turns into a RecipeError like other failures.
    const json recipe = json::parse(in, nullptr, false);
    if (recipe.is_discarded()) throw RecipeError(file.string() + ": not valid JSON");
    try {
        return DrawRecipe(recipe);
    } catch (const RecipeError& error) {
        // Puts the file in front of the field's path, so a message ends like "images[0].width:
        // missing".
        throw RecipeError(file.string() + ": " + error.what());
    }
}

// Works out the path without creating anything. The extension is appended as given, so it has to
// bring its own dot.
std::filesystem::path OutputPath(const std::filesystem::path& contentFolder, const std::string& bundle,
                                 const std::string& name, const std::string& extension) {
    if (!kq::lib::assetbundles::ParseAssetBundleEnum(bundle)) throw RecipeError("\"" + bundle + "\" is no bundle");
    CheckName(name, "name");
    const std::filesystem::path folder = contentFolder / bundle / "art";
    const std::filesystem::path path = (folder / (name + extension)).lexically_normal();
    // A second barrier behind CheckName: once normalised, the file must lie directly in the art
    // folder. The folder is normalised as well, since the content folder may itself contain "..".
    if (path.parent_path() != folder.lexically_normal()) {
        throw RecipeError("name: \"" + name + "\" would leave " + folder.string());
    }
    return path;
}

render::Texture2D ContactSheet(const std::vector<const DrawnImage*>& images) {
    // A cell is the 128 pixel picture plus a gap of 4 on each side, and the sheet is nine cells
    // wide (9 * 136 = 1224).
    constexpr int kCell = 136, kPicture = 128, kSheetWidth = 1224, kChecker = 8;
    // Lay the pictures out: each fits kPicture high (strips keep their aspect up to the sheet's width).
    struct Place {
        const DrawnImage* image;
        int x, y, w, h;
    };
    std::vector<Place> places;
    int x = 0, y = 0;
    for (const DrawnImage* image : images) {
        const int iw = image->texture.Width(), ih = image->texture.Height();
        // The smaller factor wins, and small pictures are enlarged: 64 by 64 becomes 128 by 128. A
        // 2048 by 128 strip is limited by its width, 1216 / 2048, and becomes 1216 by 76.
        const double scale = std::min(double(kPicture) / ih, double(kSheetWidth - 8) / iw);
        const int w = std::max(1, static_cast<int>(std::lround(iw * scale)));
        const int h = std::max(1, static_cast<int>(std::lround(ih * scale)));
        const int cellWidth = std::max(kCell, w + 8);
        // A cell is at most as wide as the sheet, so it fits an empty row; asking for x > 0 avoids
        // leaving a blank row before a wide strip.
        if (x + cellWidth > kSheetWidth && x > 0) {
            x = 0;
            y += kCell;
        }
        places.push_back({image, x + (cellWidth - w) / 2, y + (kCell - h) / 2, w, h});
        x += cellWidth;
    }
    const int sheetHeight = std::max(kCell, y + kCell);
    render::Texture2D sheet(kSheetWidth, sheetHeight);
    for (int py = 0; py < sheetHeight; ++py) {
        for (int px = 0; px < kSheetWidth; ++px) {
            const bool dark = ((px / kChecker) + (py / kChecker)) % 2 == 0;
            const float v = dark ? 0.36f : 0.46f;
            sheet.SetPixel(px, py, {v, v, v, 1.0f});
        }
    }
    // Each sheet pixel averages the picture's pixels it covers (a box filter), composited over the checkerboard.
    for (const Place& place : places) {
        const auto& texture = place.image->texture;
        const double sx = double(texture.Width()) / place.w, sy = double(texture.Height()) / place.h;
        for (int py = 0; py < place.h; ++py) {
            for (int px = 0; px < place.w; ++px) {
                // Range of source columns for one sheet pixel. Shrinking by 2.5, pixel 1 averages
                // columns 2 to 4; enlarging by two, pixel 3 repeats column 1. The max keeps at
                // least one column in the range, so the average never divides by zero.
                const int ax = static_cast<int>(px * sx), bx = std::max(ax + 1, static_cast<int>((px + 1) * sx));
                const int ay = static_cast<int>(py * sy), by = std::max(ay + 1, static_cast<int>((py + 1) * sy));
                double r = 0, g = 0, b = 0, a = 0;
                for (int ty = ay; ty < by; ++ty) {
                    for (int tx = ax; tx < bx; ++tx) {
                        const engine::Color c = texture.GetPixel(tx, ty);
                        // Weighting by alpha keeps the colour stored in transparent pixels from
                        // bleeding into the edges.
                        r += c.r * c.a;
                        g += c.g * c.a;
                        b += c.b * c.a;
                        a += c.a;
                    }
                }
                const double n = double(bx - ax) * (by - ay);
                const engine::Color under = sheet.GetPixel(place.x + px, place.y + py);
                // The sums are premultiplied, so the checkerboard shows through by the part that
                // the average alpha leaves open.
                const double keep = 1.0 - a / n;
                sheet.SetPixel(place.x + px, place.y + py,
                               {static_cast<float>(r / n + under.r * keep), static_cast<float>(g / n + under.g * keep),
                                static_cast<float>(b / n + under.b * keep), 1.0f});
            }
        }
    }
    return sheet;
}

}  // namespace artgen

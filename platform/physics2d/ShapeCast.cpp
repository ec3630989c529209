#include "platform/physics2d/ShapeCast.hpp"

#include <algorithm>
#include <cmath>

#include "platform/physics2d/Overloaded.hpp"

namespace physics2d {
namespace {

using engine::Vector2;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Unit vector along v, or fallback when v has no length.
Vector2 UnitOr(Vector2 v, Vector2 fallback) {
    const float length = std::sqrt(Vector2::Dot(v, v));
    return length > 0.0f ? v / length : fallback;
}

// Adding +0 turns a negative zero into a positive one, so normals compare and print cleanly.
Vector2 WithoutNegativeZero(Vector2 v) { return {v.x + 0.0f, v.y + 0.0f}; }

// Inside and entry tests share their float expressions, so a start position that is not inside
// can never be entered "behind" the start.
bool InsideDisc(Vector2 offset, float radius) {
    return Vector2::Dot(offset, offset) - radius * radius < 0.0f;
}

// First time t >= 0 at which offset + d * t enters the open disc of radius around the origin.
// Grazing the disc at a single point is not an entry.
bool DiscEntry(Vector2 offset, Vector2 d, float radius, float& t) {
    if (!(radius > 0.0f)) {
        return false;
    }
    const float c = Vector2::Dot(offset, offset) - radius * radius;
    const float b = Vector2::Dot(offset, d);
    if (c < 0.0f || b >= 0.0f) {
        return false;  // already inside (an overlap), or not approaching
    }
    // b^2 - a*c written as a*radius^2 - (d x offset)^2, which keeps its precision far from the disc
    // where b^2 and a*c are both large and nearly equal.
    const float a = Vector2::Dot(d, d);
    const float cross = offset.x * d.y - offset.y * d.x;
    const float discriminant = a * radius * radius - cross * cross;
    if (discriminant <= 0.0f) {
        return false;
    }
    t = c / (-b + std::sqrt(discriminant));  // the smaller root, free of cancellation
    return true;
}

bool InsideOpenRect(Vector2 q, Vector2 half) {
    return -half.x < q.x && q.x < half.x && -half.y < q.y && q.y < half.y;
}

// First time t >= 0 at which q + d * t enters the open rectangle (-half, half), and the axis
// (0 = x, 1 = y) of the face it enters through.
bool RectEntry(Vector2 q, Vector2 d, Vector2 half, float& t, int& axis) {
    const float position[2] = {q.x, q.y};
    const float direction[2] = {d.x, d.y};
    const float extent[2] = {half.x, half.y};
    float enter = -kInfinity;
    float exit = kInfinity;
    axis = -1;
    for (int i = 0; i < 2; ++i) {
        if (direction[i] == 0.0f) {
            if (!(-extent[i] < position[i] && position[i] < extent[i])) {
                return false;
            }
            continue;
        }
        float near = (-extent[i] - position[i]) / direction[i];
        float far = (extent[i] - position[i]) / direction[i];
        if (near > far) {
            std::swap(near, far);
        }
        if (near > enter) {
            enter = near;
            axis = i;
        }
        exit = std::min(exit, far);
    }
    if (axis < 0 || enter < 0.0f || !(enter < exit)) {
        return false;
    }
    t = enter;
    return true;
}

// A contact in a shape's local frame.
struct LocalContact {
    float t = kInfinity;
    Vector2 normal;
    Vector2 point;
};

// A rectangle with half extents `half` grown by radius is the union of the rectangle grown
// across x, the rectangle grown across y and a disc at each corner. Entering the union means
// entering one of them first: a face entry gives an exact axis normal, a corner entry a radial one.
struct RoundedRect {
    Vector2 half;
    float radius = 0.0f;

    Vector2 GrownAcrossX() const { return {half.x + radius, half.y}; }
    Vector2 GrownAcrossY() const { return {half.x, half.y + radius}; }
    Vector2 Corner(int i) const { return {(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y}; }

    bool Contains(Vector2 q) const {
        if (InsideOpenRect(q, GrownAcrossY()) || InsideOpenRect(q, GrownAcrossX())) {
            return true;
        }
        for (int i = 0; i < 4; ++i) {
            if (InsideDisc(q - Corner(i), radius)) {
                return true;
            }
        }
        return false;
    }

    // A ray (radius 0) against a rectangle without thickness (a segment): a rectangle of no area has
    // no interior to enter, so a ray that crosses it counts as a hit where it crosses.
    void CrossThinSide(Vector2 q, Vector2 d, LocalContact& best) const {
        const float position[2] = {q.x, q.y};
        const float direction[2] = {d.x, d.y};
        const float extent[2] = {half.x, half.y};
        for (int across = 0; across < 2; ++across) {
            const int along = 1 - across;
            if (extent[across] != 0.0f || !(extent[along] > 0.0f) || position[across] == 0.0f ||
                direction[across] == 0.0f) {
                continue;
            }
            const float t = -position[across] / direction[across];
            const float at = position[along] + direction[along] * t;
            if (!(t >= 0.0f) || !(t < best.t) || !(-extent[along] <= at && at <= extent[along])) {
                continue;
            }
            const float side = direction[across] > 0.0f ? -1.0f : 1.0f;
            best.t = t;
            best.normal = across == 0 ? Vector2{side, 0.0f} : Vector2{0.0f, side};
            best.point = across == 0 ? Vector2{0.0f, at} : Vector2{at, 0.0f};
        }
    }

    std::optional<LocalContact> Entry(Vector2 q, Vector2 d) const {
        LocalContact best;
        const Vector2 faces[2] = {GrownAcrossY(), GrownAcrossX()};
        for (const Vector2 grown : faces) {
            float t = 0.0f;
            int axis = 0;
            if (!RectEntry(q, d, grown, t, axis) || !(t < best.t)) {
                continue;
            }
            const Vector2 centre = q + d * t;
            best.t = t;
            if (axis == 0) {
                const float side = d.x > 0.0f ? -1.0f : 1.0f;
                best.normal = {side, 0.0f};
                best.point = {side * half.x, std::clamp(centre.y, -half.y, half.y)};
            } else {
                const float side = d.y > 0.0f ? -1.0f : 1.0f;
                best.normal = {0.0f, side};
                best.point = {std::clamp(centre.x, -half.x, half.x), side * half.y};
            }
        }
        if (radius == 0.0f) {
            CrossThinSide(q, d, best);
        }
        for (int i = 0; i < 4; ++i) {
            const Vector2 corner = Corner(i);
            float t = 0.0f;
            if (DiscEntry(q - corner, d, radius, t) && t < best.t) {
                best.t = t;
                best.normal = UnitOr(q + d * t - corner, -d);
                best.point = corner;
            }
        }
        if (best.t == kInfinity) {
            return std::nullopt;
        }
        return best;
    }
};

// A box or a segment seen from its own frame: centred at `center`, x along `axis`.
struct Frame {
    Vector2 center;
    Vector2 axis{1.0f, 0.0f};

    Vector2 Across() const { return {-axis.y, axis.x}; }
    Vector2 ToLocal(Vector2 v) const { return {Vector2::Dot(v, axis), Vector2::Dot(v, Across())}; }
    Vector2 ToWorld(Vector2 v) const { return axis * v.x + Across() * v.y; }
};

struct FramedRect {
    Frame frame;
    Vector2 half;
};

FramedRect FrameOf(const Box& box) { return {{box.center, {1.0f, 0.0f}}, box.size * 0.5f}; }

FramedRect FrameOf(const Segment& segment) {
    const Vector2 along = segment.end - segment.start;
    const float length = std::sqrt(Vector2::Dot(along, along));
    const Vector2 axis = length > 0.0f ? along / length : Vector2{1.0f, 0.0f};
    return {{(segment.start + segment.end) * 0.5f, axis}, {length * 0.5f, 0.0f}};
}

ShapeCastOutput StartOverlap(const Shape& shape, const CircleCastInput& input) {
    return {input.origin, ClosestPoint(shape, input.origin), WithoutNegativeZero(-input.direction), 0.0f};
}

std::optional<ShapeCastOutput> Sweep(const Circle& circle, const CircleCastInput& input) {
    const Vector2 offset = input.origin - circle.center;
    float t = 0.0f;
    if (!DiscEntry(offset, input.direction, circle.radius + input.radius, t)) {
        return std::nullopt;
    }
    const Vector2 normal = UnitOr(offset + input.direction * t, -input.direction);
    return ShapeCastOutput{input.origin + input.direction * t, circle.center + normal * circle.radius,
                           WithoutNegativeZero(normal), t};
}

std::optional<ShapeCastOutput> Sweep(const FramedRect& rect, const CircleCastInput& input) {
    const Frame& frame = rect.frame;
    const RoundedRect rounded{rect.half, input.radius};
    const auto local = rounded.Entry(frame.ToLocal(input.origin - frame.center), frame.ToLocal(input.direction));
    if (!local) {
        return std::nullopt;
    }
    return ShapeCastOutput{input.origin + input.direction * local->t, frame.center + frame.ToWorld(local->point),
                           WithoutNegativeZero(frame.ToWorld(local->normal)), local->t};
}

}  // namespace

bool OverlapsCircle(const Shape& shape, Vector2 center, float radius) {
    if (!(radius >= 0.0f)) {
        return false;
    }
    return std::visit(
        Overloaded{
            [&](const Circle& c) { return InsideDisc(center - c.center, c.radius + radius); },
            [&](const auto& s) {
                const FramedRect rect = FrameOf(s);
                return RoundedRect{rect.half, radius}.Contains(rect.frame.ToLocal(center - rect.frame.center));
            },
        },
        shape);
}

std::optional<ShapeCastOutput> CastCircle(const Shape& shape, const CircleCastInput& input) {
    if (!(input.radius >= 0.0f) || !(input.maxDistance >= 0.0f)) {
        return std::nullopt;
    }
    if (OverlapsCircle(shape, input.origin, input.radius)) {
        return StartOverlap(shape, input);
    }
    auto hit = std::visit(
        Overloaded{
            [&](const Circle& c) { return Sweep(c, input); },
            [&](const auto& s) { return Sweep(FrameOf(s), input); },
        },
        shape);
    if (hit && !(hit->distance <= input.maxDistance)) {
        return std::nullopt;
    }
    return hit;
}

Vector2 ClosestPoint(const Shape& shape, Vector2 p) {
    return std::visit(
        Overloaded{
            [&](const Circle& c) {
                const Vector2 offset = p - c.center;
                const float distanceSquared = Vector2::Dot(offset, offset);
                if (distanceSquared <= c.radius * c.radius) {
                    return p;
                }
                return c.center + offset * (c.radius / std::sqrt(distanceSquared));
            },
            [&](const Box& b) {
                const Vector2 half = b.size * 0.5f;
                return Vector2{std::clamp(p.x, b.center.x - half.x, b.center.x + half.x),
                               std::clamp(p.y, b.center.y - half.y, b.center.y + half.y)};
            },
            [&](const Segment& s) {
                const Vector2 along = s.end - s.start;
                const float lengthSquared = Vector2::Dot(along, along);
                if (!(lengthSquared > 0.0f)) {
                    return s.start;
                }
                const float f = std::clamp(Vector2::Dot(p - s.start, along) / lengthSquared, 0.0f, 1.0f);
                return s.start + along * f;
            },
        },
        shape);
}

}  // namespace physics2d

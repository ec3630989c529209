/*
 * Answers geometric questions about a shape by picking the lambda for its variant alternative with
 * std::visit. Nothing here keeps state or changes its argument. World relies on IsValid before it
 * stores a shape and on Bounds to place it in the grid, and MovedTo uses the same reference point
 * that Position reports.
 */
#include "platform/physics2d/Shape.hpp"

#include <algorithm>
#include <cmath>

#include "platform/physics2d/Overloaded.hpp"

namespace physics2d {
namespace {

bool Finite(engine::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

Aabb Bounds(const Shape& shape) {
    return std::visit(
        Overloaded{
            [](const Circle& c) {
                const engine::Vector2 r{c.radius, c.radius};
                return Aabb{c.center - r, c.center + r};
            },
            [](const Box& b) {
                const engine::Vector2 half = b.size * 0.5f;
                return Aabb{b.center - half, b.center + half};
            },
            [](const Segment& s) {
                // The ends may come in either order, so each axis is sorted on its own: (3,1) to
                // (0,2) gives min (0,1) and max (3,2).
                return Aabb{{std::min(s.start.x, s.end.x), std::min(s.start.y, s.end.y)},
                            {std::max(s.start.x, s.end.x), std::max(s.start.y, s.end.y)}};
            },
        },
        shape);
}

// Infinity would pass the >= 0 tests, hence the separate finiteness checks. Zero sizes are valid.
bool IsValid(const Shape& shape) {
    return std::visit(
        Overloaded{
            [](const Circle& c) { return Finite(c.center) && std::isfinite(c.radius) && c.radius >= 0.0f; },
            [](const Box& b) { return Finite(b.center) && Finite(b.size) && b.size.x >= 0.0f && b.size.y >= 0.0f; },
            [](const Segment& s) { return Finite(s.start) && Finite(s.end); },
        },
        shape);
}

engine::Vector2 Position(const Shape& shape) {
    return std::visit(
        Overloaded{
            [](const Circle& c) { return c.center; },
            [](const Box& b) { return b.center; },
            [](const Segment& s) { return (s.start + s.end) * 0.5f; },
        },
        shape);
}

Shape MovedTo(const Shape& shape, engine::Vector2 position) {
    return std::visit(
        Overloaded{
            [&](const Circle& c) -> Shape { return Circle{position, c.radius}; },
            [&](const Box& b) -> Shape { return Box{position, b.size}; },
            [&](const Segment& s) -> Shape {
                // One offset for both ends keeps length and slope: (0,0)-(4,0) moved to (5,1)
                // shifts by (3,1) and becomes (3,1)-(7,1).
                const engine::Vector2 offset = position - (s.start + s.end) * 0.5f;
                return Segment{s.start + offset, s.end + offset};
            },
        },
        shape);
}

}  // namespace physics2d

#pragma once
// The geometry a collider can have: a circle, an axis-aligned box or a segment.
// Plain values; a collider's shape is replaced as a whole when it moves.
#include <variant>

#include "platform/engine/Math.hpp"

namespace physics2d {

struct Circle {
    engine::Vector2 center;
    float radius = 0.0f;
};

// Axis-aligned box given by its centre and its full width and height.
struct Box {
    engine::Vector2 center;
    engine::Vector2 size;
};

// A line segment between two points (a wall without thickness).
struct Segment {
    engine::Vector2 start;
    engine::Vector2 end;
};

using Shape = std::variant<Circle, Box, Segment>;

// Axis-aligned bounds, min and max inclusive.
struct Aabb {
    engine::Vector2 min;
    engine::Vector2 max;
};

// The smallest axis-aligned box holding the shape.
Aabb Bounds(const Shape& shape);
// True when every coordinate is finite and no size or radius is negative.
bool IsValid(const Shape& shape);
// The shape's reference point: the centre of a circle or box, the midpoint of a segment.
engine::Vector2 Position(const Shape& shape);
// The same shape translated so that its reference point is at position.
Shape MovedTo(const Shape& shape, engine::Vector2 position);

}  // namespace physics2d

#pragma once
// The narrow phase: a moving circle against one shape, as pure functions of their inputs.
// A circle cast is a ray against the shape grown by the circle's radius: a larger circle,
// a box with rounded corners or a capsule. The circle hits a shape when its centre enters the
// grown shape's interior, so a circle that only touches a shape, or slides along it, does not hit.
// The one exception is a ray (radius 0) against a segment, which has no interior: crossing it hits.
#include <limits>
#include <optional>

#include "platform/engine/Math.hpp"
#include "platform/physics2d/Shape.hpp"

namespace physics2d {

struct CircleCastInput {
    engine::Vector2 origin;
    float radius = 0.0f;
    // Unit length; the distance of a hit is measured along it.
    engine::Vector2 direction;
    float maxDistance = std::numeric_limits<float>::infinity();
};

struct ShapeCastOutput {
    // Centre of the moving circle when it first touches the shape.
    engine::Vector2 centroid;
    // The point of the shape that the circle touches.
    engine::Vector2 point;
    // Unit normal of the shape's surface at the contact, pointing away from the shape.
    engine::Vector2 normal;
    // How far the circle travelled along the direction before the contact.
    float distance = 0.0f;
};

// The first contact of the circle moving from input.origin along input.direction within
// input.maxDistance, or none. A circle that overlaps the shape at the start (its centre nearer
// than its radius, not merely touching) hits at distance 0 with the centroid at the origin, the
// normal opposite to the direction and the point of the shape nearest the origin.
std::optional<ShapeCastOutput> CastCircle(const Shape& shape, const CircleCastInput& input);

// True when a circle at center with radius overlaps the shape; touching is not overlapping.
bool OverlapsCircle(const Shape& shape, engine::Vector2 center, float radius);

// The point of the shape (as a solid: a disc, a filled box, a segment) nearest to p;
// p itself when p is inside.
engine::Vector2 ClosestPoint(const Shape& shape, engine::Vector2 p);

}  // namespace physics2d

/*
 * Turns a list of positions into coloured quads. WorldPoints first settles the space and the
 * closing point, and both BuildGeometry and WorldBounds start from its result, so what is drawn
 * and what is culled follow the same points.
 */
#include "platform/render/LineRenderer.hpp"

#include "platform/engine/Transform.hpp"

namespace render {

std::vector<engine::Vector3> LineRenderer::WorldPoints() const {
    std::vector<engine::Vector3> points;
    points.reserve(positions_.size() + 1);
    for (const auto& p : positions_) points.push_back(useWorldSpace_ ? p : GetTransform().TransformPoint(p));
    // Two points are left open, since closing them would only draw the same segment again
    // backwards.
    if (loop_ && points.size() > 2) points.push_back(points.front());
    return points;
}

void LineRenderer::BuildGeometry(Geometry& out) const {
    const auto points = WorldPoints();
    if (points.size() < 2) return;
    // Width and colour run by point index, not by distance; with at least two points this divisor
    // is never 0.
    const float last = static_cast<float>(points.size() - 1);
    // One quad per segment, as wide as the line at its ends, across the segment in the x-y plane.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const engine::Vector3 a = points[i];
        const engine::Vector3 b = points[i + 1];
        engine::Vector3 along = b - a;
        const float length = along.Magnitude();
        // A repeated point has no direction and would divide by zero; the index still counts, so
        // later segments keep their share of the gradient.
        if (length <= 1e-6f) continue;
        along = along * (1.0f / length);
        const engine::Vector3 across{-along.y, along.x, 0.0f};
        const float ta = static_cast<float>(i) / last;
        const float tb = static_cast<float>(i + 1) / last;
        // Half the width goes to each side: widths 0.1 to 0.3 over three points give 0.2 at the
        // middle one, so 0.1 each way.
        const float wa = (startWidth_ + (endWidth_ - startWidth_) * ta) * 0.5f;
        const float wb = (startWidth_ + (endWidth_ - startWidth_) * tb) * 0.5f;
        const engine::Color ca = engine::Color::Lerp(startColor_, endColor_, ta);
        const engine::Color cb = engine::Color::Lerp(startColor_, endColor_, tb);
        const int base = static_cast<int>(out.vertices.size());
        out.vertices.push_back({a - across * wa, ca, {ta, 0.0f}});
        out.vertices.push_back({b - across * wb, cb, {tb, 0.0f}});
        out.vertices.push_back({b + across * wb, cb, {tb, 1.0f}});
        out.vertices.push_back({a + across * wa, ca, {ta, 1.0f}});
        for (int k : {0, 1, 2, 0, 2, 3}) out.indices.push_back(base + k);
    }
}

engine::Bounds LineRenderer::WorldBounds() const {
    const auto points = WorldPoints();
    if (points.empty()) return {GetTransform().Position(), {}};
    engine::Bounds bounds{points.front(), {}};
    for (const auto& p : points) bounds.Encapsulate(p);
    const float w = std::max(startWidth_, endWidth_) * 0.5f;
    // No padding in z, because the quads are widened only in x and y.
    bounds.extents = bounds.extents + engine::Vector3{w, w, 0.0f};
    return bounds;
}

}  // namespace render

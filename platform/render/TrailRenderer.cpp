/*
 * Each late update adds and expires timed points, then hands the base line renderer a freshly
 * built list of positions from oldest to newest.
 */
#include "platform/render/TrailRenderer.hpp"

#include <algorithm>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"

namespace render {

void TrailRenderer::SetWidthMultiplier(float multiplier) {
    widthMultiplier_ = multiplier;
    SetWidths(0.0f, multiplier);  // the line runs from the tail (thin) to the head
}

void TrailRenderer::Clear() {
    points_.clear();
    line_.clear();
    SetPositions(line_);
}

void TrailRenderer::OnEnable() {
    LineRenderer::OnEnable();
    // The points are world positions, so the object's own transform must not be applied to them
    // again.
    SetUseWorldSpace(true);
    SetWidthMultiplier(widthMultiplier_);
}

void TrailRenderer::Record(double now) {
    const engine::Vector3 head = GetGameObject().GetTransform().Position();
    if (emitting_ && (points_.empty() || engine::Vector3::Distance(points_.back().position, head) >= minVertexDistance_)) {
        points_.push_back({head, now});
    }
    // Points are appended in time order, so expiry removes a prefix: with a time of 5 at second
    // 12, a point from 6.5 goes and one from 7 stays.
    const auto expired = std::find_if(points_.begin(), points_.end(),
                                      [now, this](const Point& p) { return now - p.time <= time_; });
    points_.erase(points_.begin(), expired);
    line_.clear();
    for (const Point& p : points_) line_.push_back(p.position);
    // Joins the line to the object without recording a point.
    if (emitting_ && !points_.empty() && !(points_.back().position == head)) line_.push_back(head);
    SetPositions(line_);
}

void TrailRenderer::LateUpdate() { Record(engine::Time::GameTime()); }

}  // namespace render

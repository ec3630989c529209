#pragma once
// The aim-line views as the aim-line manager drives them: the aiming effect at the launcher with
// its line segments (made from the line's template), and the point effects at the waypoints.
#include <string>
#include <vector>

#include "platform/engine/Math.hpp"

namespace kq::qb::bubbleshooter {

// One straight piece of the drawn line.
class ILineSegmentView {
public:
    virtual ~ILineSegmentView() = default;
    // Both empty the line.
    virtual void InitLineSegment() = 0;
    virtual void ResetLineSegment() = 0;
    // Hiding also empties the line.
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    // A two-point line between world positions with widths and colours at its two ends.
    virtual void SetLinePoints(engine::Vector3 startPosition, engine::Vector3 endPosition, float startWidth,
                               float endWidth, engine::Color startColor, engine::Color endColor) = 0;
    // material: a material asset name.
    virtual void UpdateMaterial(const std::string& material) = 0;
};

// The aiming effect at the launcher; owns the segment views below it, in order.
class IAimLineView {
public:
    virtual ~IAimLineView() = default;
    virtual void Toggle(bool isActive) = 0;
    // Places the effect at position, turned towards target.
    virtual void AimAt(engine::Vector3 position, engine::Vector3 target) = 0;
    virtual void SetVfxColor(engine::Color color) = 0;
    // An empty material hides the trail.
    virtual void SetTrail(const std::string& trailMaterial) = 0;
    virtual void SetSwirl(bool isActive) = 0;
    virtual std::vector<ILineSegmentView*> LineSegments() = 0;
};

// One point effect, shown at a bounce or at the end of the path.
class IAimLinePointView {
public:
    virtual ~IAimLinePointView() = default;
    virtual void SetActive(bool active) = 0;
    virtual void SetPosition(engine::Vector3 position) = 0;
    virtual void SetColor(engine::Color color) = 0;
};

// Makes the views from their templates; a view stays owned by whoever made it for the level.
class IAimLineViewFactory {
public:
    virtual ~IAimLineViewFactory() = default;
    // Null, with an error logged, when the template cannot be made.
    virtual IAimLineView* CreateAimLine(const std::string& prefab) = 0;
    virtual IAimLinePointView* CreatePoint(const std::string& prefab) = 0;
};

}  // namespace kq::qb::bubbleshooter

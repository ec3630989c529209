#pragma once
// A line through its positions (world space, or the object's space with useWorldSpace off),
// its width and colour running from start to end, closed back to the first point with loop.
#include <vector>

#include "platform/engine/Math.hpp"
#include "platform/render/Renderer.hpp"

namespace render {

class LineRenderer : public Renderer {
public:
    const std::vector<engine::Vector3>& Positions() const { return positions_; }
    void SetPositions(std::vector<engine::Vector3> positions) { positions_ = std::move(positions); }
    int PositionCount() const { return static_cast<int>(positions_.size()); }
    float StartWidth() const { return startWidth_; }
    float EndWidth() const { return endWidth_; }
    void SetWidths(float start, float end) {
        startWidth_ = start;
        endWidth_ = end;
    }
    engine::Color StartColor() const { return startColor_; }
    engine::Color EndColor() const { return endColor_; }
    void SetColors(engine::Color start, engine::Color end) {
        startColor_ = start;
        endColor_ = end;
    }
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool UseWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }

    void BuildGeometry(Geometry& out) const override;
    engine::Bounds WorldBounds() const override;

protected:
    ProgramId DefaultProgram() const override { return ProgramId::Line; }

private:
    std::vector<engine::Vector3> WorldPoints() const;

    std::vector<engine::Vector3> positions_;
    float startWidth_ = 0.1f;
    float endWidth_ = 0.1f;
    engine::Color startColor_ = engine::Color::White();
    engine::Color endColor_ = engine::Color::White();
    bool loop_ = false;
    bool useWorldSpace_ = true;
};

}  // namespace render

#pragma once
// A trail behind a moving object: while emitting, the object's world position is recorded after
// every frame's updates whenever it has moved at least the minimum vertex distance from the last
// recorded point; a point older than `time` seconds (game time) is dropped. The trail is drawn as
// a line from the oldest point to the object, its width falling from the width multiplier to 0
// and its colour running from the start to the end colour of its gradient.
#include <vector>

#include "platform/render/LineRenderer.hpp"

namespace render {

class TrailRenderer : public LineRenderer {
public:
    float Time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    float MinVertexDistance() const { return minVertexDistance_; }
    void SetMinVertexDistance(float distance) { minVertexDistance_ = distance; }
    float WidthMultiplier() const { return widthMultiplier_; }
    void SetWidthMultiplier(float multiplier);
    // The colours at the trail's head (newest) and tail (oldest).
    void SetColorGradient(engine::Color head, engine::Color tail) { SetColors(tail, head); }
    bool Emitting() const { return emitting_; }
    // Off: no new points; the recorded ones still age out.
    void SetEmitting(bool emitting) { emitting_ = emitting; }
    // Forgets every recorded point.
    void Clear();
    int RecordedPoints() const { return static_cast<int>(points_.size()); }

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Point {
        engine::Vector3 position;
        double time = 0.0;
    };
    void Record(double now);

    std::vector<Point> points_;
    std::vector<engine::Vector3> line_;
    float time_ = 5.0f;
    float minVertexDistance_ = 0.1f;
    float widthMultiplier_ = 1.0f;
    bool emitting_ = true;
};

}  // namespace render

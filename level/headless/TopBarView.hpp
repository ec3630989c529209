#pragma once
// A collectible-counter target without a HUD: where, on the HUD canvas, the event collectible
// counter stands (collectibles fly to it), and the canvas's camera, both set by whoever places it
// (a level without its screen, or a test). The position may change while a flight runs.
#include "level/services/ICollectibleCounterTarget.hpp"
#include "platform/engine/Math.hpp"
#include "platform/render/Camera.hpp"

namespace kq::qb::bubbleshooter {

class TopBarView final : public ICollectibleCounterTarget {
public:
    engine::Vector3 CollectibleCounterPosition() const override { return collectibleCounterPosition_; }
    void SetCollectibleCounterPosition(engine::Vector3 position) { collectibleCounterPosition_ = position; }
    // Null: canvas positions are already world positions.
    render::Camera* CanvasCamera() const override { return canvasCamera_; }
    void SetCanvasCamera(render::Camera* camera) { canvasCamera_ = camera; }

private:
    engine::Vector3 collectibleCounterPosition_{};
    render::Camera* canvasCamera_ = nullptr;
};

}  // namespace kq::qb::bubbleshooter

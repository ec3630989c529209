#pragma once
// The level HUD's top bar as the level's effects see it: where, on the HUD canvas, the event
// collectible counter stands (collectibles fly to it), and the canvas's camera. The position may
// change while a flight runs; flights read it on every update.
#include "platform/engine/Math.hpp"
#include "platform/render/Camera.hpp"

namespace kq::qb::bubbleshooter {

class TopBarView {
public:
    engine::Vector3 CollectibleCounterPosition() const { return collectibleCounterPosition_; }
    void SetCollectibleCounterPosition(engine::Vector3 position) { collectibleCounterPosition_ = position; }
    // Null: canvas positions are already world positions.
    render::Camera* CanvasCamera() const { return canvasCamera_; }
    void SetCanvasCamera(render::Camera* camera) { canvasCamera_ = camera; }

private:
    engine::Vector3 collectibleCounterPosition_{};
    render::Camera* canvasCamera_ = nullptr;
};

}  // namespace kq::qb::bubbleshooter

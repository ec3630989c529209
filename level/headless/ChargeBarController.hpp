#pragma once
// A charge-bar target without a HUD: the point, on the HUD canvas, that character-power particles
// start from, and the canvas's camera, both set by whoever places it (a level without its screen,
// or a test); it counts the flights that reached it.
#include <functional>

#include "level/services/IChargeBarVfxTarget.hpp"
#include "platform/engine/Math.hpp"
#include "platform/render/Camera.hpp"

namespace kq::qb::bubbleshooter {

class ChargeBarController final : public IChargeBarVfxTarget {
public:
    engine::Vector3 ChargeTargetPosition() const override { return chargeBubbleTarget_; }
    render::Camera* ChargeTargetCamera() const override { return canvasCamera_; }

    engine::Vector3 ChargeBubbleTarget() const { return chargeBubbleTarget_; }
    void SetChargeBubbleTarget(engine::Vector3 position) { chargeBubbleTarget_ = position; }
    // Null: canvas positions are already world positions.
    render::Camera* CanvasCamera() const { return canvasCamera_; }
    void SetCanvasCamera(render::Camera* camera) { canvasCamera_ = camera; }

    // A flying bubble of the charging colour reached the bar: the bar's hit event.
    void OnChargeBarVfxHit() override {
        ++hits_;
        if (onHit_) onHit_();
    }
    void SetOnHit(std::function<void()> onHit) { onHit_ = std::move(onHit); }
    int Hits() const { return hits_; }

private:
    std::function<void()> onHit_;
    int hits_ = 0;
    engine::Vector3 chargeBubbleTarget_{};
    render::Camera* canvasCamera_ = nullptr;
};

}  // namespace kq::qb::bubbleshooter

#pragma once
// The point of the level HUD's charge bar that character-power particles and charge flights fly
// to (and start from), and the bar's answer when a flight arrives. The level's effects reach the
// bar only through this; the HUD serves it.
#include "platform/engine/Math.hpp"
#include "platform/render/Camera.hpp"

namespace kq::qb::bubbleshooter {

class IChargeBarVfxTarget {
public:
    virtual ~IChargeBarVfxTarget() = default;
    // Where the flights end, as the canvas camera sees it; read on every step of a flight, since
    // the bar may move.
    virtual engine::Vector3 ChargeTargetPosition() const = 0;
    // The camera of the HUD's canvas. Null: the position is a world position already.
    virtual render::Camera* ChargeTargetCamera() const = 0;
    // A flying bubble of the charging colour reached the bar.
    virtual void OnChargeBarVfxHit() = 0;
};

}  // namespace kq::qb::bubbleshooter

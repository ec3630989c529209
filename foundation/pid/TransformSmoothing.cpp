/*
 * Moves a pose towards its target by adding the outputs of two PID controllers, one for the
 * forward direction and one for the position.
 */
#include "foundation/pid/TransformSmoothing.hpp"

#include <cmath>

namespace kq::lib::pid {

engine::Vector3 TransformSmoothing::FiniteOrZero(engine::Vector3 correction) {
    // One bad component drops the whole correction, so the pose never takes a partial step.
    const bool finite = std::isfinite(correction.x) && std::isfinite(correction.y) && std::isfinite(correction.z);
    return finite ? correction : engine::Vector3::Zero();
}

void TransformSmoothing::Step(Pose& self, float frameDuration) {
    if (target == nullptr) return;
    const float dt = frameDuration * timeScale;

    const engine::Vector3 forward = self.Forward();
    const engine::Vector3 turn = FiniteOrZero(pidFwAxis.Update(forward, target->Forward(), dt));
    // The sum need not have unit length; it serves only as a look direction, with world up fixing
    // the roll.
    self.rotation = engine::Quaternion::LookRotation(forward + turn, engine::Vector3::Up());

    const engine::Vector3 move = FiniteOrZero(pidPos.Update(self.position, target->position, dt));
    self.position += move;
}

}  // namespace kq::lib::pid

#pragma once
// Makes an object follow a target smoothly: each frame two PID controllers turn its forward
// direction towards the target's and move its position towards the target's. The scene
// component of a later layer calls Step with its transform every frame.
#include "foundation/pid/Pid3.hpp"
#include "foundation/pid/Pose.hpp"

namespace kq::lib::pid {

class TransformSmoothing {
public:
    float timeScale = 1.0f;
    Pid3 pidFwAxis;
    Pid3 pidPos;
    const Pose* target = nullptr;  // the followed object; none: nothing moves

    // One frame of frameDuration seconds (the frame loop's delta time).
    void Step(Pose& self, float frameDuration);

    // A correction with a component that is not finite counts as zero: a frame of duration 0
    // makes the derivative infinite or not a number.
    static engine::Vector3 FiniteOrZero(engine::Vector3 correction);
};

}  // namespace kq::lib::pid

#pragma once
// The PID controller per component of a vector, with a common gain K over the three gains.
#include "foundation/pid/Pid.hpp"
#include "platform/engine/Math.hpp"

namespace kq::lib::pid {

class Pid3 {
public:
    float K = 1.0f;
    float Kp = 0.2f;
    float Ki = 0.2f;
    float Kd = 0.0f;

    // The correction per component; also kept in output.
    engine::Vector3 Update(engine::Vector3 current, engine::Vector3 target, float deltaTime) {
        output = PidStep(current, target, deltaTime, integral, lastError, K * Kp, K * Ki, K * Kd);
        return output;
    }

    engine::Vector3 integral;
    engine::Vector3 lastError;
    engine::Vector3 output;  // the last result
};

}  // namespace kq::lib::pid

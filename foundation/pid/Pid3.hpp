#pragma once
// The PID controller per component of a vector, with a common gain K over the three gains.
#include "platform/engine/Math.hpp"

namespace kq::lib::pid {

class Pid3 {
public:
    float K = 1.0f;
    float Kp = 0.2f;
    float Ki = 0.2f;
    float Kd = 0.0f;

    engine::Vector3 Update(engine::Vector3 current, engine::Vector3 target, float deltaTime) {
        const engine::Vector3 error = target - current;
        integral += error * deltaTime;
        const engine::Vector3 derivative = (error - lastError) / deltaTime;
        lastError = error;
        output = error * (K * Kp) + integral * (K * Ki) + derivative * (K * Kd);
        return output;
    }

    engine::Vector3 integral;
    engine::Vector3 lastError;
    engine::Vector3 output;  // the last result
};

}  // namespace kq::lib::pid

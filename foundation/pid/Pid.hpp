#pragma once
// A proportional-integral-derivative controller over one value.
namespace kq::lib::pid {

class Pid {
public:
    float Kp = 0.0f;
    float Ki = 0.0f;
    float Kd = 0.0f;

    // The correction that moves current towards target; keeps the integral and the last error.
    float Update(float current, float target, float deltaTime) {
        const float error = target - current;
        integral += error * deltaTime;
        const float derivative = (error - lastError) / deltaTime;
        lastError = error;
        return Kp * error + Ki * integral + Kd * derivative;
    }

    float integral = 0.0f;
    float lastError = 0.0f;
};

}  // namespace kq::lib::pid

#pragma once
// A proportional-integral-derivative controller over one value.
namespace kq::lib::pid {

// One controller step over a value type (float, or a vector per component): error = target -
// current; integral += error x dt; derivative = (error - lastError) / dt; lastError = error.
template <class T>
T PidStep(T current, T target, float deltaTime, T& integral, T& lastError, float kp, float ki, float kd) {
    const T error = target - current;
    integral += error * deltaTime;
    const T derivative = (error - lastError) / deltaTime;
    lastError = error;
    return error * kp + integral * ki + derivative * kd;
}

class Pid {
public:
    float Kp = 0.0f;
    float Ki = 0.0f;
    float Kd = 0.0f;

    // The correction that moves current towards target; keeps the integral and the last error.
    float Update(float current, float target, float deltaTime) {
        return PidStep(current, target, deltaTime, integral, lastError, Kp, Ki, Kd);
    }

    float integral = 0.0f;
    float lastError = 0.0f;
};

}  // namespace kq::lib::pid

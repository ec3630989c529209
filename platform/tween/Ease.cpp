/*
 * Maps linear progress to eased progress with one closed formula per curve, keeping no state.
 * Evaluate settles both ends first, then picks the formula; the power and bounce families go
 * through shared helpers. Out curves mirror their In curves, and InOut curves join two half-size
 * pieces that meet at 0.5.
 */
#include "platform/tween/Ease.hpp"

#include <cmath>
#include <numbers>

namespace tween {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float BackOvershoot = 1.70158f;
// About 2.595; larger than the plain overshoot because each half of InOutBack is drawn at half
// height.
constexpr float BackOvershootInOut = BackOvershoot * 1.525f;

// Four parabolas of the same steepness, each shifted to its own centre and raised so that
// neighbours meet at 1. For t = 0.5 the second applies: 0.5 - 1.5 / 2.75 is about -0.0455, giving
// 0.0156 + 0.75 = 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Power(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

// In, Out and InOut of t^n.
float PowerEase(float t, int n, int form) {
    // Form 0 is In, 1 is Out and any other value InOut. With n = 2, InOut gives 0.125 at t = 0.25
    // and 0.875 at t = 0.75.
    if (form == 0) return Power(t, n);
    if (form == 1) return 1.0f - Power(1.0f - t, n);
    return t < 0.5f ? Power(2.0f * t, n) / 2.0f : 1.0f - Power(-2.0f * t + 2.0f, n) / 2.0f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends are returned exactly because some formulas miss them: InExpo would give about 0.001
    // at 0. This also keeps progress beyond 1 away from the square roots of the Circ curves, which
    // would turn it into NaN.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * Pi / 2.0f);
        case Ease::OutSine: return std::sin(t * Pi / 2.0f);
        case Ease::InOutSine: return -(std::cos(Pi * t) - 1.0f) / 2.0f;
        case Ease::InQuad: return PowerEase(t, 2, 0);
        case Ease::OutQuad: return PowerEase(t, 2, 1);
        case Ease::InOutQuad: return PowerEase(t, 2, 2);
        case Ease::InCubic: return PowerEase(t, 3, 0);
        case Ease::OutCubic: return PowerEase(t, 3, 1);
        case Ease::InOutCubic: return PowerEase(t, 3, 2);
        case Ease::InQuart: return PowerEase(t, 4, 0);
        case Ease::OutQuart: return PowerEase(t, 4, 1);
        case Ease::InOutQuart: return PowerEase(t, 4, 2);
        case Ease::InQuint: return PowerEase(t, 5, 0);
        case Ease::OutQuint: return PowerEase(t, 5, 1);
        case Ease::InOutQuint: return PowerEase(t, 5, 2);
        case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
        // Below zero until t reaches about 0.63; at t = 0.5 it is about -0.088.
        case Ease::InBack: return (BackOvershoot + 1.0f) * t * t * t - BackOvershoot * t * t;
        case Ease::OutBack: {
            // u runs from -1 to 0, which turns the InBack cubic around; at t = 0.5 the result is
            // about 1.088.
            const float u = t - 1.0f;
            return 1.0f + (BackOvershoot + 1.0f) * u * u * u + BackOvershoot * u * u;
        }
        case Ease::InOutBack: {
            const float c = BackOvershootInOut;
            return t < 0.5f ? (4.0f * t * t * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
                            : ((2.0f * t - 2.0f) * (2.0f * t - 2.0f) * ((c + 1.0f) * (t * 2.0f - 2.0f) + c) + 2.0f) / 2.0f;
        }
        // A sine of period 0.3 in t under a growing exponential. The shift of 10.75 puts the sine
        // at -1 when t = 1, so the curve lands on 1.
        case Ease::InElastic: {
            constexpr float c = 2.0f * Pi / 3.0f;
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c);
        }
        case Ease::OutElastic: {
            constexpr float c = 2.0f * Pi / 3.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c) + 1.0f;
        }
        case Ease::InOutElastic: {
            constexpr float c = 2.0f * Pi / 4.5f;
            // At t = 0.5 the angle is -1.125 * c, a quarter turn back, so s is -1 and both
            // branches give 0.5.
            const float s = std::sin((20.0f * t - 11.125f) * c);
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * s) / 2.0f
                            : (std::pow(2.0f, -20.0f * t + 10.0f) * s) / 2.0f + 1.0f;
        }
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // Each half rescales t to 0..1 for OutBounce: t = 0.25 gives (1 - 0.7656) / 2, about
            // 0.117.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

}  // namespace tween
